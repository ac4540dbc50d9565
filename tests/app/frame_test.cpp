/*
 * Drives the whole application through its main window: each Frame test builds a CTOLVANApp, runs
 * InitInstance with the given arguments, then acts through the command router, key clicks, drag
 * and drop, sockets and closing. It checks menus, toolbars, stored profile values, files on disk
 * and what reached the engine. Frame::start may be called again after app.reset() to act as a new
 * run that reads what the last one stored. Messages, answers, chosen file names and recorded file
 * dialogs come from the shared test support, and the tests clear or set them between steps. One
 * test starts the real program as a child process and sends it a point over its socket.
 */
#include "AppTestSupport.h"
#include "ChildEnvironment.h"

#include "app/CAboutDlg.h"
#include "app/CMainFrame.h"
#include "app/CTOLVANApp.h"
#include "app/CTOLVANDoc.h"
#include "app/CommandCatalog.h"
#include "app/CommandIds.h"
#include "app/Themes.h"
#include "editor/CTOLVANView.h"
#include "engine/halvern.h"
#include "platform/CommandRouter.h"
#include "platform/PluginLoader.h"
#include "platform/PointMessageServer.h"
#include "platform/PrivateProfile.h"
#include "platform/Profile.h"
#include "platform/widgets/ParamDialogRun.h"
#include "res/Icons.h"

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <memory>

#include <sys/stat.h>

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

namespace {

// Fixture that owns the application under test. Each test destroys and rebuilds the app whenever
// it needs a fresh run on the same profile and data folder.
class Frame : public AppTest {
protected:
    // The result of InitInstance is kept in started, not asserted: the -Register run expects
    // false, and the -Automation run expects true with no window. The main frame is touched only
    // when one was built.
    void start(const QStringList& args = {})
    {
        app = std::make_unique<CTOLVANApp>();
        started = app->InitInstance(args);
        if (app->MainFrame()) {
            // Cleared only by the tests of lazy menu filling, which expect the File menu to be
            // empty until it is opened.
            if (fillMenus)
                app->MainFrame()->FillMenus();
            // Key clicks from QTest go to the active window. The result of the wait is cast away,
            // so start goes on even if activation is never reported.
            app->MainFrame()->activateWindow();
            (void)QTest::qWaitForWindowActive(app->MainFrame());
        }
    }
    void TearDown() override
    {
        // The app goes first, so whatever it does as it is destroyed runs while the base fixture's
        // state still exists.
        app.reset();
        AppTest::TearDown();
    }
    CMainFrame* frame() const { return app->MainFrame(); }
    CTOLVANDoc* doc() const { return app->Document(); }
    // Both helpers go through the frame's router. state gives the CCmdUI that a command's update
    // handler filled in, with m_bEnabled and m_nCheck read by the tests.
    QAction* action(int id) const { return frame()->Router()->findAction(id); }
    CCmdUI state(int id) const { return frame()->Router()->state(id); }

    std::unique_ptr<CTOLVANApp> app;
    bool started = false;
    bool fillMenus = true; // as if every menu had been opened
};

// Titles keep their & mnemonics and follow the bar's order.
QStringList topMenus(QMenuBar* bar)
{
    QStringList titles;
    for (QAction* a : bar->actions())
        titles << a->text();
    return titles;
}

} // namespace

// The toolbar counts, 53 and 34, include separators, since actions() lists them too. Pane 1's
// projection is not checked here.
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
    // count starts at 9, so the expected 0 can only come from displaygetpiccnt writing it.
    displaygetpic(1, 1);
    displaygetpiccnt(1, &count);
    EXPECT_EQ(count, 0);
}

// Executing ViewTools flips its check from 1 to 0, and Scanner3 makes track 3 the global g_nTrack.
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

// The label of Select shows &c as its mnemonic, yet C gives tool 5 and S gives Select's tool 0:
// the keys come from the accelerator table. L, R and C set m_nTool to 2, 4 and 5.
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

// An empty temporary plugin folder means the browser's library cannot be found. The folder is
// reset afterwards so later tests use the default. No file dialog may have been opened.
TEST_F(Frame, BrowsePicSaysThatThePictureBrowserIsNotIncluded)
{
    start();
    QTemporaryDir plugins;
    PluginLoader::setPluginFolder(plugins.path());
    frame()->Router()->execute(cmd::FileBrowsePic);
    PluginLoader::setPluginFolder({});
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("Can not load Pemvrick.dll\n\nThe picture browser"));
    EXPECT_TRUE(messages[0].contains("libPemvricks.so"));
    EXPECT_TRUE(dialogs.empty());
}

// Each pass makes one undo step, adds one point, undoes it to 0 and redoes it back to 1.
// SetPointCount(0) empties the layer so the next key combination starts from the same state.
TEST_F(Frame, RedoAnswersCtrlYAndCtrlShiftZ)
{
    start();
    for (const QKeyCombination redo : {Qt::CTRL | Qt::Key_Y, Qt::CTRL | Qt::SHIFT | Qt::Key_Z}) {
        doc()->SaveUndo();
        doc()->CurrentLayer().AppendPoint(C3DPoint(0.1, 0.2, 0.3));
        QTest::keyClick(frame(), Qt::Key_Z, Qt::ControlModifier); // undo
        ASSERT_EQ(doc()->CurrentLayer().GetPointCount(), 0);
        QTest::keyClick(frame(), redo.key(), redo.keyboardModifiers());
        EXPECT_EQ(doc()->CurrentLayer().GetPointCount(), 1)
            << QKeySequence(redo).toString().toStdString();
        doc()->CurrentLayer().SetPointCount(0);
    }
}

// With 5 stored, one execution of OptionsMenuAnimation stores 0. KeepLastPath executed twice ends
// at 0, and its menu check follows the stored value.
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

// First run: SaveUndo marks the document modified, but its layer is empty, so closing asks nothing
// and stores the window placement and the PenDrix Mon_Max_x value. Second run: one point, so
// closing asks. Cancel keeps the window open after one message, and No closes without saving.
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

// Whenever the picture on screen is not what its file holds, closing asks,
// and Yes leaves the file holding what the screen shows.
TEST_F(Frame, ClosingAsksWhenTheScreenDiffersFromTheFile)
{
    // Each pass writes the three-point file again and starts a new app, so the cases do not see
    // each other's saves.
    auto pic = std::make_unique<C3DObject>();
    for (int i = 1; i <= 3; ++i)
        pic->AppendPoint(C3DPoint(i / 10.0, 0.5, 0.5));
    const QString path = data.file("three.pic");
    // Reads the file into a new object on each call, so it reports what is on disk now, not what
    // the document holds.
    auto pointsInFile = [&] {
        auto reread = std::make_unique<C3DObject>();
        reread->LoadFile(path);
        return reread->GetPointCount();
    };
    // In "save and undo", the save writes 0 points and the undo brings 3 back on screen. The file
    // then holds 0 against 3 shown, and Yes must leave it holding 3. In "delete all", the file
    // holds 3 against 0 shown, and Yes leaves it at 0.
    const struct Case {
        const char* name;
        std::vector<int> commands; // after opening the file
        int onScreen;
    } cases[] = {
        // Every point of the file deleted: the file still holds them.
        {"delete all", {cmd::EditAllActive, cmd::EditDelete}, 0},
        // Saved, then undone: the file holds the state that was undone.
        {"save and undo", {cmd::EditAllActive, cmd::EditDelete, cmd::FileSave, cmd::EditUndo}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pic->SaveFile(path);
        start();
        chosen = path;
        frame()->Router()->execute(cmd::FileOpen);
        ASSERT_EQ(doc()->CurrentLayer().GetPointCount(), 3);
        for (int id : c.commands)
            frame()->Router()->execute(id);
        ASSERT_EQ(doc()->CurrentLayer().GetPointCount(), c.onScreen);
        ASSERT_NE(pointsInFile(), c.onScreen);

        messages.clear();
        answer = MessageAnswer::Cancel;
        EXPECT_FALSE(frame()->close());
        EXPECT_EQ(messages.size(), 1u);
        answer = MessageAnswer::Yes;
        EXPECT_TRUE(frame()->close());
        EXPECT_EQ(pointsInFile(), c.onScreen);
        app.reset();
    }
}

// The stored top-left 40,60 comes back as the normal geometry. A window placed at x 5000, off the
// screen, starts maximised instead.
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

// What the engine holds at point index of the point-message frame of track 1
// (one of the program's own frames, above the picture library).
constexpr std::uint16_t kPoints = 65534;
// Fields in the order displaygetpicstruct writes them. Each call builds a new one, so a field the
// engine does not write reads 0.
struct EnginePoint {
    std::int16_t x = 0, y = 0, z = 0;
    std::uint8_t color = 0, blank = 0, flag = 0, repeats = 0, part = 0, r = 0, g = 0, b = 0;
};
EnginePoint pointOfPointFrame(int index)
{
    EnginePoint p;
    displaygetpic(1, kPoints);
    displaygetpicstruct(1, std::uint16_t(index), &p.x, &p.y, &p.z, &p.color, &p.blank, &p.flag,
                        &p.repeats, &p.part, &p.r, &p.g, &p.b);
    return p;
}

// Two points with x 100 are put into frame kPoints, and its count is set to 2, so the message must
// land at index 2 and raise the count to 3.
TEST_F(Frame, APointMessageBecomesTheLastPointOfTheProgramsPointFrame)
{
    start();
    // The frame already holds two points; another frame is the engine's current one.
    for (int i = 0; i < 2; ++i)
        DisplaySetPicPoint(1, std::uint16_t(i), 100, 200, 300, 0, 0, 0, 0, 0);
    displaysetpic(1, kPoints, 2);
    displaysetpic(1, 1, 0);
    // The text is passed as OnCopyData receives it. Point 2 must then carry the values the checks
    // below name.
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
    ASSERT_EQ(displaygetpic(1, kPoints), 3);
    // The point is written only to the program's frame, not to a frame of the picture library.
    EXPECT_EQ(displaygetpic(1, 10), 0); // the library's frame 10 is the user's
    EnginePoint p = pointOfPointFrame(2);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.color, 5);
    EXPECT_EQ(p.flag, 1);
    EXPECT_EQ(p.blank, 0);
    EXPECT_EQ(p.r, 255);
    EXPECT_EQ(pointOfPointFrame(1).x, 100); // the points before stay

    // Another program of this user sends one over the test's own socket,
    // which the window opens once it has painted.
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return sendPointMessage("000000000010002000300102030400000000"); }, 3000));
    // The first wait retries sending until the window's socket listens, which happens only after
    // painting. The second waits for the count to reach 4, since the message arrives through the
    // event loop.
    ASSERT_TRUE(QTest::qWaitFor([] { return displaygetpic(1, kPoints) == 4; }, 3000));
    p = pointOfPointFrame(3);
    EXPECT_EQ(p.x, 0x10);
    EXPECT_EQ(p.y, 0x20);
    EXPECT_EQ(p.z, 0x30);
    EXPECT_EQ(p.r, 1);
    EXPECT_EQ(p.b, 3);
    EXPECT_EQ(p.color, 4);
    EXPECT_EQ(pointOfPointFrame(2).color, 5);

    // A line that is no point message is dropped, not made a point.
    for (const char* text : {"hello", "00000000", "00000000 123-1230x12FFFFFF0500010000"})
        frame()->OnCopyData(text);
    // Each malformed line leaves the count at 4.
    EXPECT_EQ(displaygetpic(1, kPoints), 4);

    // A full frame takes no more points and is never emptied by one.
    displaysetpic(1, kPoints, 0xFFFF);
    frame()->OnCopyData("000000000000000000000000");
    // The count is 16-bit: 0xFFFF plus one would wrap to 0, and the check rules that out.
    EXPECT_EQ(displaygetpic(1, kPoints), 0xFFFF);
}

// Output is forwarded so the child's messages appear in the test log. The socket lives in the
// child's own runtime folder, and sending is retried for up to 20 s while the child paints and
// loads the socket's library. The child is killed at the end, since nothing asks it to quit.
TEST(ProgramPoints, TheRunningProgramReceivesPointsOnTheUsersSocketOnceItHasPainted)
{
    // The real program, with settings, data and runtime folders of its own:
    // its socket's code is a library it loads itself after the first paint.
    ChildEnvironment child;
    child.env().insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess program;
    program.setProcessEnvironment(child.env());
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(VEXTOR_PROGRAM_PATH), {});
    ASSERT_TRUE(program.waitForStarted(30000));
    const QString socket = QDir(child.runtimeFolder()).filePath(QStringLiteral("vextor-points"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return sendPointMessage("000000000010002000300102030400000000", socket, 200); },
        20000));
    program.kill();
    program.waitForFinished(10000);
}
// A window that cannot receive points tells the user why, once: here the
// socket's folder is open to other users, who could take its name first.
TEST_F(Frame, AWindowThatCannotReceivePointsSaysWhyOnce)
{
    // Mode 0777 opens the socket's folder to every user, so the window must refuse to listen
    // there. After the first message, a repaint and a 200 ms wait give the window a chance to say
    // it again. The message must still be the only one, and no socket file may have been created.
    QTemporaryDir folder;
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0777), 0);
    PointMessageServer::setDefaultSocketName(folder.filePath("points"));
    start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.isEmpty(); }, 5000));
    frame()->repaint();
    QTest::qWait(200);
    EXPECT_EQ(messages.join('\n').toStdString(),
              ("Points sent by other programs are not received. The folder " + folder.path() +
               " is open to other users.")
                  .toStdString());
    EXPECT_FALSE(QFile::exists(folder.filePath("points")));
}

// The File menu is opened twice by a real mouse click. The first opening records its item count,
// and the second must show the same count, so filling it again adds nothing. Each round waits for
// the menu to close before clicking again.
TEST_F(Frame, AMenuGetsItsItemsWhenFirstOpenedAndKeepsThem)
{
    fillMenus = false;
    start();
    QMenuBar* bar = frame()->menuBar();
    QAction* fileTitle = bar->actions().first();
    QMenu* file = fileTitle->menu();
    EXPECT_TRUE(file->actions().isEmpty());
    qsizetype items = 0;
    for (int k = 0; k < 2; ++k) {
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(fileTitle).center());
        ASSERT_TRUE(QTest::qWaitFor([file] { return file->isVisible(); }, 3000));
        QAction* open = frame()->Router()->findAction(cmd::FileOpen);
        ASSERT_NE(open, nullptr);
        EXPECT_TRUE(file->actions().contains(open));
        if (k == 0)
            items = file->actions().size();
        EXPECT_EQ(file->actions().size(), items); // opened again: nothing doubled
        file->close();
        ASSERT_TRUE(QTest::qWaitFor([file] { return !file->isVisible(); }, 3000));
    }
}

// aboutToShow is emitted twice by hand. The File menu must still hold exactly one "&?" submenu,
// and its first item is the tips entry.
TEST_F(Frame, EveryMenuReachesTheTips)
{
    fillMenus = false;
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

// In automation mode InitInstance succeeds but builds no window, and the traced engine calls
// include no displaybeginsession(1). g_bAutomationMode is a global, so it is reset before the next
// run.
TEST_F(Frame, AutomationModeShowsNoWindowAndABadFileStartsANewDocument)
{
    const auto calls = traced([&] { start({"-Automation"}); });
    EXPECT_TRUE(started);
    EXPECT_EQ(frame(), nullptr);
    EXPECT_THAT(calls, Not(Contains("displaybeginsession(1)")));
    app.reset();
    g_bAutomationMode = false;

    // A two-byte file that cannot be read as a picture. Starting on it gives one message naming
    // it, a visible window, an empty document with no path and an empty recent list.
    QFile bad(data.file("bad.pic"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("xx");
    bad.close();
    start({data.file("bad.pic")});
    EXPECT_TRUE(started);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_THAT(messages[0].toStdString(), ::testing::HasSubstr("bad.pic"));
    ASSERT_NE(frame(), nullptr);
    EXPECT_TRUE(frame()->isVisible());
    EXPECT_EQ(app->Document()->CurrentLayer().GetPointCount(), 0);
    EXPECT_TRUE(app->Document()->GetPathName().isEmpty());
    EXPECT_TRUE(app->RecentFiles().isEmpty());
}

// The files hold 1 and 2 points. The drag-enter must be accepted, or the drop would not be
// delivered. The final 2 points and the path show the second file was opened last.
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

// storeList writes File1 to File9, with empty strings past the list's end, and storedList reads
// them back without the empty ones. Example: entry 1 of a, b, c gives b, a, c, both in memory and
// in the profile.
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
        // Entry 0 goes through the menu's own action. Later entries go through their command ids,
        // counted up from FileMruFirst.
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

// Each FileOpen records one dialog with its starting folder. With chosen empty, no file is picked.
// After the clear, dialogs[0] is the open that picked shows/one.pic, and dialogs[1] must start in
// shows/.
TEST_F(Frame, OpenPicStartsInTheRememberedFolder)
{
    start();
    // "Keep last Path" with nothing kept yet: the pictures of the data
    // folder, not the file-system root.
    Profile::writeInt("KeeplastPath", "KeepIt", 1);
    frame()->Router()->execute(cmd::FileOpen);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].folder, data.path() + "PIC/");
    dialogs.clear();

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
    // With KeepIt 0, the dialog goes back to the data folder's PIC.
    EXPECT_EQ(dialogs[2].folder, data.path() + "PIC/");
}

TEST_F(Frame, SaveAsStartsInTheFolderOfTheLastSave)
{
    start();
    doc()->SaveUndo();
    doc()->CurrentLayer().AppendPoint(C3DPoint(0.2, 0.2, 0.2));
    // Gives an empty string for a dialog that was never recorded, so a missing dialog fails the
    // comparison instead of reading past the end. cleanPath makes trailing slashes irrelevant.
    auto folderOf = [this](std::size_t k) {
        return k < dialogs.size() ? QDir::cleanPath(dialogs[k].folder) : QString();
    };
    // Nothing stored: the pictures of the data folder.
    frame()->Router()->execute(cmd::FileSaveAs);
    EXPECT_EQ(folderOf(0), QDir::cleanPath(data.file("PIC")));
    // A picture saved elsewhere makes its folder the next start.
    QDir().mkpath(data.file("shows/more"));
    // (Asked on a layer without a file of its own, which would start in its
    // file's folder.)
    chosen = data.file("shows/more/two.pic");
    frame()->Router()->execute(cmd::FileSaveAs);
    chosen.clear();
    // Layer 1 has no file of its own, so its Save As must start in the folder of the last save,
    // shows/more, recorded as dialog 2.
    doc()->m_nCurLayer = 1;
    doc()->SaveUndo();
    doc()->CurrentLayer().AppendPoint(C3DPoint(0.3, 0.3, 0.3));
    frame()->Router()->execute(cmd::FileSaveAs);
    EXPECT_EQ(folderOf(2), QDir::cleanPath(data.file("shows/more")));
    // Without going to the last folder: the shows of the data folder.
    Profile::writeInt("PIC", "GotoLastPath", 0);
    frame()->Router()->execute(cmd::FileSaveAs);
    EXPECT_EQ(folderOf(3), QDir::cleanPath(data.file("shows")));
}

// A theme applied before the start does not survive it: with nothing stored, the start applies
// theme 1, and with Index 4 stored, theme 4. The last call puts theme 1 back for later tests.
TEST_F(Frame, StartsInTheStoredThemeAndInTheFirstWithNoneStored)
{
    applyTheme(3);
    start();
    EXPECT_EQ(currentTheme(), 1);
    app.reset();
    Profile::writeInt("Design", "Index", 4);
    start();
    EXPECT_EQ(currentTheme(), 4);
    applyTheme(1);
}

// Separators have no button. A button's command id is taken from its action's data. Tooltip and
// status text must match the command catalogue, and the tooltip may not be empty.
TEST_F(Frame, ToolbarButtonsShowTheirPicturesTooltipsAndStatusTexts)
{
    start();
    for (QToolBar* bar : {frame()->MainToolBar(), frame()->ToolsBar()}) {
        for (QAction* a : bar->actions()) {
            if (a->isSeparator())
                continue;
            auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(a));
            ASSERT_NE(button, nullptr);
            const int id = a->data().toInt();
            SCOPED_TRACE(id);
            EXPECT_FALSE(button->icon().isNull());
            EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
            EXPECT_FALSE(button->icon().pixmap(bar->iconSize()).isNull());
            EXPECT_EQ(button->toolTip(), commandToolTip(id));
            EXPECT_FALSE(button->toolTip().isEmpty());
            EXPECT_EQ(a->statusTip(), commandStatusText(id));
        }
    }
    // The button without a menu item is named by its tooltip alone.
    EXPECT_EQ(action(cmd::CatFrameNext)->toolTip(), "Next catalogue frame");
    // The status-bar text of a button stays the command's own.
    EXPECT_EQ(action(cmd::FileOpenCat)->statusTip(), "Open image catalogue");
}

// The responder reads the About dialog and accepts it, then is cleared so later dialogs run
// unanswered. The version string comes from the build's macro.
TEST_F(Frame, AboutShowsTheProgramIconAndTheBuiltVersion)
{
    start();
    EXPECT_FALSE(frame()->windowIcon().isNull());
    QString text;
    QSize picture;
    ParamDialog::setResponder([&](QDialog& dialog) {
        auto* about = qobject_cast<CAboutDlg*>(&dialog);
        ASSERT_NE(about, nullptr);
        text = about->Text()->text();
        picture = about->Picture()->pixmap().size();
        dialog.accept();
    });
    frame()->Router()->execute(cmd::AppAbout);
    ParamDialog::setResponder({});
    EXPECT_TRUE(text.contains("Vextor"));
    EXPECT_TRUE(text.contains("Version " VEXTOR_EXPECTED_VERSION)) << text.toStdString();
    EXPECT_EQ(picture, QSize(64, 64));
}

// XDG_DATA_HOME points to a temporary folder, so the icon and desktop entry are written there.
// -Register ends the run with exit code 0 instead of starting, and -Unregister removes the icon
// again. An unset variable is unset again at the end, not left empty.
TEST_F(Frame, RegisterInstallsTheDesktopEntryWithTheProgramIcon)
{
    QTemporaryDir home;
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    start({"-Register"});
    EXPECT_FALSE(started);
    EXPECT_EQ(app->ExitCode(), 0);
    QFile icon(home.path() + "/icons/hicolor/scalable/apps/vextor.svg");
    ASSERT_TRUE(icon.open(QIODevice::ReadOnly));
    EXPECT_EQ(icon.readAll(), Icons::programIconSvg());
    EXPECT_FALSE(Icons::programIconSvg().isEmpty());
    QFile entry(home.path() + "/applications/vextor.desktop");
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_TRUE(entry.readAll().contains("\nIcon=vextor\n"));
    app.reset();
    start({"-Unregister"});
    EXPECT_FALSE(icon.exists());
    if (saved.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", saved);
}
