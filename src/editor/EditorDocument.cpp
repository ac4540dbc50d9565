#include "editor/EditorDocument.h"

#include "editor/CTOLVANView.h"
#include "platform/Paths.h"

#include <algorithm>
#include <utility>

EditorDocument::EditorDocument()
{
    std::fill(std::begin(m_bShowBlanked), std::end(m_bShowBlanked), 1);
    m_pTool = &m_selectTool;
}

EditorDocument::~EditorDocument() = default;

UndoStep EditorDocument::takeStep(int layer, bool replacesFile) const
{
    return UndoStep{layer,        PictureCopy(ReadLayer(layer)), m_nState[layer],
                    replacesFile, m_strLayerPath[layer],         m_nSavedState[layer]};
}

void EditorDocument::restoreStep(const UndoStep& step)
{
    const int n = step.layer;
    step.picture.RestoreTo(Layer(n));
    m_nState[n] = step.state;
    if (step.replacesFile) {
        // The file may have gone to another layer since (saved there under
        // its name): that layer keeps it, and this one is left without a file.
        if (!step.path.isEmpty() && LayerHoldingFile(step.path, n) >= 0) {
            ReleaseLayerFile(n);
        } else {
            m_strLayerPath[n] = step.path;
            m_nSavedState[n] = step.savedState;
        }
    }
    m_nCurLayer = n;
}

void EditorDocument::SaveUndo()
{
    SaveUndoStep(takeStep(m_nCurLayer, false));
}

void EditorDocument::SaveUndoStep(UndoStep step)
{
    // What follows the step is a new state of its layer.
    m_nState[step.layer] = m_nNextState++;
    m_undo.Push(std::move(step));
}

bool EditorDocument::Undo()
{
    if (m_undo.IsEmpty())
        return false;
    const UndoStep step = m_undo.Pop();
    m_redo.Push(takeStep(step.layer, step.replacesFile));
    restoreStep(step);
    return true;
}

bool EditorDocument::Redo()
{
    if (m_redo.IsEmpty())
        return false;
    const UndoStep step = m_redo.Pop();
    m_undo.Push(takeStep(step.layer, step.replacesFile));
    restoreStep(step);
    return true;
}

void EditorDocument::SetLayerModified(int n, bool modified)
{
    if (modified)
        m_nState[n] = m_nNextState++;
    else
        m_nSavedState[n] = m_nState[n];
}

int EditorDocument::LayerHoldingFile(const QString& path, int except) const
{
    if (path.isEmpty())
        return -1;
    for (int n = 0; n < kLayers; ++n)
        if (n != except && !m_strLayerPath[n].isEmpty() && sameFile(m_strLayerPath[n], path))
            return n;
    return -1;
}

void EditorDocument::ReleaseLayerFile(int n)
{
    m_strLayerPath[n].clear();
    // No state of the picture is held by a file any more.
    m_nSavedState[n] = m_nNextState++;
}

bool EditorDocument::LayerNeedsSaving(int n) const
{
    return IsLayerModified(n) && (ReadLayer(n).GetPointCount() > 0 || !m_strLayerPath[n].isEmpty());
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
