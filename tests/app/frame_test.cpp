#include "AppTestSupport.h"

#include "app/CMainFrame.h"
#include "app/CTOLVANApp.h"
#include "app/CTOLVANDoc.h"
#include "app/CommandIds.h"
#include "editor/CTOLVANView.h"
#include "engine/halvern.h"
#include "platform/CommandRouter.h"
#include "platform/PointMessageServer.h"
#include "platform/PrivateProfile.h"
#include "platform/Profile.h"

#include <QAction>
#include <QDockWidget>
#include <QFile>
#include <QMenuBar>
#include <QMimeData>
#include <QTest>
#include <QToolBar>

#include <memory>

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

namespace {

class Frame : public AppTest {
protected:
    void start(const QStringList& args = {})
    {
        app = std::make_unique<CTOLVANApp>();
        started = app->InitInstance(args);
        if (app->MainFrame()) {
            app->MainFrame()->activateWindow();
            (void)QTest::qWaitForWindowActive(app->MainFrame());
        }
    }
    void TearDown() override
    {
        app.reset();
        AppTest::TearDown();
    }
    CMainFrame* frame() const { return app->MainFrame(); }
    CTOLVANDoc* doc() const { return app->Document(); }
    QAction* action(int id) const { return frame()->Router()->findAction(id); }
    CCmdUI state(int id) const { return frame()->Router()->state(id); }

    std::unique_ptr<CTOLVANApp> app;
    bool started = false;
};

QStringList topMenus(QMenuBar* bar)
{
    QStringList titles;
    for (QAction* a : bar->actions())
        titles << a->text();
    return titles;
}

} // namespace

TEST_F(Frame, StartsWithMenusToolbarsPanelsAndFourPanes)
{
    start();
    ASSERT_TRUE(started);
    EXPECT_EQ(topMenus(frame()->menuBar()),
              QStringList({"&File", "&Edit", "&View", "&Tool", "&Options", "Transform", "About"}));
    EXPECT_EQ(action(cmd::FileNew)->text(), "&New\tCtrl+N");
    EXPECT_EQ(action(cmd::ToolSelect)->text(), "Sele&ct\tS");
    EXPECT_EQ(frame()->MainToolBar()->actions().size(), 53);
    EXPECT_EQ(frame()->ToolsBar()->actions().size(), 34);
    EXPECT_EQ(frame()->PalettePanel()->allowedAreas(),
              Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    EXPECT_EQ(frame()->RgbPanel()->allowedAreas(),
              Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea);
    const auto& panes = frame()->Panes();
    EXPECT_EQ(panes[0]->m_nProjection, 0);
    EXPECT_EQ(panes[2]->m_nProjection, 1);
    EXPECT_EQ(panes[3]->m_nProjection, 2);
    EXPECT_EQ(doc()->Views().size(), 4u);
    // The shutters of scanners 1 to 4 are opened at creation; the new document
    // reached the engine.
    std::uint16_t count = 9;
    displaygetpic(1, 1);
    displaygetpiccnt(1, &count);
    EXPECT_EQ(count, 0);
}

TEST_F(Frame, CommandsShowTheStatesOfTheirHandlers)
{
    start();
    EXPECT_FALSE(state(cmd::ToolSelect).m_bEnabled); // needs points
    EXPECT_TRUE(state(cmd::ToolLine).m_bEnabled);
    EXPECT_FALSE(state(cmd::FileSendMail).m_bEnabled); // nobody serves it
    EXPECT_FALSE(state(cmd::ToolBrush).m_bEnabled);
    EXPECT_EQ(state(cmd::Scanner1).m_nCheck, 1);
    EXPECT_EQ(state(cmd::Scanner2).m_nCheck, 0);
    EXPECT_EQ(state(cmd::OptionsLaser).m_nCheck, 1);
    EXPECT_EQ(state(cmd::ViewTools).m_nCheck, 1);
    frame()->Router()->execute(cmd::ViewTools);
    EXPECT_EQ(state(cmd::ViewTools).m_nCheck, 0);
    frame()->Router()->execute(cmd::Scanner3);
    EXPECT_EQ(g_nTrack, 3);
}

TEST_F(Frame, AcceleratorsFollowTheTableNotTheLabels)
{
    start();
    QTest::keyClick(frame(), Qt::Key_L);
    EXPECT_EQ(doc()->m_nTool, 2);
    QTest::keyClick(frame(), Qt::Key_R);
    EXPECT_EQ(doc()->m_nTool, 4);
    QTest::keyClick(frame(), Qt::Key_C);
    EXPECT_EQ(doc()->m_nTool, 5);
    // S selects only when the layer has points: the command is disabled now.
    QTest::keyClick(frame(), Qt::Key_S);
    EXPECT_EQ(doc()->m_nTool, 5);
    doc()->CurrentLayer().AppendPoint(C3DPoint());
    QTest::keyClick(frame(), Qt::Key_S);
    EXPECT_EQ(doc()->m_nTool, 0);
}

TEST_F(Frame, FrameOptionsToggleTheirStoredSwitches)
{
    Profile::writeInt("MenuAnimation", "Switch", 5);
    start();
    EXPECT_EQ(Profile::getInt("MenuAnimation", "Switch", -1), 5); // other values change nothing
    frame()->Router()->execute(cmd::OptionsMenuAnimation);
    EXPECT_EQ(Profile::getInt("MenuAnimation", "Switch", -1), 0);
    frame()->Router()->execute(cmd::OptionsKeepLastPath);
    frame()->Router()->execute(cmd::OptionsKeepLastPath);
    EXPECT_EQ(Profile::getInt("KeeplastPath", "KeepIt", -1), 0);
    EXPECT_EQ(state(cmd::OptionsKeepLastPath).m_nCheck, 0);
}

TEST_F(Frame, ClosingAsksToSaveOnlyWhenTheLayerHoldsPoints)
{
    start();
    doc()->SaveUndo(); // modified, but empty
    EXPECT_TRUE(frame()->close());
    EXPECT_TRUE(messages.isEmpty());
    WindowPlacement placement;
    EXPECT_TRUE(PrivateProfile::getPlacement("Vextor", "Window", &placement));
    EXPECT_GT(Profile::getInt("PenDrix", "Mon_Max_x", 0), 0);

    app.reset();
    start();
    doc()->SaveUndo();
    doc()->CurrentLayer().AppendPoint(C3DPoint());
    answer = MessageAnswer::Cancel;
    EXPECT_FALSE(frame()->close());
    EXPECT_EQ(messages.size(), 1);
    answer = MessageAnswer::No;
    EXPECT_TRUE(frame()->close());
}

TEST_F(Frame, PlacementComesBackAndFarOffWindowsStartMaximised)
{
    WindowPlacement placement;
    placement.setNormalRect(QRect(40, 60, 700, 500));
    PrivateProfile::writePlacement("Vextor", "Window", placement);
    start();
    EXPECT_EQ(frame()->normalGeometry().topLeft(), QPoint(40, 60));
    app.reset();

    placement.setNormalRect(QRect(5000, 60, 700, 500));
    PrivateProfile::writePlacement("Vextor", "Window", placement);
    start();
    EXPECT_TRUE(frame()->isMaximized());
}

// What the engine holds at point index of frame 10 of track 1.
struct EnginePoint {
    std::int16_t x = 0, y = 0, z = 0;
    std::uint8_t color = 0, blank = 0, flag = 0, repeats = 0, part = 0, r = 0, g = 0, b = 0;
};
EnginePoint pointOfFrame10(int index)
{
    EnginePoint p;
    displaygetpic(1, 10);
    displaygetpicstruct(1, std::uint16_t(index), &p.x, &p.y, &p.z, &p.color, &p.blank, &p.flag,
                        &p.repeats, &p.part, &p.r, &p.g, &p.b);
    return p;
}

TEST_F(Frame, APointMessageBecomesTheLastPointOfFrame10OfTrack1)
{
    start();
    // Frame 10 already holds two points; another frame is the engine's current one.
    for (int i = 0; i < 2; ++i)
        DisplaySetPicPoint(1, std::uint16_t(i), 100, 200, 300, 0, 0, 0, 0, 0);
    displaysetpic(1, 10, 2);
    displaysetpic(1, 1, 0);
    frame()->OnCopyData("00000000"
                        "0000"
                        "0000"
                        "0000"
                        "FF"
                        "FF"
                        "FF"
                        "05"
                        "00"
                        "01"
                        "00"
                        "00");
    ASSERT_EQ(displaygetpic(1, 10), 3);
    EnginePoint p = pointOfFrame10(2);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.color, 5);
    EXPECT_EQ(p.flag, 1);
    EXPECT_EQ(p.blank, 0);
    EXPECT_EQ(p.r, 255);
    EXPECT_EQ(pointOfFrame10(1).x, 100); // the points before stay

    // Another program of this user sends one over the test's own socket.
    ASSERT_TRUE(sendPointMessage("000000000010002000300102030400000000"));
    ASSERT_TRUE(QTest::qWaitFor([] { return displaygetpic(1, 10) == 4; }, 3000));
    p = pointOfFrame10(3);
    EXPECT_EQ(p.x, 0x10);
    EXPECT_EQ(p.y, 0x20);
    EXPECT_EQ(p.z, 0x30);
    EXPECT_EQ(p.r, 1);
    EXPECT_EQ(p.b, 3);
    EXPECT_EQ(p.color, 4);
    EXPECT_EQ(pointOfFrame10(2).color, 5);

    // A full frame takes no more points and is never emptied by one.
    displaysetpic(1, 10, 0xFFFF);
    frame()->OnCopyData("00000000");
    EXPECT_EQ(displaygetpic(1, 10), 0xFFFF);
}

TEST_F(Frame, EveryMenuReachesTheTips)
{
    start();
    QMenu* file = frame()->menuBar()->actions().first()->menu();
    emit file->aboutToShow();
    emit file->aboutToShow();
    int helpMenus = 0;
    for (QAction* a : file->actions())
        if (a->text() == "&?" && a->menu()) {
            ++helpMenus;
            EXPECT_EQ(a->menu()->actions().first()->text(), "Ti&ps und Tricks...");
        }
    EXPECT_EQ(helpMenus, 1);
}

TEST_F(Frame, AutomationModeShowsNoWindowAndABadFileEndsStartUp)
{
    const auto calls = traced([&] { start({"-Automation"}); });
    EXPECT_TRUE(started);
    EXPECT_EQ(frame(), nullptr);
    EXPECT_THAT(calls, Not(Contains("displaybeginsession(1)")));
    app.reset();
    g_bAutomationMode = false;

    QFile bad(data.file("bad.pic"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("xx");
    bad.close();
    start({data.file("bad.pic")});
    EXPECT_FALSE(started);
    EXPECT_EQ(messages.size(), 1);
}

TEST_F(Frame, DroppedFilesAreOpenedOneAfterAnother)
{
    start();
    auto pic = std::make_unique<C3DObject>();
    pic->AppendPoint(C3DPoint(0.2, 0.2, 0.2));
    pic->SaveFile(data.file("one.pic"));
    pic->AppendPoint(C3DPoint(0.3, 0.3, 0.3));
    pic->SaveFile(data.file("two.pic"));
    QMimeData mime;
    mime.setUrls(
        {QUrl::fromLocalFile(data.file("one.pic")), QUrl::fromLocalFile(data.file("two.pic"))});
    answer = MessageAnswer::No; // do not save the first before opening the second
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame(), &drop);
    EXPECT_EQ(doc()->CurrentLayer().GetPointCount(), 2);
    EXPECT_EQ(doc()->GetPathName(), data.file("two.pic"));
}

TEST_F(Frame, OpeningARecentFileMovesItToTheTopOfAnIntactList)
{
    auto pic = std::make_unique<C3DObject>();
    pic->AppendPoint(C3DPoint(0.2, 0.2, 0.2));
    const QStringList files{data.file("a.pic"), data.file("b.pic"), data.file("c.pic")};
    for (const QString& f : files)
        pic->SaveFile(f);
    const auto storeList = [](const QStringList& list) {
        for (int k = 0; k < 9; ++k)
            Profile::writeString("Recent File List", QStringLiteral("File%1").arg(k + 1),
                                 list.value(k));
    };
    const auto storedList = [] {
        QStringList list;
        for (int k = 1; k <= 9; ++k)
            list << Profile::getString("Recent File List", QStringLiteral("File%1").arg(k), "");
        list.removeAll(QString());
        return list;
    };
    answer = MessageAnswer::No;

    const struct {
        QStringList before;
        int entry;
        QStringList after;
    } cases[] = {
        {files, 0, files},                          // the menu's item, the newest file
        {files, 1, {files[1], files[0], files[2]}}, // an older one comes to the top
        {{files[2]}, 0, {files[2]}},                // the only entry
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        storeList(c.before);
        start();
        if (c.entry == 0)
            action(cmd::FileMruFirst)->trigger();
        else
            frame()->Router()->execute(cmd::FileMruFirst + c.entry);
        const auto text = [](const QStringList& list) { return list.join('|').toStdString(); };
        EXPECT_EQ(doc()->GetPathName(), c.before[c.entry]);
        EXPECT_EQ(text(app->RecentFiles()), text(c.after));
        EXPECT_EQ(text(storedList()), text(c.after));
        app.reset();
    }
}

TEST_F(Frame, OpenPicStartsInTheRememberedFolder)
{
    start();
    auto pic = std::make_unique<C3DObject>();
    pic->AppendPoint(C3DPoint(0.2, 0.2, 0.2));
    QDir().mkpath(data.file("shows"));
    pic->SaveFile(data.file("shows/one.pic"));

    Profile::writeInt("KeeplastPath", "KeepIt", 1);
    chosen = data.file("shows/one.pic");
    frame()->Router()->execute(cmd::FileOpen);
    EXPECT_EQ(doc()->CurrentLayer().GetPointCount(), 1);
    chosen.clear();
    frame()->Router()->execute(cmd::FileOpen);
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[1].folder, data.file("shows/"));
    EXPECT_EQ(app->RecentFiles().value(0), data.file("shows/one.pic"));

    Profile::writeInt("KeeplastPath", "KeepIt", 0);
    frame()->Router()->execute(cmd::FileOpen);
    EXPECT_EQ(dialogs[2].folder, data.path() + "PIC/");
}
