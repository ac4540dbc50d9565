#include "editor/EditorDocument.h"

#include "editor/CTOLVANView.h"

#include <algorithm>
#include <utility>

EditorDocument::EditorDocument()
{
    std::fill(std::begin(m_bShowBlanked), std::end(m_bShowBlanked), 1);
    m_pTool = &m_selectTool;
}

EditorDocument::~EditorDocument() = default;

UndoStep EditorDocument::takeStep(int layer) const
{
    return UndoStep{layer, PictureCopy(ReadLayer(layer)), m_strLayerPath[layer]};
}

void EditorDocument::restoreStep(const UndoStep& step)
{
    step.picture.RestoreTo(Layer(step.layer));
    m_strLayerPath[step.layer] = step.path;
    m_bModified[step.layer] = true;
    m_nCurLayer = step.layer;
}

void EditorDocument::SaveUndo()
{
    SaveUndoStep(takeStep(m_nCurLayer));
}

void EditorDocument::SaveUndoStep(UndoStep step)
{
    m_bModified[step.layer] = true;
    m_undo.Push(std::move(step));
}

bool EditorDocument::Undo()
{
    if (m_undo.IsEmpty())
        return false;
    const UndoStep step = m_undo.Pop();
    m_redo.Push(takeStep(step.layer));
    restoreStep(step);
    return true;
}

bool EditorDocument::Redo()
{
    if (m_redo.IsEmpty())
        return false;
    const UndoStep step = m_redo.Pop();
    m_undo.Push(takeStep(step.layer));
    restoreStep(step);
    return true;
}

bool EditorDocument::LayerNeedsSaving(int n) const
{
    return m_bModified[n] && (ReadLayer(n).GetPointCount() > 0 || !m_strLayerPath[n].isEmpty());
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
