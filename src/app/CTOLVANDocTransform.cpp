// The document's Transform menu commands, and the auto-optimise option that
// shares their corner-table dialog. Every command edits the current layer on
// the edit road: undo copy, the operation, redraw, laser update.

#include "app/CTOLVANDoc.h"

#include "app/CommandIds.h"
#include "editor/dialogs/COptimizeDlg.h"
#include "editor/dialogs/OperationParamDlgs.h"
#include "model/Bspline.h"
#include "model/Globals.h"
#include "platform/widgets/ParamDialogRun.h"

#include <QColor>

#include <algorithm>
#include <memory>

namespace {

// Redraws and sends the current layer after an edit.
void finishEdit(CTOLVANDoc& doc)
{
    doc.RedrawAllViews();
    doc.UpdateLaser();
}

// The colour dialog for the colour operations, opening on the current
// drawing colour; the colour as red in the lowest byte, green, blue.
C3DObject::ColorChooser colorChooser()
{
    return [](const QString& title) -> std::optional<std::uint32_t> {
        const QColor initial(g_cursorPoint.R, g_cursorPoint.G, g_cursorPoint.B);
        const std::optional<QColor> chosen = ParamDialog::chooseColor(title, initial);
        if (!chosen)
            return std::nullopt;
        return std::uint32_t(chosen->red()) | std::uint32_t(chosen->green()) << 8 |
               std::uint32_t(chosen->blue()) << 16;
    };
}

// Rebuilds the current layer from a copy of it (the operations read one
// picture and write another).
template <typename Rebuild> void rebuildLayer(CTOLVANDoc& doc, Rebuild rebuild)
{
    auto source = std::make_unique<C3DObject>(doc.CurrentLayer());
    rebuild(*source, doc.CurrentLayer());
}

void onTransformBspline(CTOLVANDoc& doc)
{
    // Cancel leaves the layer, the undo history and the document untouched.
    CBsplineParams params;
    if (!EditBsplineParams(params))
        return;
    doc.SaveUndo();
    rebuildLayer(doc, [&](const C3DObject& source, C3DObject& layer) {
        layer.SetPointCount(0);
        params.BsplineActiveRuns(source, layer);
    });
    finishEdit(doc);
}

void onTransformInterpolate(CTOLVANDoc& doc)
{
    double distance = ReadInterpolateDistance();
    if (!EditInterpolateDistance(distance))
        return;
    doc.SaveUndo();
    rebuildLayer(doc, [&](const C3DObject& source, C3DObject& layer) {
        InterpolateActive(distance, source, layer);
    });
    finishEdit(doc);
}

void onTransformRotaryBody(CTOLVANDoc& doc)
{
    // The undo copy is taken only once the dialog is confirmed: a cancelled
    // dialog leaves no empty undo step and no modified document.
    CRotarybodyDlg dlg;
    if (dlg.DoModal() != QDialog::Accepted)
        return;
    doc.SaveUndo();
    doc.CurrentLayer().RotaryBody(dlg.m_nSteps, dlg.m_nAxis, dlg.m_dAngle, true);
    finishEdit(doc);
}

void onTransformScrew(CTOLVANDoc& doc)
{
    CScrewDlg dlg;
    if (dlg.DoModal() != QDialog::Accepted)
        return;
    doc.SaveUndo();
    doc.CurrentLayer().Screw(dlg.m_dAngle);
    finishEdit(doc);
}

// Turning the option on shows the current layer's corner table; OK stores the
// table, and either way the layer is optimised once.
void onOptionsAutoOptimize(CTOLVANDoc& doc)
{
    doc.m_bAutoOptimize = !doc.m_bAutoOptimize;
    if (!doc.m_bAutoOptimize)
        return;
    C3DObject& layer = doc.CurrentLayer();
    layer.LoadOptimizeTable();
    COptimizeDlg dlg;
    std::copy(std::begin(layer.m_nAngle), std::end(layer.m_nAngle), dlg.m_nAngle);
    if (dlg.DoModal() == QDialog::Accepted) {
        std::copy(std::begin(dlg.m_nAngle), std::end(dlg.m_nAngle), layer.m_nAngle);
        layer.SaveOptimizeTable();
    }
    layer.Optimize();
}

} // namespace

void CTOLVANDoc::registerTransformCommands()
{
    enum class Needs { Always, Points, Active };
    auto require = [this](int id, Needs needs) {
        if (needs == Needs::Points)
            OnUpdateUI(id, [this](CCmdUI& ui) { ui.Enable(CurrentLayer().GetPointCount() > 0); });
        else if (needs == Needs::Active)
            OnUpdateUI(id, [this](CCmdUI& ui) { ui.Enable(CurrentLayer().HasActive()); });
    };

    // Operations without a parameter dialog of their own.
    struct Plain {
        int id;
        Needs needs;
        void (*operation)(C3DObject&);
    };
    const Plain plain[] = {
        {cmd::TransformCenter, Needs::Active, [](C3DObject& o) { o.CenterActive(); }},
        {cmd::TransformMaximize, Needs::Active, [](C3DObject& o) { o.Maximize(); }},
        {cmd::WrapSphere, Needs::Active, [](C3DObject& o) { o.WrapSphere(0.5); }},
        {cmd::WrapCylinder, Needs::Active, [](C3DObject& o) { o.WrapCylinder(0.5); }},
        {cmd::WrapHalfCylinder, Needs::Active, [](C3DObject& o) { o.WrapHalfCylinder(0.5); }},
        {cmd::WrapCone, Needs::Active, [](C3DObject& o) { o.WrapCone(0.5); }},
        {cmd::TransformNormalVector, Needs::Active, [](C3DObject& o) { o.AddNormalVector(); }},
        {cmd::TransformExtrude, Needs::Points, [](C3DObject& o) { o.Extrude(); }},
        {cmd::TransformFlip, Needs::Active, [](C3DObject& o) { o.Flip(); }},
        {cmd::TransformFlop, Needs::Active, [](C3DObject& o) { o.Flop(); }},
        {cmd::TransformRainbow, Needs::Active, [](C3DObject& o) { o.Rainbow(); }},
        // Accent and Gradient ask for their colours after the undo copy; a
        // cancelled choice still counts as an edit and reaches the laser.
        {cmd::TransformAccent, Needs::Always, [](C3DObject& o) { o.Accent(colorChooser()); }},
        {cmd::TransformGradient, Needs::Always,
         [](C3DObject& o) { o.ColorGradient(colorChooser()); }},
        {cmd::TransformReverseOrder, Needs::Points, [](C3DObject& o) { o.ReverseOrder(); }},
    };
    for (const Plain& p : plain) {
        OnCommand(p.id, [this, operation = p.operation] {
            SaveUndo();
            operation(CurrentLayer());
            finishEdit(*this);
        });
        require(p.id, p.needs);
    }

    OnCommand(cmd::TransformToPoints, [this] {
        SaveUndo();
        rebuildLayer(*this,
                     [](const C3DObject& source, C3DObject& layer) { ToPoints(source, layer); });
        finishEdit(*this);
    });
    require(cmd::TransformToPoints, Needs::Active);

    OnCommand(cmd::TransformBspline, [this] { onTransformBspline(*this); });
    require(cmd::TransformBspline, Needs::Active);
    OnCommand(cmd::TransformInterpolate, [this] { onTransformInterpolate(*this); });
    require(cmd::TransformInterpolate, Needs::Active);
    OnCommand(cmd::TransformRotaryBody, [this] { onTransformRotaryBody(*this); });
    require(cmd::TransformRotaryBody, Needs::Points);
    OnCommand(cmd::TransformScrew, [this] { onTransformScrew(*this); });
    require(cmd::TransformScrew, Needs::Active);

    OnCommand(cmd::OptionsAutoOptimize, [this] { onOptionsAutoOptimize(*this); });
    OnUpdateUI(cmd::OptionsAutoOptimize, [this](CCmdUI& ui) { ui.SetCheck(m_bAutoOptimize); });
}
