// Commands of the main window driven as a user drives them: the option
// colours, the Global Setting item, the tips submenus, the recent-file list,
// Split, context help, the status bar and the monitor switch.

#include "MainWindowTestSupport.h"

#include "app/CommandIds.h"
#include "app/SplitTracker.h"
#include "editor/CTOLVANView.h"
#include "model/C3DObject.h"
#include "platform/X11Display.h"
#include "platform/widgets/ParamDialogRun.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPropertyAnimation>
#include <QSettings>
#include <QSplitter>
#include <QToolBar>
#include <QWhatsThis>

#include <algorithm>

namespace {

class MainWindowCommands : public MainWindowTest {
protected:
    void TearDown() override
    {
        ParamDialog::setColorResponder({});
        ParamDialog::setResponder({});
        X11Display::setLockKeyProvider({});
        MainWindowTest::TearDown();
    }
};

bool imageHas(const QImage& image, QRgb colour)
{
    return pixelsOfColour(image, colour) > 0;
}

// The What's This popup, when one is up.
QWidget* whatsThisPopup()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && QByteArray(w->metaObject()->className()) == "QWhatsThat")
            return w;
    return nullptr;
}

} // namespace

TEST_F(MainWindowCommands, OptionColoursOpenOnTheCurrentValueAndStoreOnlyOk)
{
    start();
    auto point = C3DPoint(0.5, 0.5, 0.5);
    point.Active = true;
    doc()->CurrentLayer().AppendPoint(point);

    QStringList titles;
    QList<QColor> shown;
    std::optional<QColor> answer = QColor(255, 0, 0);
    ParamDialog::setColorResponder([&](const QString& title, const QColor& initial) {
        titles << title;
        shown << initial;
        return answer;
    });
    choose("&Options", cmd::OptionsActivePointColor);
    EXPECT_EQ(shown.value(0), QColor(0, 255, 255)); // the default cyan
    EXPECT_EQ(doc()->m_clrActivePoint, 0x0000FFu);  // red in the lowest byte
    CTOLVANView* view = frame()->Panes()[1];
    view->OnDraw();
    EXPECT_TRUE(imageHas(view->Image(), qRgb(255, 0, 0))); // the active dot, redrawn

    answer = std::nullopt; // Cancel
    choose("&Options", cmd::OptionsGridColor);
    EXPECT_EQ(shown.value(1), QColor(192, 192, 192));
    EXPECT_EQ(doc()->m_clrGrid, 0xC0C0C0u);

    answer = QColor(1, 2, 3);
    choose("&Options", cmd::OptionsViewColor);
    EXPECT_EQ(doc()->m_clrView, 0x030201u);
    C3DPoint green(0.9, 0.9, 0.5);
    green.SetRGB(0, 255, 0);
    doc()->CurrentLayer().AppendPoint(green);
    view->OnDraw();
    // The ground takes the colour, and a line on it keeps its own.
    EXPECT_TRUE(imageHas(view->Image(), qRgb(1, 2, 3)));
    EXPECT_GT(pixelsOfColour(view->Image(), qRgb(0, 255, 0)), 50);
    EXPECT_EQ(titles, QStringList({"Active point color", "Grid Color", "View color"}));

    app.reset(); // the document stores its settings when it goes
    EXPECT_EQ(Profile::getInt("TOLVANDoc", "ActivePointColor", -1), 0x0000FF);
    EXPECT_EQ(Profile::getInt("TOLVANDoc", "GridColor", -1), 0xC0C0C0);
    EXPECT_EQ(Profile::getInt("TOLVANDoc", "ViewColor", -1), 0x030201);
}

TEST_F(MainWindowCommands, GlobalSettingSitsNextToScanningParameterAndOpensForTheTrack)
{
    start();
    QMenu* edit = openMenu("&Edit");
    const QList<QAction*> items = edit->actions();
    const qsizetype scanning =
        items.indexOf(frame()->Router()->findAction(cmd::EditScanningParameter));
    ASSERT_GE(scanning, 0);
    EXPECT_EQ(items.value(scanning + 1)->text(), "Global Setting...");

    QString title;
    ParamDialog::setResponder([&](QDialog& dialog) {
        title = dialog.windowTitle();
        dialog.reject();
    });
    g_nTrack = 2;
    choose("&Edit", cmd::GlobalSetting);
    EXPECT_EQ(title, "GlobalSetting for scanner 2");
}

TEST_F(MainWindowCommands, TipsSubmenuIsAddedOnceToEachMenuOfTheBarOnly)
{
    start();
    for (QAction* top : frame()->menuBar()->actions()) {
        QMenu* menu = top->menu();
        for (int k = 0; k < 3; ++k)
            emit menu->aboutToShow();
        int tips = 0;
        for (QAction* a : menu->actions()) {
            if (a->text() == "&?" && a->menu()) {
                ++tips;
                continue;
            }
            if (a->menu()) { // a nested submenu opened too: it gets none
                emit a->menu()->aboutToShow();
                for (QAction* inner : a->menu()->actions())
                    EXPECT_NE(inner->text(), "&?") << a->text().toStdString();
            }
        }
        EXPECT_EQ(tips, 1) << top->text().toStdString();
    }
}

TEST_F(MainWindowCommands, FirstStartMakesTheDataFoldersSubFolders)
{
    start();
    for (const char* name :
         {"PIC", "shows", "CAT", "PAL", "ILDA", "Font", "Temp", "clipboard", "Gradient", "OpenGL"})
        EXPECT_TRUE(QDir(data.file(name)).exists()) << name;
}

TEST(RecentFileMenuText, NumbersEntriesAndShortensLongPaths)
{
    const struct {
        QString path, text;
    } cases[] = {
        {"/data/star.pic", "&1 /data/star.pic"},
        {"/home/user/Desktop/Zantrel/PIC/star.pic", "&1 /.../Zantrel/PIC/star.pic"},
        {"/home/user/a/very_long_picture_name_of_a_show.pic",
         "&1 very_long_picture_name_of_a_show.pic"},
        {"/shows/Rock&Roll.pic", "&1 /shows/Rock&&Roll.pic"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(recentFileMenuText(0, c.path), c.text);
    EXPECT_EQ(recentFileMenuText(8, "/a.pic"), "&9 /a.pic");
}

TEST_F(MainWindowCommands, RecentFileListShowsUpToNineEntriesThatOpenTheirFiles)
{
    start();
    QMenu* file = openMenu("&File");
    QAction* first = frame()->RecentFileItem(0);
    ASSERT_TRUE(file->actions().contains(first));
    // An empty list shows its placeholder, disabled.
    EXPECT_EQ(first->text(), "Recent File");
    EXPECT_FALSE(first->isEnabled());
    EXPECT_FALSE(frame()->RecentFileItem(1)->isVisible());

    QStringList paths;
    for (int k = 0; k < 10; ++k) {
        auto pic = std::make_unique<C3DObject>();
        for (int n = 0; n <= k; ++n)
            pic->AppendPoint(C3DPoint(0.1 * (n % 9 + 1), 0.5, 0.5));
        paths << data.file(QStringLiteral("show%1.pic").arg(k));
        pic->SaveFile(paths.back());
        answer = MessageAnswer::No; // do not save the picture before
        ASSERT_TRUE(app->OpenDocumentFile(paths.back()));
    }
    openMenu("&File");
    const QStringList listed = app->RecentFiles();
    ASSERT_EQ(listed.size(), 9);
    for (int k = 0; k < 9; ++k) {
        QAction* item = frame()->RecentFileItem(k);
        EXPECT_TRUE(item->isVisible() && item->isEnabled()) << k;
        EXPECT_EQ(item->text(), recentFileMenuText(k, listed[k])) << k;
    }
    EXPECT_FALSE(listed.contains(paths.first())); // the oldest fell off

    // Choosing an entry opens its file.
    const QString third = listed[2];
    openMenu("&File");
    frame()->RecentFileItem(2)->trigger();
    EXPECT_EQ(doc()->GetPathName(), third);
    openMenu("&File");
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(frame()->RecentFileItem(k)->text(),
                  recentFileMenuText(k, app->RecentFiles().value(k)));
}

TEST_F(MainWindowCommands, ARecentFileThatIsGoneLeavesTheListAfterItsMessage)
{
    start();
    QStringList paths;
    for (const char* name : {"kept.pic", "gone.pic"}) {
        auto pic = std::make_unique<C3DObject>();
        pic->AppendPoint(C3DPoint(0.5, 0.5, 0.5));
        paths << data.file(QString::fromLatin1(name));
        pic->SaveFile(paths.back());
        answer = MessageAnswer::No;
        ASSERT_TRUE(app->OpenDocumentFile(paths.back()));
    }
    ASSERT_EQ(app->RecentFiles(), QStringList({paths[1], paths[0]}));
    ASSERT_TRUE(QFile::remove(paths[1]));
    messages.clear();
    openMenu("&File");
    frame()->RecentFileItem(0)->trigger();
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.value(0), paths[1] + " was not found. No such file or directory.");
    EXPECT_EQ(app->RecentFiles(), QStringList({paths[0]}));
    openMenu("&File");
    EXPECT_EQ(frame()->RecentFileItem(0)->text(), recentFileMenuText(0, paths[0]));
    EXPECT_FALSE(frame()->RecentFileItem(1)->isVisible());
    EXPECT_EQ(Profile::getString("Recent File List", "File2", "x"), "");
}

// Another running program of the user writes its recent-file list to the
// profile, as this one does.
static void otherProgramLists(const QStringList& files)
{
    QSettings other(Profile::fileName(), QSettings::NativeFormat);
    for (int k = 0; k < 9; ++k)
        other.setValue(QStringLiteral("Recent File List/File%1").arg(k + 1), files.value(k));
    other.sync();
}

// Two running programs of the user share one recent-file list: what the
// other adds stays in the list, shows in the File menu, and is not undone
// when this program closes.
TEST_F(MainWindowCommands, TheRecentFilesOfAnotherRunningProgramStay)
{
    start();
    const QString a = picture("a.pic", 1), b = picture("b.pic", 2), c = picture("c.pic", 3);
    otherProgramLists({b});
    answer = MessageAnswer::No;
    ASSERT_TRUE(app->OpenDocumentFile(a));
    EXPECT_EQ(app->RecentFiles(), QStringList({a, b}));

    otherProgramLists({c, a, b});
    openMenu("&File");
    EXPECT_EQ(frame()->RecentFileItem(0)->text(), recentFileMenuText(0, c));
    EXPECT_TRUE(frame()->RecentFileItem(2)->isVisible());

    otherProgramLists({b, c, a});
    app.reset();
    EXPECT_EQ(Profile::getString("Recent File List", "File1", ""), b);
    EXPECT_EQ(Profile::getString("Recent File List", "File2", ""), c);
}

// The File menu is filled as it first opens; that first opening shows the
// list as the other program left it too.
TEST_F(MainWindowCommands, TheFirstOpeningOfTheFileMenuShowsTheOtherProgramsRecentFiles)
{
    app = std::make_unique<CTOLVANApp>();
    ASSERT_TRUE(app->InitInstance({}));
    const QString b = picture("b.pic", 2);
    otherProgramLists({b});
    QMenu* file = nullptr;
    for (QAction* a : frame()->menuBar()->actions())
        if (a->text() == "&File")
            file = a->menu();
    ASSERT_TRUE(file && file->isEmpty());
    emit file->aboutToShow();
    EXPECT_EQ(frame()->RecentFileItem(0)->text(), recentFileMenuText(0, b));
    EXPECT_TRUE(frame()->RecentFileItem(0)->isEnabled());
}

// A name given when New or Open asks whether to save the work first (Yes,
// then a name) is a file saved like any other: it joins the recent files.
TEST_F(MainWindowCommands, AFileNamedAtTheSaveQuestionJoinsTheRecentFiles)
{
    start();
    const QString opened = data.file("opened.pic");
    {
        C3DObject pic;
        pic.AppendPoint(C3DPoint(0.5, 0.5, 0.5));
        pic.SaveFile(opened);
    }
    struct Case {
        const char* what;
        QStringList files; // the file dialogs' answers, in turn
        QStringList recent;
    };
    const Case cases[] = {
        {"New", {data.file("before-new.pic")}, {data.file("before-new.pic")}},
        {"Open", {opened, data.file("before-open.pic")}, {opened, data.file("before-open.pic")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto files = std::make_shared<QStringList>(c.files);
        FileDialog::setResponder([files](const FileDialogRequest&) {
            return files->isEmpty() ? QStringList() : QStringList{files->takeFirst()};
        });
        doc()->CurrentLayer().AppendPoint(C3DPoint(0.2, 0.2, 0.5));
        doc()->SetModifiedFlag();
        answer = MessageAnswer::Yes;
        messages.clear();
        QTest::keyClick(frame(), c.what == std::string("New") ? Qt::Key_N : Qt::Key_O,
                        Qt::ControlModifier);
        ASSERT_EQ(messages.size(), 1); // the question
        EXPECT_TRUE(files->isEmpty());
        EXPECT_TRUE(QFile::exists(c.files.back()));
        EXPECT_EQ(app->RecentFiles().mid(0, c.recent.size()), c.recent);
    }
}

TEST_F(MainWindowCommands, SplitMovesTheDividersWithThePointerUntilAClickOrEscape)
{
    start();
    resizeSettled(QSize(1200, 900));
    auto* outer = qobject_cast<QSplitter*>(frame()->centralWidget());
    ASSERT_TRUE(outer);
    auto* top = qobject_cast<QSplitter*>(outer->widget(0));
    auto* bottom = qobject_cast<QSplitter*>(outer->widget(1));
    const QList<int> rows = outer->sizes(), columns = top->sizes();
    const int half = outer->handleWidth() / 2;

    choose("&View", cmd::WindowSplit);
    SplitTracker* tracker = frame()->SplitTrackerWidget();
    ASSERT_TRUE(tracker->IsTracking());
    QTest::mouseMove(tracker, QPoint(300, 250));
    EXPECT_EQ(outer->sizes().value(0), 250 - half);
    EXPECT_EQ(top->sizes().value(0), 300 - half);
    EXPECT_EQ(bottom->sizes().value(0), 300 - half); // the columns move together
    QTest::keyClick(tracker, Qt::Key_Escape);
    EXPECT_FALSE(tracker->IsTracking());
    EXPECT_EQ(outer->sizes(), rows);
    EXPECT_EQ(top->sizes(), columns);
    EXPECT_EQ(bottom->sizes(), columns);

    choose("&View", cmd::WindowSplit);
    QTest::mouseMove(tracker, QPoint(400, 200));
    QTest::keyClick(tracker, Qt::Key_Right); // keys move on from there
    QTest::mouseClick(tracker, Qt::LeftButton, Qt::NoModifier, QPoint(450, 300));
    EXPECT_FALSE(tracker->IsTracking());
    EXPECT_EQ(outer->sizes().value(0), 300 - half);
    EXPECT_EQ(top->sizes().value(0), 450 - half);
    EXPECT_EQ(doc()->CurrentLayer().GetPointCount(), 0); // no view saw the click
}

TEST_F(MainWindowCommands, ShiftF1ExplainsTheNextButtonOrPaneClickedInsteadOfRunningIt)
{
    start();
    QAction* open = frame()->Router()->findAction(cmd::FileOpenCat);
    EXPECT_EQ(open->whatsThis(), "Open image catalogue"); // its status-bar text
    EXPECT_EQ(frame()->Router()->findAction(cmd::FileSave)->whatsThis(), "Save PIC");

    QTest::keyClick(frame(), Qt::Key_F1, Qt::ShiftModifier);
    ASSERT_TRUE(QWhatsThis::inWhatsThisMode());
    QWidget* button = frame()->MainToolBar()->widgetForAction(open);
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(QWhatsThis::inWhatsThisMode());
    EXPECT_TRUE(QTest::qWaitFor([] { return whatsThisPopup() != nullptr; }, 1000));
    EXPECT_TRUE(dialogs.empty()); // the catalogue dialog did not open
    QWhatsThis::hideText();

    // A pane explains itself with its status-bar texts; the point tool,
    // which sets a point on every click, sees nothing of that click.
    frame()->Router()->execute(cmd::ToolPoint);
    QTest::keyClick(frame(), Qt::Key_F1, Qt::ShiftModifier);
    ASSERT_TRUE(QWhatsThis::inWhatsThisMode());
    CTOLVANView* view = frame()->Panes()[2];
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
    EXPECT_TRUE(QTest::qWaitFor([] { return whatsThisPopup() != nullptr; }, 1000));
    EXPECT_TRUE(frame()->PaneText(1).contains("Top, Layer: 0"));
    EXPECT_EQ(doc()->CurrentLayer().GetPointCount(), 0);
    QWhatsThis::hideText();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
    EXPECT_GT(doc()->CurrentLayer().GetPointCount(), 0); // out of the mode it does
}

TEST_F(MainWindowCommands, StatusBarPanesHaveTheirWidthsAndShowTheLockKeys)
{
    LockKeyStates keys;
    keys.caps = true;
    keys.scroll = true;
    X11Display::setLockKeyProvider([&keys] { return std::optional<LockKeyStates>(keys); });
    start();
    // The views' texts are there before the pointer ever moves over a view.
    EXPECT_EQ(frame()->PaneText(1), "CAT Index: 0 Front, Layer: 0");
    for (int k = 2; k <= 4; ++k)
        EXPECT_TRUE(frame()->PaneText(k).startsWith("XYZ"[k - 2])) << k;
    EXPECT_EQ(frame()->PaneText(5), "Count 0");
    resizeSettled(QSize(1600, 900));
    const auto pane = [&](int k) {
        return frame()->findChild<QLabel*>(QStringLiteral("StatusPane%1").arg(k));
    };
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(pane(k)->width(), 180) << k;
    EXPECT_GT(pane(0)->width(), 180);

    EXPECT_TRUE(QTest::qWaitFor([&] { return frame()->LockKeyPane(0)->text() == "CAP"; }, 1000));
    EXPECT_EQ(frame()->LockKeyPane(1)->text(), "");
    EXPECT_EQ(frame()->LockKeyPane(2)->text(), "SCRL");
    keys = LockKeyStates{false, true, false};
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame()->LockKeyPane(1)->text() == "NUM"; }, 1000));
    EXPECT_EQ(frame()->LockKeyPane(0)->text(), "");
    EXPECT_EQ(frame()->LockKeyPane(2)->text(), "");
}

TEST_F(MainWindowCommands, SwitchOffMonitorLeavesTheWindowAnswering)
{
    start();
    QElapsedTimer clock;
    clock.start();
    choose("&View", cmd::ViewSwitchOffMonitor);
    EXPECT_LT(clock.elapsed(), 500);
}
