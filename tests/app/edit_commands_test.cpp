/*
 * Runs the document's editing commands by id on a fresh document and checks what each one leaves
 * behind. Each test starts with six points in the current layer, three of them selected. The
 * checks cover the layer's points, the clipboard, the undo stack and the enabled and checked state
 * reported through OnUpdateCmdUI. Some tests also record engine calls with traced, script the
 * answers to message boxes, or set the global cursor and axis-lock state.
 */
#include "AppTestSupport.h"

#include "app/CTOLVANDoc.h"
#include "app/CommandIds.h"
#include "engine/halvern.h"
#include "laser/ScanningParameterDlg.h"
#include "platform/widgets/ParamDialogRun.h"

#include "platform/Profile.h"
#include <QDialog>

#include <memory>

namespace {

class EditCommands : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // A new document for every test, so selection, clipboard and undo state never carry over
        // from one test to the next.
        doc = std::make_unique<CTOLVANDoc>();
        // Points 1..6 at x = 0.1 .. 0.6; 2, 3 and 5 selected.
        for (int i = 1; i <= 6; ++i) {
            C3DPoint p(i / 10.0, 0.5, 0.5);
            p.Active = i == 2 || i == 3 || i == 5;
            layer().AppendPoint(p);
        }
    }
    void TearDown() override
    {
        // The document is released before the base teardown runs.
        doc.reset();
        AppTest::TearDown();
    }
    C3DObject& layer() { return doc->CurrentLayer(); }
    bool run(int id) { return doc->OnCmdMsg(id); }
    // Builds a CCmdUI for the id, lets the document's update handler fill it in, and reports only
    // its enabled flag.
    bool enabled(int id)
    {
        CCmdUI ui(id);
        doc->OnUpdateCmdUI(ui);
        return ui.m_bEnabled;
    }
    // Point indexes start at 1, so this reads X for points 1 through GetPointCount.
    std::vector<double> xs()
    {
        std::vector<double> out;
        for (int i = 1; i <= layer().GetPointCount(); ++i)
            out.push_back(layer().GetX(i));
        return out;
    }
    std::unique_ptr<CTOLVANDoc> doc;
};

} // namespace

TEST_F(EditCommands, DeleteFillsTheClipboardAndPasteBringsThePointsBack)
{
    run(cmd::EditDelete);
    // Deleting points 2, 3 and 5 leaves x = 0.1, 0.4 and 0.6, and all three removed points go to
    // the clipboard.
    EXPECT_THAT(xs(), ::testing::ElementsAre(0.1, 0.4, 0.6));
    EXPECT_EQ(doc->m_clipboard->GetPointCount(), 3);
    EXPECT_FALSE(enabled(cmd::EditCopy)); // nothing selected now
    EXPECT_TRUE(enabled(cmd::EditPaste));
    run(cmd::EditPaste);
    // A lit first clipboard point gets a dark move in front of it.
    EXPECT_THAT(xs(), ::testing::ElementsAre(0.1, 0.4, 0.6, 0.2, 0.2, 0.3, 0.5));
    // Point 4 is the added dark move, placed at the first clipboard point's x of 0.2.
    EXPECT_TRUE(layer().IsBlank(4));
    // After the paste, only the pasted points are selected, not the earlier ones.
    EXPECT_FALSE(layer().IsActive(1));
    EXPECT_TRUE(layer().IsActive(7));

    run(cmd::EditUndo);
    EXPECT_EQ(layer().GetPointCount(), 3);
    run(cmd::EditRedo);
    EXPECT_EQ(layer().GetPointCount(), 7);
}

TEST_F(EditCommands, CopyTakesNoUndoCopyAndABlankedStartPastesAsItIs)
{
    layer().SetBlank(2, true);
    layer().SetActive(6, true); // the picture's last point is copied too
    // Records the depth of the undo stack so the test can show that Copy pushes nothing onto it.
    const int top = doc->m_undo.Count();
    run(cmd::EditCopy);
    EXPECT_EQ(doc->m_undo.Count(), top);
    EXPECT_EQ(layer().GetPointCount(), 6);
    run(cmd::EditPaste);
    // Points 2, 3, 5 and 6 are appended as they are: the first is already blanked, so no extra
    // move is added and the layer grows from 6 to 10 points.
    EXPECT_THAT(xs(), ::testing::ElementsAre(0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.2, 0.3, 0.5, 0.6));
    EXPECT_TRUE(layer().IsBlank(7));
}

TEST_F(EditCommands, SelectionCommandsRedrawWithoutTheLaser)
{
    const auto calls = traced([&] {
        run(cmd::EditAllActive);
        run(cmd::EditInvertSelection);
    });
    // An empty trace means that neither selection command made any engine call.
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(layer().HasActive());
    // All-active followed by invert leaves nothing selected, so the command that deselects
    // everything is greyed out.
    EXPECT_FALSE(enabled(cmd::EditAllInactive));
    run(cmd::EditAllActive);
    EXPECT_EQ(layer().m_nSegment, 0);
}

TEST_F(EditCommands, LayersMergeAndChoosingALayerSendsIt)
{
    doc->m_nCurLayer = 2;
    doc->Layer(0).SetPointCount(0);
    for (int i = 0; i < 3; ++i)
        doc->Layer(0).AppendPoint(C3DPoint());
    for (int i = 0; i < 4; ++i)
        doc->Layer(5).AppendPoint(C3DPoint(0.9, 0.9, 0.9));
    run(cmd::EditMerge);
    EXPECT_EQ(doc->CurrentLayer().GetPointCount(), 4);

    doc->m_bAutoOptimize = false;
    const auto calls = traced([&] { run(cmd::Overlay5); });
    EXPECT_EQ(doc->m_nCurLayer, 5);
    EXPECT_THAT(calls, ::testing::Contains("displaysetpic(1, 65532, 4)"));
    CCmdUI ui(cmd::Overlay5);
    doc->OnUpdateCmdUI(ui);
    // A check state of 1 marks layer 5 as the chosen overlay.
    EXPECT_EQ(ui.m_nCheck, 1);
}

TEST_F(EditCommands, LocksHoldTheCursorsCoordinate)
{
    g_cursorPoint.X = 0.3;
    g_axisLock = C3DPoint();
    // The first press locks X at the cursor's 0.3, and a second press frees it again.
    run(cmd::LockX);
    EXPECT_TRUE(g_axisLock.LockX);
    EXPECT_EQ(g_axisLock.X, 0.3);
    run(cmd::LockX);
    EXPECT_FALSE(g_axisLock.LockX);
    run(cmd::LockZ); // on at start: the first press frees z
    EXPECT_FALSE(g_axisLock.LockZ);
}

TEST_F(EditCommands, MouseToLaserAsksFirstAndFrameStepsStayInRange)
{
    // With the answer No, the mode stays off; with Yes, it turns on; the press after that turns it
    // off.
    answer = MessageAnswer::No;
    run(cmd::MouseToLaser);
    EXPECT_FALSE(doc->m_bMouseToLaser);
    answer = MessageAnswer::Yes;
    run(cmd::MouseToLaser);
    EXPECT_TRUE(doc->m_bMouseToLaser);
    run(cmd::MouseToLaser);
    EXPECT_FALSE(doc->m_bMouseToLaser);

    // Prev from frame 0 stays at 0, and Next from 32768 stays at 32768, so the frame number never
    // leaves that range.
    run(cmd::CatFramePrev);
    EXPECT_EQ(Profile::getInt("Animator", "Frame", -1), 0);
    Profile::writeInt("Animator", "Frame", 32768);
    run(cmd::CatFrameNext);
    EXPECT_EQ(Profile::getInt("Animator", "Frame", -1), 32768);

    messages.clear();
    run(cmd::CatReload);
    EXPECT_EQ(messages.value(0), "No Entry, please choose Cat-Filename !");
}

TEST_F(EditCommands, ScanningParameterWindowOpensOnce)
{
    run(cmd::EditScanningParameter);
    ASSERT_NE(g_pScanningParameterDlg, nullptr);
    CScanningParameterDlg* first = g_pScanningParameterDlg;
    run(cmd::EditScanningParameter);
    EXPECT_EQ(g_pScanningParameterDlg, first);
    DestroyScanningParameterWindow();
    EXPECT_EQ(g_pScanningParameterDlg, nullptr);
}

TEST_F(EditCommands, PaintGivesTheSelectionTheDrawingColour)
{
    g_cursorPoint.Color = 12;
    g_cursorPoint.SetRGB(10, 20, 30);
    run(cmd::EditPaint);
    EXPECT_EQ(layer().GetColor(2), 12);
    // The colour packs as red + green·256 + blue·65536, which here is 10 + 5120 + 1966080 =
    // 1971210.
    EXPECT_EQ(layer().GetRGB(5), 10 + 20 * 256 + 30 * 65536);
    EXPECT_NE(layer().GetColor(1), 12);
    run(cmd::EditUndo);
    EXPECT_NE(layer().GetColor(2), 12);
}

TEST_F(EditCommands, GlobalSettingOpensTheCurrentScannersDialog)
{
    int shown = 0;
    // Counts the dialogs shown and rejects each one, so no modal dialog waits for input.
    ParamDialog::setResponder([&](QDialog& dialog) {
        ++shown;
        dialog.reject();
    });
    g_nTrack = 2;
    run(cmd::GlobalSetting);
    ParamDialog::setResponder({});
    EXPECT_EQ(shown, 1);
    // No message box at all means a dialog was found for scanner 2.
    EXPECT_TRUE(messages.isEmpty());
}
