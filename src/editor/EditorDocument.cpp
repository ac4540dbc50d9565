#include "editor/EditorDocument.h"

#include "editor/CTOLVANView.h"

#include <algorithm>

const C3DObject& CPictureRing::Slots::operator[](int i) const
{
    const C3DObject* stored = m_slots[i].get();
    return stored ? *stored : LazyPicture::Empty();
}

void CPictureRing::Push(const C3DObject& picture)
{
    m_nTop = (m_nTop + 1) % kSize;
    std::unique_ptr<C3DObject>& slot = m_entries.m_slots[m_nTop];
    if (slot)
        *slot = picture;
    else
        slot = std::make_unique<C3DObject>(picture);
}

const C3DObject& CPictureRing::Pop()
{
    const C3DObject& top = m_entries[m_nTop];
    m_nTop = (m_nTop + kSize - 1) % kSize;
    return top;
}

EditorDocument::EditorDocument()
{
    std::fill(std::begin(m_bShowBlanked), std::end(m_bShowBlanked), 1);
    m_pTool = &m_selectTool;
}

EditorDocument::~EditorDocument() = default;

void EditorDocument::SaveUndo()
{
    m_undo.Push(CurrentLayer());
    SetModifiedFlag();
}

void EditorDocument::Undo()
{
    m_redo.Push(CurrentLayer());
    CurrentLayer() = m_undo.Pop();
    SetModifiedFlag();
}

void EditorDocument::Redo()
{
    m_undo.Push(CurrentLayer());
    CurrentLayer() = m_redo.Pop();
    SetModifiedFlag();
}

void EditorDocument::RedrawAllViews()
{
    for (CTOLVANView* view : m_views)
        view->OnUpdate();
    for (CTOLVANView* view : m_views)
        view->Invalidate();
    // A listener may remove itself (or another) while it is told.
    const auto listeners = m_redrawListeners;
    for (const auto& [id, listener] : listeners)
        listener();
}

int EditorDocument::AddRedrawListener(std::function<void()> listener)
{
    m_redrawListeners.emplace_back(m_nNextListener, std::move(listener));
    return m_nNextListener++;
}

void EditorDocument::RemoveRedrawListener(int id)
{
    std::erase_if(m_redrawListeners, [id](const auto& entry) { return entry.first == id; });
}

void EditorDocument::UpdateCrosshairInViews()
{
    if (!m_bCrosshairCursor)
        return;
    for (CTOLVANView* view : m_views)
        view->ShowCursorCrosshair();
}

void EditorDocument::AddView(CTOLVANView* view)
{
    if (std::find(m_views.begin(), m_views.end(), view) == m_views.end())
        m_views.push_back(view);
}

void EditorDocument::RemoveView(CTOLVANView* view)
{
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
}

void EditorDocument::SetCurrentTool(int id)
{
    CTool* tool = ToolById(id);
    if (!tool)
        return;
    if (m_pTool && m_pTool->CancelDrag())
        RedrawAllViews();
    m_nTool = id;
    m_pTool = tool;
}

CTool* EditorDocument::ToolById(int id)
{
    CTool* const tools[kTools] = {
        &m_selectTool,    &m_selectGroupTool, &m_lineTool,        &m_pointTool,
        &m_rectangleTool, &m_ellipseTool,     &m_deletePointTool, &m_movePointTool,
        &m_moveTool,      &m_scaleTool,       &m_rotateTool,      &m_copyTool,
        &m_textTool,      &m_zoomTool,        &m_activePointTool, &m_clonePointTool,
        &m_transformTool, &m_splineTool,      &m_brushPointTool,  &m_freehandTool,
        &m_spiralTool,    &m_waveTool,        &m_xCorners,        &m_starTool,
    };
    return id >= 0 && id < kTools ? tools[id] : nullptr;
}
