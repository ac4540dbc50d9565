// The preview follows the drawing: the whole program on a real display, the
// line tool clicking points into the current layer of the main view, and the
// preview window's frame after each click. With PREVIEW_LIVE_HOLD_MS set, the
// windows stay on screen that long at the end (for a screenshot).

#include "TestSupport.h"

#include "app/AppGlobals.h"
#include "app/CMainFrame.h"
#include "app/CTOLVANApp.h"
#include "app/CTOLVANDoc.h"
#include "app/CommandIds.h"
#include "editor/CTOLVANView.h"
#include "engine/halvern.h"
#include "engine/halvern_trace.h"
#include "laser/CLaserDlg.h"
#include "laser/PreviewGLWidget.h"
#include "model/Globals.h"
#include "platform/CommandRouter.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"

#include <QAction>
#include <QTest>

#include <memory>

namespace {

int litPixels(const QImage& image)
{
    return countPixels(image, [](QRgb p) { return qGray(p) > 40; });
}

TEST(PreviewLive, PreviewShowsTheCurrentLayerWhileTheUserDraws)
{
    TempDataFolder data;
    halvern_reset_for_tests();
    g_nTrack = 1;
    g_bAutomationMode = false;
    Profile::writeInt("LaserPreview", "Mode", 0);
    MessageBox::setResponder([](const MessageRequest&) { return MessageAnswer::No; });

    auto app = std::make_unique<CTOLVANApp>();
    ASSERT_TRUE(app->InitInstance({}));
    CMainFrame* frame = app->MainFrame();
    frame->FillMenus();
    CTOLVANDoc* doc = app->Document();
    frame->resize(900, 700);
    frame->move(420, 0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));

    frame->Router()->findAction(cmd::ViewPreviewWindow)->trigger();
    ASSERT_NE(g_pLaserDlg, nullptr);
    EXPECT_EQ(Profile::getInt("LaserPreview", "Mode", -1), 1);
    CLaserDlg* preview = g_pLaserDlg;
    preview->move(0, 0);
    preview->resize(400, 400);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview->m_hGLRC != nullptr; }, 5000));
    preview->m_bShowInfos = 0;
    PreviewGLWidget* view = preview->glWidget();
    EXPECT_EQ(litPixels(view->grabFramebuffer()), 0);

    // A closed figure with the line tool in the main view.
    frame->Router()->findAction(cmd::ToolLine)->trigger();
    CTOLVANView* pane = frame->Panes()[1];
    QWidget* canvas = pane->viewport();
    const QSize size = canvas->size();
    const QPoint corners[] = {{size.width() / 4, size.height() / 4},
                              {size.width() * 3 / 4, size.height() / 4},
                              {size.width() / 2, size.height() * 3 / 4},
                              {size.width() / 4, size.height() / 4}};
    int lit = 0;
    for (int k = 0; k < 4; ++k) {
        QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, corners[k]);
        EXPECT_EQ(doc->CurrentLayer().GetPointCount(), k + 1);
        std::uint16_t count = 0;
        displaygetpreviewbuffercnt(1, &count);
        EXPECT_GT(count, 0);
        const int now = litPixels(view->grabFramebuffer());
        if (k > 0) {
            EXPECT_GT(now, lit) << "click " << k;
        }
        lit = now;
    }
    preview->m_bShowInfos = 1;
    preview->update();

    const int hold = qEnvironmentVariableIntValue("PREVIEW_LIVE_HOLD_MS");
    if (hold > 0)
        QTest::qWait(hold);

    // The document's toggle closes it again.
    frame->Router()->findAction(cmd::ViewPreviewWindow)->trigger();
    EXPECT_EQ(g_pLaserDlg, nullptr);
    EXPECT_EQ(Profile::getInt("LaserPreview", "Mode", -1), 0);
    app.reset();
    MessageBox::setResponder({});
    halvern_reset_for_tests();
}

} // namespace
