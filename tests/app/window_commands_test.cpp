// The Edit commands that open the editing windows, on the real document: the
// point-attribute windows, the one active-point window, and the modal select
// mask, with what their changes send to the laser.

#include "AppTestSupport.h"

#include "app/CTOLVANDoc.h"
#include "app/CommandIds.h"
#include "editor/dialogs/CActivePointDlg.h"
#include "editor/dialogs/CAttributDlg.h"
#include "editor/dialogs/CSelectMaskDlg.h"
#include "platform/widgets/ParamDialogRun.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <memory>

using ::testing::Contains;
using ::testing::IsEmpty;

namespace {

class WindowCommands : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        doc = std::make_unique<CTOLVANDoc>();
        doc->m_bAutoOptimize = false;
        for (int i = 1; i <= 4; ++i) {
            C3DPoint p(i / 10.0, 0.5, 0.5);
            p.Active = i == 2;
            layer().AppendPoint(p);
        }
    }
    void TearDown() override
    {
        // The windows work on the document: they go first.
        DestroyActivePointWindow();
        for (CAttributDlg* w : attributWindows())
            delete w;
        ParamDialog::setResponder({});
        doc.reset();
        AppTest::TearDown();
    }
    C3DObject& layer() { return doc->CurrentLayer(); }
    // Types a value into a field and ends the editing with Enter.
    static void enter(QLineEdit* e, const QString& text)
    {
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Return);
    }
    bool enabled(int id)
    {
        CCmdUI ui(id);
        doc->OnUpdateCmdUI(ui);
        return ui.m_bEnabled;
    }
    static std::vector<CAttributDlg*> attributWindows() { return visibleWindows<CAttributDlg>(); }
    std::unique_ptr<CTOLVANDoc> doc;
};

} // namespace

TEST_F(WindowCommands, PointAttributesOpensAnotherWindowOnEveryUse)
{
    EXPECT_TRUE(enabled(cmd::EditPointAttributes));
    const auto opening = traced([&] {
        doc->OnCmdMsg(cmd::EditPointAttributes);
        doc->OnCmdMsg(cmd::EditPointAttributes);
    });
    EXPECT_THAT(opening, IsEmpty());
    const auto windows = attributWindows();
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(doc->m_undo.Count(), 0);

    // A change in a window goes to the laser at once.
    const auto calls = traced([&] { enter(windows[1]->edit(CAttributDlg::IDC_COLORINDEX), "6"); });
    EXPECT_EQ(layer().GetColor(2), 6);
    EXPECT_THAT(calls, Contains("displaysetpic(1, 65532, 4)"));
    EXPECT_THAT(calls, Contains("displayframe(1, 0, 65532)"));
    EXPECT_TRUE(doc->IsModified());
    doc->OnCmdMsg(cmd::EditUndo);
    EXPECT_EQ(layer().GetColor(2), 0);
}

TEST_F(WindowCommands, ActivePointOpensOneWindowAlsoFromTheActivePointTool)
{
    EXPECT_TRUE(enabled(cmd::EditActivePoint));
    doc->OnCmdMsg(cmd::EditActivePoint);
    CActivePointDlg* first = g_pActivePointDlg;
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    doc->OnCmdMsg(cmd::EditActivePoint);
    EXPECT_EQ(g_pActivePointDlg, first);

    // Editing the point sends the layer; the selection does not.
    layer().m_nCurrent = 3;
    first->RefreshFromCurrentPoint();
    EXPECT_THAT(traced([&] { enter(first->edit(CActivePointDlg::IDC_X), "0.9"); }),
                Contains("displaysetpic(1, 65532, 4)"));
    EXPECT_EQ(layer().GetX(3), 0.9);
    EXPECT_THAT(traced([&] { first->button(CActivePointDlg::IDC_ACTIVE)->click(); }), IsEmpty());
    EXPECT_TRUE(layer().IsActive(3));

    // Choosing the active-point tool opens the window when it is closed; the
    // window then makes the select tool current.
    DestroyActivePointWindow();
    doc->SelectTool(14);
    ASSERT_NE(g_pActivePointDlg, nullptr);
    EXPECT_EQ(doc->m_nTool, 0);
    EXPECT_EQ(doc->m_pTool, &doc->m_selectTool);
    // With the window open the tool stays chosen.
    doc->SelectTool(14);
    EXPECT_EQ(doc->m_nTool, 14);
}

TEST_F(WindowCommands, SelectMaskRunsModallyOnTheLayerWithPoints)
{
    EXPECT_TRUE(enabled(cmd::EditSelectMask));
    int shown = 0;
    ParamDialog::setResponder([&](QDialog& d) {
        ++shown;
        auto& mask = static_cast<CSelectMaskDlg&>(d);
        mask.edit(CSelectMaskDlg::IDC_X)->setText("0.3");
        mask.button(CSelectMaskDlg::IDC_ENABLE_X)->click();
        mask.button(CSelectMaskDlg::IDC_ACTIVE)->click();
        mask.button(CSelectMaskDlg::IDC_CLOSE)->click();
    });
    EXPECT_THAT(traced([&] { doc->OnCmdMsg(cmd::EditSelectMask); }), IsEmpty());
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(layer().IsActive(2));
    EXPECT_TRUE(layer().IsActive(3));
    EXPECT_FALSE(layer().IsActive(4));
    EXPECT_EQ(doc->m_undo.Count(), 1);

    doc->m_nCurLayer = 6;
    EXPECT_FALSE(enabled(cmd::EditSelectMask));
}
