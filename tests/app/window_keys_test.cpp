// The keyboard in the program's own windows on a real X display under a
// window manager, with the main window behind them: Alt and a letter opens
// the menu of the window that is active, and a window opens on its first
// field with the text selected, so that typing replaces the value; a click
// into a field selects its text as well. The main window's keys act in the
// main window only, an Alt and a letter without a menu types nothing, and
// Tab follows the rows a window shows.

#include "AppTestSupport.h"

#include "app/CAnimatorDlg.h"
#include "app/CMainFrame.h"
#include "app/CScriptEditorDlg.h"
#include "app/CTOLVANApp.h"
#include "app/CTOLVANDoc.h"
#include "app/CommandIds.h"
#include "editor/CColorPalette.h"
#include "editor/dialogs/CActivePointDlg.h"
#include "editor/dialogs/CAttributDlg.h"
#include "editor/dialogs/CColorPaletteDlg.h"
#include "laser/CLaserDlg.h"
#include "laser/ScanningParameterDlg.h"
#include "model/C3DObject.h"
#include "platform/Profile.h"
#include "platform/widgets/ParamDialogRun.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <array>
#include <memory>
#include <vector>

namespace {

class WindowKeys : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(windowManagerRunning());
        app = std::make_unique<CTOLVANApp>();
        ASSERT_TRUE(app->InitInstance({}));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(app->MainFrame()));
        app->MainFrame()->FillMenus();
    }
    void TearDown() override
    {
        closePopups();
        closeWindowsBeside(app->MainFrame());
        app.reset();
        AppTest::TearDown();
    }
    CTOLVANDoc& doc() { return *app->Document(); }

    // The window that a command opened, active and framed.
    QWidget* openByCommand(int command)
    {
        const auto before = topLevelsNow();
        turnTo(app->MainFrame());
        doc().OnCmdMsg(command);
        QWidget* opened = openedSince(before, app->MainFrame());
        if (opened) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(opened));
            EXPECT_TRUE(turnTo(opened));
        }
        return opened;
    }
    static bool turnTo(QWidget* w) { return turnToWindow(w); }
    static void closePopups()
    {
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        QTest::qWait(20);
    }
    // The title of the menu that Alt and the letter opens in the active
    // window, and the menu bar it belongs to; nothing when no menu opens.
    static std::pair<QString, QMenuBar*> menuOpenedBy(QWidget* window, Qt::Key letter)
    {
        QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget() : window;
        QTest::keyClick(keys, letter, Qt::AltModifier);
        (void)QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 1000);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        std::pair<QString, QMenuBar*> opened;
        if (menu) {
            opened.first = menu->title();
            for (QObject* o : menu->menuAction()->associatedObjects())
                if (auto* bar = qobject_cast<QMenuBar*>(o))
                    opened.second = bar;
        }
        closePopups();
        return opened;
    }

    // Whether Alt and the letter names an entry of the window's own menu bar.
    static bool namesAMenu(QWidget* window, Qt::Key letter)
    {
        const QKeySequence alt(QKeyCombination(Qt::AltModifier, letter));
        if (auto* bar = window->findChild<QMenuBar*>())
            for (QAction* a : bar->actions())
                if (QKeySequence::mnemonic(a->text()) == alt)
                    return true;
        return false;
    }

    std::unique_ptr<CTOLVANApp> app;
};

} // namespace

TEST_F(WindowKeys, AltAndALetterOpensTheMenuOfTheActiveWindow)
{
    const struct {
        const char* what;
        int command;
        std::vector<std::pair<Qt::Key, const char*>> menus;
    } cases[] = {
        {"animator",
         cmd::ViewAnimator,
         {{Qt::Key_F, "&File"},
          {Qt::Key_E, "&Edit"},
          {Qt::Key_A, "&Animation"},
          {Qt::Key_T, "&Transform"}}},
        {"preview", cmd::ViewPreviewWindow, {{Qt::Key_V, "&View"}, {Qt::Key_S, "&Scanner"}}},
        {"script editor", cmd::EditScript, {{Qt::Key_F, "&File"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget* window = openByCommand(c.command);
        ASSERT_NE(window, nullptr);
        auto* bar = window->findChild<QMenuBar*>();
        ASSERT_NE(bar, nullptr);
        for (const auto& [letter, title] : c.menus) {
            SCOPED_TRACE(title);
            ASSERT_TRUE(turnTo(window));
            const auto [opened, from] = menuOpenedBy(window, letter);
            EXPECT_EQ(opened, QString::fromLatin1(title));
            EXPECT_EQ(from, bar) << "a menu of another window opened";
        }
        if (window == g_pLaserDlg)
            ClosePreviewWindow();
        else
            window->close();
        QTest::qWait(50);
    }
    // The main window keeps its own.
    ASSERT_TRUE(turnTo(app->MainFrame()));
    const auto [opened, from] = menuOpenedBy(app->MainFrame(), Qt::Key_F);
    EXPECT_EQ(opened, QStringLiteral("&File"));
    EXPECT_EQ(from, app->MainFrame()->menuBar());
}

TEST_F(WindowKeys, AWindowOpensOnItsFirstFieldAndTypingOrAClickReplacesTheValue)
{
    Profile::writeInt("Animator", "Frame", 5);
    const struct {
        const char* what;
        int command;
        const char* typed;
    } cases[] = {
        {"scanning parameters", cmd::EditScanningParameter, "9"},
        {"point attributes", cmd::EditPointAttributes, "5"},
        // The frame counter, at the frame stored when the last one closed.
        {"animator", cmd::ViewAnimator, "7"},
        // An empty layer: the window shows point 0 and takes no typing.
        {"active point", cmd::EditActivePoint, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget* window = openByCommand(c.command);
        ASSERT_NE(window, nullptr);
        auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(field, nullptr) << "no field has the keys";
        EXPECT_EQ(field->window(), window);
        EXPECT_FALSE(field->text().isEmpty());
        EXPECT_EQ(field->selectedText(), field->text());
        if (c.typed) {
            QTest::keyClicks(field, QString::fromLatin1(c.typed));
            EXPECT_EQ(field->text(), QString::fromLatin1(c.typed));
        }
        // A click into another field selects its text too.
        QLineEdit* other = nullptr;
        for (QLineEdit* e : window->findChildren<QLineEdit*>())
            if (e != field && e->isVisible() && e->isEnabled() && !e->text().isEmpty()) {
                other = e;
                break;
            }
        ASSERT_NE(other, nullptr);
        QTest::mouseClick(other, Qt::LeftButton, {}, QPoint(4, other->height() / 2));
        EXPECT_TRUE(other->hasFocus());
        EXPECT_EQ(other->selectedText(), other->text()) << other->objectName().toStdString();
        if (window == g_pScanningParameterDlg)
            CloseScanningParameterWindow();
        else
            window->close();
        QTest::qWait(50);
    }
}

TEST_F(WindowKeys, TheMainWindowsKeysDoNothingWhileAnotherWindowIsActive)
{
    // A small triangle off the centre, every point active: centring,
    // maximising or adding a normal vector would change it.
    for (const auto& [x, y] : {std::pair{0.1, 0.1}, {0.3, 0.1}, {0.2, 0.3}}) {
        C3DPoint p(x, y, 0.5);
        p.Active = true;
        doc().CurrentLayer().AppendPoint(p);
    }
    const Picture drawn = pictureOf(doc());
    const struct {
        const char* what;
        int command;
    } windows[] = {
        {"animator", cmd::ViewAnimator},
        {"scanning parameters", cmd::EditScanningParameter},
        {"point attributes", cmd::EditPointAttributes},
        {"active point", cmd::EditActivePoint},
        {"script editor", cmd::EditScript},
        {"preview", cmd::ViewPreviewWindow},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.what);
        QWidget* window = openByCommand(w.command);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(turnTo(window));
        // Alt+C, Alt+M and Alt+N act on the picture in the main window.
        for (Qt::Key letter : {Qt::Key_C, Qt::Key_M, Qt::Key_N}) {
            if (namesAMenu(window, letter))
                continue; // the window's own (the preview's Alt+C takes a screenshot)
            QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget() : window;
            QTest::keyClick(keys, letter, Qt::AltModifier);
            closePopups();
        }
        // A control that takes no typing: a digit there is no layer, a letter
        // no selection of the main window.
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
            if (b->isVisible() && b->isEnabled() && (b->focusPolicy() & Qt::TabFocus)) {
                b->setFocus(Qt::TabFocusReason);
                QTest::keyClick(b, Qt::Key_2);
                QTest::keyClick(b, Qt::Key_I);
                break;
            }
        EXPECT_TRUE(pictureOf(doc()) == drawn) << "the picture behind the window changed";
        // Nor do the main window's menus open over the window (where the
        // window has no menu of the letter itself).
        for (Qt::Key letter : {Qt::Key_V, Qt::Key_O}) {
            if (namesAMenu(window, letter))
                continue;
            ASSERT_TRUE(turnTo(window));
            const auto [opened, from] = menuOpenedBy(window, letter);
            EXPECT_NE(from, app->MainFrame()->menuBar()) << opened.toStdString();
        }
        if (window == g_pLaserDlg)
            ClosePreviewWindow();
        else if (window == g_pScanningParameterDlg)
            CloseScanningParameterWindow();
        else
            window->close();
        QTest::qWait(50);
    }
    // A panel torn off the main window is part of it: the keys act there,
    // and in the main window itself.
    QDockWidget* panel = app->MainFrame()->PalettePanel();
    ASSERT_NE(panel, nullptr);
    panel->setFloating(true);
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    ASSERT_TRUE(turnTo(panel));
    QTest::keyClick(panel, Qt::Key_C, Qt::AltModifier);
    const Picture centred = pictureOf(doc());
    EXPECT_FALSE(centred == drawn);
    panel->setFloating(false);
    ASSERT_TRUE(turnTo(app->MainFrame()));
    QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget() : app->MainFrame();
    QTest::keyClick(keys, Qt::Key_M, Qt::AltModifier);
    EXPECT_FALSE(pictureOf(doc()) == centred);
    const auto [opened, from] = menuOpenedBy(app->MainFrame(), Qt::Key_V);
    EXPECT_EQ(opened, QStringLiteral("&View"));
    EXPECT_EQ(from, app->MainFrame()->menuBar());
}

TEST_F(WindowKeys, AnAltAndALetterWithoutAMenuTypesNothingInTheScriptEditor)
{
    QPointer<QWidget> window = openByCommand(cmd::EditScript);
    ASSERT_NE(window, nullptr);
    auto* edit = window->findChild<QPlainTextEdit*>();
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(turnTo(window));
    edit->setFocus(Qt::OtherFocusReason);
    for (Qt::Key letter : {Qt::Key_E, Qt::Key_M, Qt::Key_Q})
        QTest::keyClick(edit, letter, Qt::AltModifier);
    QTest::keyClick(edit, Qt::Key_E, Qt::AltModifier | Qt::ShiftModifier);
    closePopups();
    EXPECT_EQ(edit->toPlainText(), QString());
    EXPECT_FALSE(edit->document()->isModified());
    // Nothing changed, so Escape closes the editor without a question.
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(' ').toStdString();
    EXPECT_TRUE(!window || !window->isVisible());

    // The same letters without Alt are text.
    QWidget* next = openByCommand(cmd::EditScript);
    ASSERT_NE(next, nullptr);
    auto* nextEdit = next->findChild<QPlainTextEdit*>();
    ASSERT_NE(nextEdit, nullptr);
    nextEdit->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(nextEdit, Qt::Key_E, Qt::AltModifier);
    QTest::keyClicks(nextEdit, "em");
    EXPECT_EQ(nextEdit->toPlainText(), QStringLiteral("em"));
}

TEST_F(WindowKeys, TabInTheScanningParametersFollowsTheRows)
{
    // The fields column by column, each top to bottom and each row left to
    // right: the invert buttons beside the size, then the offsets below.
    const QStringList expected = {
        "MaxDistDrawn",  "MaxDistBlanked", "PreBlankOn", "PostOff",       "PreOff",
        "PostOn",        "ToStartPoints",  "Scanspeed",  "World",         "MaxRepeats",
        "CorneroptExpo", "CorneroptScale", "LengthOpt",  "Size",          "InvertX",
        "InvertY",       "OffsetX",        "OffsetY",    "HiddenSurface", "SoftColor",
        "SoftBlank",     "DepthCue",       "RGB",        "Optimize",      "ShowTestpic",
        "Testpicture",   "Browse",         "Default",    "Close"};
    QWidget* window = openByCommand(cmd::EditScanningParameter);
    ASSERT_NE(window, nullptr);
    QStringList walked;
    for (int k = 0; k < 100 && QApplication::focusWidget(); ++k) {
        QWidget* w = QApplication::focusWidget();
        if (!walked.isEmpty() && w->objectName() == walked.front())
            break;
        walked << w->objectName();
        QTest::keyClick(w, Qt::Key_Tab);
    }
    EXPECT_EQ(walked, expected);
    CloseScanningParameterWindow();
}

// The user's way to the Stop of a script that runs for ever: Alt+R runs it,
// Alt is let go while it runs, and Escape, typed where the keys then are,
// stops it.
TEST_F(WindowKeys, EscapeStopsAScriptThatItsAltKeyRan)
{
    QPointer<QWidget> window = openByCommand(cmd::EditScript);
    ASSERT_NE(window, nullptr);
    auto* editor = dynamic_cast<CScriptEditorDlg*>(window.data());
    ASSERT_NE(editor, nullptr);
    auto* edit = window->findChild<QPlainTextEdit*>();
    ASSERT_NE(edit, nullptr);
    edit->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(edit, "Do: x = 1: Loop");

    // Played while the script runs; the Stop of the menu ends it if Escape
    // did not, so that a failing test ends too.
    bool escaped = false;
    bool stoppedByMenu = false;
    QTimer keys;
    QElapsedTimer sinceEscape;
    QObject::connect(&keys, &QTimer::timeout, [&] {
        if (!editor->IsRunning())
            return;
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : editor;
        if (!escaped) {
            escaped = true;
            QTest::keyRelease(focus, Qt::Key_Alt, Qt::AltModifier);
            focus = QApplication::focusWidget() ? QApplication::focusWidget() : editor;
            QTest::keyClick(focus, Qt::Key_Escape);
            sinceEscape.start();
        } else if (sinceEscape.elapsed() > 10000 && !stoppedByMenu) {
            stoppedByMenu = true;
            editor->OnStop();
        }
    });
    keys.start(20);
    QTest::keyPress(edit, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyClick(edit, Qt::Key_R, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return escaped && !editor->IsRunning(); }, 60000));
    keys.stop();
    EXPECT_FALSE(stoppedByMenu) << "Escape did not stop the script";
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("Do: x = 1: Loop"));
}

TEST_F(WindowKeys, ACommandOfAMenuBarTakesItsAltKeyAndNothingElse)
{
    // The script editor's Run: the script runs, and its text stays as typed.
    QPointer<QWidget> editor = openByCommand(cmd::EditScript);
    ASSERT_NE(editor, nullptr);
    auto* edit = editor->findChild<QPlainTextEdit*>();
    ASSERT_NE(edit, nullptr);
    edit->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(edit, "MsgBox 1");
    QTest::keyClick(edit, Qt::Key_R, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !messages.isEmpty(); }, 20000));
    EXPECT_EQ(messages, QStringList{"1"});
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("MsgBox 1"));
    editor->close();

    // The preview's OpenGL settings: its O key is not pressed on the way,
    // so closing the settings leaves the preview open and its mode stored.
    if (!g_pLaserDlg)
        openByCommand(cmd::ViewPreviewWindow); // stores Mode 1
    QPointer<QWidget> preview = g_pLaserDlg;
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
    ASSERT_TRUE(turnTo(preview));
    Profile::writeInt("LaserPreview", "Mode", 1);
    const int mode = 1;
    bool settingsShown = false;
    ParamDialog::setResponder([&](QDialog& dialog) {
        settingsShown = true;
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget() : preview.data();
    QTest::keyClick(keys, Qt::Key_O, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return settingsShown; }, 20000));
    ParamDialog::setResponder({});
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeModalWidget() == nullptr; }));
    QApplication::processEvents();
    EXPECT_EQ(Profile::getInt("LaserPreview", "Mode", -1), mode);
    ASSERT_TRUE(preview && preview->isVisible()) << "the preview closed";
    // Ctrl+O is no O of the preview either.
    ASSERT_TRUE(turnTo(preview));
    keys = QApplication::focusWidget() ? QApplication::focusWidget() : preview.data();
    QTest::keyClick(keys, Qt::Key_O, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(Profile::getInt("LaserPreview", "Mode", -1), mode);
    ASSERT_TRUE(preview && preview->isVisible()) << "Ctrl+O closed the preview";
    // O alone still closes it.
    keys = QApplication::focusWidget() ? QApplication::focusWidget() : preview.data();
    QTest::keyClick(keys, Qt::Key_O);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !preview || !preview->isVisible(); }));
}

TEST_F(WindowKeys, AltAndADigitTypesNothingInThePaletteEditor)
{
    auto* palette = app->MainFrame()->findChild<CColorPalette*>();
    ASSERT_NE(palette, nullptr);
    QPointer<CColorPaletteDlg> editor = new CColorPaletteDlg(palette, 3);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
    ASSERT_TRUE(turnTo(editor));
    auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(field, nullptr);
    field->setText(QStringLiteral("255"));
    field->selectAll();
    QTest::keyClick(field, Qt::Key_1, Qt::AltModifier);
    QTest::keyClick(field, Qt::Key_2, Qt::AltModifier);
    EXPECT_EQ(field->text(), QStringLiteral("255"));
    // Its own menu still opens with its Alt key.
    const auto [opened, from] = menuOpenedBy(editor, Qt::Key_F);
    EXPECT_EQ(opened, QStringLiteral("&File"));
    EXPECT_EQ(from, editor->findChild<QMenuBar*>());
    editor->close();
}

TEST_F(WindowKeys, EscapeClosesTheAnimatorWithoutReadingItsFields)
{
    QPointer<QWidget> window = openByCommand(cmd::ViewAnimator);
    ASSERT_NE(window, nullptr);
    auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(field, nullptr);
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    ASSERT_TRUE(field->text().isEmpty());
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window || !window->isVisible(); }));
    QApplication::processEvents();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(' ').toStdString();
}
