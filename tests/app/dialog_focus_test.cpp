// The dialogs and questions that the tool windows open, shown for real on an
// X display under a window manager: however such a dialog closes, the window
// that opened it is active again with the focus it had, so the keys typed
// then act there and never on the editor behind it. A field that gets its
// focus back keeps the cursor where the user left it.

#include "AnimatorTestSupport.h"

#include "app/CAnimatorDlg.h"
#include "app/CMainFrame.h"
#include "app/CTOLVANApp.h"
#include "app/CTOLVANDoc.h"
#include "app/CommandIds.h"
#include "editor/CTOLVANView.h"
#include "laser/CLaserDlg.h"
#include "laser/ScanningParameterDlg.h"
#include "model/C3DObject.h"
#include "platform/Profile.h"
#include "platform/widgets/DialogReturn.h"
#include "platform/widgets/ParamDialogRun.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// Last: Xlib's macros would hide names of the headers above.
#include "TypedAheadSupport.h"

namespace {

// How the user ends a dialog.
enum class Close { Escape, Enter, CloseBox, Cancel, No };

const char* nameOf(Close how)
{
    switch (how) {
    case Close::Escape: return "Escape";
    case Close::Enter: return "Enter";
    case Close::CloseBox: return "close box";
    case Close::Cancel: return "Cancel";
    case Close::No: return "No";
    }
    return "";
}

// The button of the dialog whose role the user chooses.
QAbstractButton* buttonOf(QDialog* dialog, Close how)
{
    if (auto* box = qobject_cast<QMessageBox*>(dialog))
        return box->button(how == Close::No ? QMessageBox::No : QMessageBox::Cancel);
    for (auto* buttons : dialog->findChildren<QDialogButtonBox*>())
        if (QAbstractButton* b = buttons->button(QDialogButtonBox::Cancel))
            return b;
    return nullptr;
}

class DialogFocus : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(windowManagerRunning());
        // The real boxes and file dialogs: it is their closing that counts.
        MessageBox::setResponder({});
        FileDialog::setResponder({});
        app = std::make_unique<CTOLVANApp>();
        ASSERT_TRUE(app->InitInstance({}));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(app->MainFrame()));
        app->MainFrame()->FillMenus();
        // Five active points: Delete in the main window would remove them.
        for (int i = 0; i < 5; ++i) {
            C3DPoint p(0.1 + 0.1 * i, 0.2, 0.5);
            p.Active = true;
            doc().CurrentLayer().AppendPoint(p);
        }
    }
    void TearDown() override
    {
        DialogReturn::setActivationRequest({});
        closeWindowsBeside(app->MainFrame());
        app.reset();
        AppTest::TearDown();
    }
    CTOLVANDoc& doc() { return *app->Document(); }

    // The window that a command opened, active.
    QWidget* openByCommand(int command)
    {
        const QWidgetList before = QApplication::topLevelWidgets();
        turnToWindow(app->MainFrame());
        doc().OnCmdMsg(command);
        QWidget* opened = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !before.contains(w) && w != app->MainFrame())
                opened = w;
        if (opened) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(opened));
            EXPECT_TRUE(turnToWindow(opened));
        }
        return opened;
    }

    // Runs `open`, which shows modal dialogs, and ends each as the user
    // would once it is up and has the keys. Returns what the dialogs showed
    // (a box's text, another dialog's title).
    // `rightAfter`, when given, runs at once after the first dialog's closing
    // key went down (Escape and Enter only), before the program sees
    // anything else; the key's release is then left to it.
    QStringList openAndClose(const std::function<void()>& open, Close how,
                             QWidget* opener = nullptr,
                             const std::function<void(Qt::Key, QDialog*)>& rightAfter = {})
    {
        QStringList seen;
        QPointer<QDialog> last;
        QElapsedTimer waited;
        waited.start();
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            if (dialog == last || QApplication::activeWindow() != dialog) {
                // One that never takes the keys, or stays open, would hang
                // the test.
                if (waited.elapsed() > 10000) {
                    ADD_FAILURE() << "a dialog did not close: "
                                  << dialog->windowTitle().toStdString();
                    dialog->reject();
                    waited.start();
                }
                return;
            }
            waited.start();
            if (!last && opener)
                focusAtOpen = opener->focusWidget();
            last = dialog;
            auto* box = qobject_cast<QMessageBox*>(dialog);
            seen << (box ? box->text() : dialog->windowTitle());
            QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget() : dialog;
            const auto closingKey = [&](Qt::Key key) {
                if (!rightAfter || seen.size() > 1) {
                    QTest::keyClick(keys, key);
                    return;
                }
                QTest::keyPress(keys, key);
                rightAfter(key, dialog);
            };
            switch (how) {
            case Close::Escape: closingKey(Qt::Key_Escape); break;
            case Close::Enter: closingKey(Qt::Key_Return); break;
            case Close::CloseBox:
                // What the window manager's close box asks of the window.
                dialog->windowHandle()->close();
                break;
            case Close::Cancel:
            case Close::No:
                if (QAbstractButton* b = buttonOf(dialog, how))
                    QTest::mouseClick(b, Qt::LeftButton);
                else
                    ADD_FAILURE() << "no such button";
                break;
            }
            // A dialog that stays open would hang the test.
            if (last && last->isVisible())
                last->reject();
        });
        poll.start();
        open();
        return seen;
    }

    // Keys typed where the keyboard now is, as the user would type them.
    static void typeKey(Qt::Key key)
    {
        QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget()
                                                    : QApplication::activeWindow();
        if (keys)
            QTest::keyClick(keys, key);
    }

    // Closes a tool window a case opened, leaving its test picture off (the
    // window would complain again as it opens). Closing reads the fields,
    // which may still hold the digit typed.
    void closeCaseWindow(QWidget* window)
    {
        if (auto* show = window->findChild<QAbstractButton*>("ShowTestpic");
            show && show->isChecked())
            show->click();
        openAndClose(
            [&] {
                if (window == g_pScanningParameterDlg)
                    CloseScanningParameterWindow();
                else
                    window->close();
            },
            Close::Escape);
        QTest::qWait(50);
    }

    std::unique_ptr<CTOLVANApp> app;
    // The control of the opener that had the focus when the first dialog
    // showed (a button that opens it takes the focus with the click).
    QPointer<QWidget> focusAtOpen;
};

QAction* actionNamed(QWidget* window, const QString& text)
{
    for (QMenu* menu : window->findChildren<QMenu*>())
        for (QAction* a : menu->actions())
            if (a->text() == text)
                return a;
    return nullptr;
}

QAbstractButton* buttonNamed(QWidget* window, const QString& text)
{
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->text() == text && b->isVisible())
            return b;
    return nullptr;
}

// A library frame and a clipboard that two questions of the animator would
// clear, and a catalogue saved, so that New asks only whether to clear it.
void prepareForQuestions()
{
    putFrame(0, {{0.2, 0.2}, {0.4, 0.4}, {0.6, 0.2}});
    ASSERT_TRUE(savecat(1, QFile::encodeName(g_strDataPath + "saved.cat").constData()));
    Profile::writeInt("clipboard", "top", 9);
}

// A dialog of a tool window and the ways the user ends it.
struct DialogCase {
    const char* what;
    int window;
    // Opens the dialog from the window.
    std::function<void(QWidget*)> open;
    std::vector<Close> closes;
};

// The dialogs and questions that the tool windows open.
std::vector<DialogCase> dialogCases()
{
    const auto menuItem = [](const char* text) {
        return [text](QWidget* w) {
            QAction* a = actionNamed(w, QString::fromUtf8(text));
            ASSERT_NE(a, nullptr) << text;
            a->trigger();
        };
    };
    const auto button = [](const char* text) {
        return [text](QWidget* w) {
            QAbstractButton* b = buttonNamed(w, QString::fromUtf8(text));
            ASSERT_NE(b, nullptr) << text;
            QTest::mouseClick(b, Qt::LeftButton);
        };
    };
    // A field given a value it refuses, and Enter to end the editing.
    const auto refusedValue = [](const char* name, const char* value) {
        return [name, value](QWidget* w) {
            QLineEdit* field = w->findChild<QLineEdit*>(QString::fromLatin1(name));
            if (!field)
                for (QLineEdit* e : w->findChildren<QLineEdit*>())
                    if (e->isVisible() && e->isEnabled() && !e->isReadOnly()) {
                        field = e;
                        break;
                    }
            ASSERT_NE(field, nullptr);
            field->setFocus(Qt::TabFocusReason);
            field->selectAll();
            QTest::keyClicks(field, QString::fromLatin1(value));
            QTest::keyClick(field, Qt::Key_Return);
        };
    };
    const std::vector<Close> escape = {Close::Escape};
    return {
        {"animator: Save as",
         cmd::ViewAnimator,
         menuItem("Save &as..."),
         {Close::Escape, Close::CloseBox, Close::Cancel}},
        {"animator: New",
         cmd::ViewAnimator,
         menuItem("&New"),
         {Close::Escape, Close::Enter, Close::No}},
        {"animator: Clear clipboard",
         cmd::ViewAnimator,
         menuItem("Clear clipboard"),
         {Close::Enter, Close::CloseBox, Close::No}},
        {"animator: Open", cmd::ViewAnimator, menuItem("&Open..."), escape},
        {"animator: Import ILDA", cmd::ViewAnimator, menuItem("&ILDA"), escape},
        {"animator: Import QRB", cmd::ViewAnimator, menuItem("&QRB"), escape},
        {"animator: Import KVT", cmd::ViewAnimator, menuItem("&KVT"), escape},
        {"animator: Load Pic", cmd::ViewAnimator, menuItem("Load Pic"), escape},
        {"animator: Save as Pic", cmd::ViewAnimator, menuItem("Save as  Pic.."), escape},
        {"animator: Save from..to as Pics", cmd::ViewAnimator, menuItem("Save from..to as Pics"),
         escape},
        {"animator: Export to Pic", cmd::ViewAnimator,
         menuItem("Export \"From\"..\"until\" to Pic"), escape},
        {"animator: Load Animation", cmd::ViewAnimator, menuItem("Load Animation \"From\" to ..."),
         escape},
        {"animator: Pendrix ANI", cmd::ViewAnimator, menuItem("Pendrix ANI"), escape},
        {"animator: Dravik ANI", cmd::ViewAnimator, menuItem("Dravik ANI"), escape},
        {"animator: Set Point Rep=0",
         cmd::ViewAnimator,
         menuItem("Set Point Rep=0"),
         {Close::Enter}},
        {"animator: a refused frame number",
         cmd::ViewAnimator,
         refusedValue("", "99999"),
         {Close::Escape, Close::Enter}},
        {"scanning parameters: test picture",
         cmd::EditScanningParameter,
         button("..."),
         {Close::Escape, Close::CloseBox, Close::Cancel}},
        {"scanning parameters: a missing test picture",
         cmd::EditScanningParameter,
         [](QWidget* w) {
             Profile::writeString("Setting", "TestPicture", g_strDataPath + "missing.pic");
             QAbstractButton* show = w->findChild<QAbstractButton*>("ShowTestpic");
             ASSERT_NE(show, nullptr);
             QTest::mouseClick(show, Qt::LeftButton, {}, QPoint(4, show->height() / 2));
         },
         {Close::Escape, Close::Enter}},
        {"point attributes: Color",
         cmd::EditPointAttributes,
         button("Color"),
         {Close::Escape, Close::CloseBox, Close::Cancel}},
        {"point attributes: a refused colour index",
         cmd::EditPointAttributes,
         refusedValue("ColorIndex", "99"),
         {Close::Escape, Close::Enter}},
    };
}

} // namespace

TEST_F(DialogFocus, ADialogOfAToolWindowGivesTheKeysBackToIt)
{
    const Picture drawn = pictureOf(doc());
    prepareForQuestions();
    const std::vector<DialogCase> cases = dialogCases();
    for (const DialogCase& c : cases) {
        for (Close how : c.closes) {
            SCOPED_TRACE(std::string(c.what) + ", closed by " + nameOf(how));
            QPointer<QWidget> window = openByCommand(c.window);
            ASSERT_NE(window, nullptr);
            focusAtOpen = nullptr;
            const QStringList shown = openAndClose([&] { c.open(window); }, how, window);
            EXPECT_FALSE(shown.isEmpty()) << "no dialog showed";
            SCOPED_TRACE(shown.join(" / ").toStdString());
            ASSERT_TRUE(window);
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return QApplication::activeWindow() == window && window->isActiveWindow(); },
                5000));
            EXPECT_TRUE(focusAtOpen);
            EXPECT_EQ(QApplication::focusWidget(), focusAtOpen.data());
            typeKey(Qt::Key_Delete);
            typeKey(Qt::Key_7);
            EXPECT_TRUE(pictureOf(doc()) == drawn) << "the editor took the keys";
            EXPECT_EQ(frameCount(0), 3) << "the library was cleared";
            EXPECT_EQ(Profile::getInt("clipboard", "top", 0), 9) << "the clipboard was cleared";
            closeCaseWindow(window);
        }
    }
}

TEST_F(DialogFocus, AFieldThatGetsItsFocusBackKeepsItsCursor)
{
    Profile::writeInt("Animator", "Frame", 12);
    QPointer<QWidget> window = openByCommand(cmd::ViewAnimator);
    ASSERT_NE(window, nullptr);
    auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(field, nullptr);
    ASSERT_EQ(field->text(), QStringLiteral("12"));
    field->setCursorPosition(1);
    const struct {
        const char* how;
        std::function<void()> away;
        const char* typed;
        const char* expected;
    } cases[] = {
        {"turning to the main window and back",
         [&] {
             ASSERT_TRUE(turnToWindow(app->MainFrame()));
             ASSERT_TRUE(turnToWindow(window));
         },
         "3", "132"},
        {"a question of the window",
         [&] {
             openAndClose(
                 [&] { actionNamed(window, QStringLiteral("Clear clipboard"))->trigger(); },
                 Close::Escape);
         },
         "4", "1342"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        c.away();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return QApplication::activeWindow() == window && field->hasFocus(); }, 5000));
        EXPECT_FALSE(field->hasSelectedText()) << field->selectedText().toStdString();
        typeKey(Qt::Key(Qt::Key_0 + (c.typed[0] - '0')));
        EXPECT_EQ(field->text(), QString::fromLatin1(c.expected));
    }
}

// Where the keys typed together with the one that closes a dialog arrive,
// depending on when the X server takes them: the main window, which the
// window manager activates first; the dialog's own window, when they came
// before the dialog went but are read after it; or the opener, as the window
// under the pointer while no window has the focus, before the window manager
// activates the main window.
enum class Arrival { MainWindow, GoneDialog, OpenerFirst };

// The keys typed with no pause after the one that closes a dialog are the
// tool window's wherever they arrive: it gets each of them, and the editor
// keeps its picture, its layer and its title. Their releases, and the
// closing key's, come there too. A key typed a moment later, where the X
// server then sends keys, acts in the tool window as well.
TEST_F(DialogFocus, AKeyTypedRightAfterADialogClosesReachesTheWindowItCameFrom)
{
    TypedAhead x;
    ASSERT_TRUE(x.open());
    prepareForQuestions();
    // A step that Ctrl+Z in the main window would undo.
    doc().SaveUndo();
    doc().CurrentLayer().AppendPoint(C3DPoint(0.7, 0.7, 0.5));
    app->MainFrame()->UpdateTitle();
    const struct {
        const char* what;
        Qt::Key key;
        KeySym sym;
        bool control;
    } keys[] = {
        {"Ctrl+Z", Qt::Key_Z, XK_z, true},
        {"Delete", Qt::Key_Delete, XK_Delete, false},
        {"7", Qt::Key_7, XK_7, false},
    };
    const struct {
        const char* what;
        Arrival where;
    } arrivals[] = {
        {"at the main window", Arrival::MainWindow},
        {"at the dialog that went", Arrival::GoneDialog},
        {"at the tool window before the main window", Arrival::OpenerFirst},
    };
    const std::vector<DialogCase> cases = dialogCases();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const DialogCase& c = cases[i];
        for (const auto& a : arrivals) {
            for (std::size_t j = 0; j < std::size(keys); ++j) {
                // Every key at the main window; at the others, one key a
                // case, each in turn.
                if (a.where != Arrival::MainWindow && j != (i + std::size_t(a.where)) % 3)
                    continue;
                const auto& k = keys[j];
                SCOPED_TRACE(std::string(c.what) + ", then " + k.what + " " + a.what);
                QPointer<QWidget> window = openByCommand(c.window);
                ASSERT_NE(window, nullptr);
                QWidget* main = app->MainFrame();
                const Picture drawn = pictureOf(doc());
                const QString title = main->windowTitle();
                const bool modified = main->isWindowModified();
                KeysReaching reaching(window);
                // The window manager, busy with the dialog that went, answers
                // no request until it has turned to the main window.
                bool turned = a.where == Arrival::MainWindow;
                DialogReturn::setActivationRequest([&](QWidget& w) {
                    if (turned)
                        w.activateWindow();
                });
                const auto typed = [&](Window to, Qt::Key closingKey) {
                    x.key(to, closingKey == Qt::Key_Escape ? XK_Escape : XK_Return, 0, false);
                    const unsigned int state = k.control ? ControlMask : 0;
                    if (k.control)
                        x.key(to, XK_Control_L, 0, true);
                    x.key(to, k.sym, state, true);
                    x.key(to, k.sym, state, false);
                    if (k.control)
                        x.key(to, XK_Control_L, state, false);
                    x.flush();
                };
                const std::vector<Close> closes = c.closes;
                const Close how =
                    std::find(closes.begin(), closes.end(), Close::Escape) != closes.end()
                        ? Close::Escape
                        : Close::Enter;
                const Qt::Key closing = how == Close::Escape ? Qt::Key_Escape : Qt::Key_Return;
                // The closing key went down at the dialog; where the rest
                // arrives, and when.
                AsFirstDialogGoes going([&](Window dialog) {
                    if (a.where == Arrival::MainWindow)
                        return;
                    typed(a.where == Arrival::GoneDialog ? dialog : Window(window->winId()),
                          closing);
                    x.focus(*main);
                    x.flush();
                    turned = true;
                });
                const auto typeAhead = [&](Qt::Key, QDialog*) {
                    if (a.where == Arrival::MainWindow) {
                        x.focus(*main);
                        typed(Window(main->winId()), closing);
                    }
                };
                EXPECT_FALSE(
                    openAndClose([&] { c.open(window); }, how, window, typeAhead).isEmpty())
                    << "no dialog showed";
                going.run(); // a dialog that stays: its window is still there
                ASSERT_TRUE(window);
                // A refused number is refused again whenever its window loses
                // the keys (the played window manager may turn to the main
                // window after the program's own request): that box is closed.
                QTimer refusedAgain;
                refusedAgain.setInterval(50);
                QObject::connect(&refusedAgain, &QTimer::timeout, [] {
                    if (QWidget* modal = QApplication::activeModalWidget())
                        modal->close();
                });
                refusedAgain.start();
                EXPECT_TRUE(QTest::qWaitFor(
                    [&] { return reaching.got(k.key) && QApplication::activeWindow() == window; },
                    5000))
                    << "the window did not get the key";
                // A moment later the user types on, where the keys go then
                // (the window manager turned to the main window late).
                if (a.where != Arrival::MainWindow) {
                    QTest::qWait(100);
                    x.key(x.focused(), XK_Delete, 0, true);
                    x.key(x.focused(), XK_Delete, 0, false);
                    x.flush();
                    QTest::qWait(100);
                }
                refusedAgain.stop();
                EXPECT_TRUE(pictureOf(doc()) == drawn) << "the editor took the key";
                EXPECT_EQ(main->windowTitle(), title);
                EXPECT_EQ(main->isWindowModified(), modified);
                EXPECT_EQ(frameCount(0), 3) << "the library was cleared";
                EXPECT_EQ(Profile::getInt("clipboard", "top", 0), 9) << "the clipboard was cleared";
                DialogReturn::setActivationRequest({});
                closeCaseWindow(window);
            }
        }
    }
}

// A click on the main window right after a tool window's dialog closed is the
// user's turn to it, though the window manager activated the main window
// just before the press reached it: the click does its work there (the point
// tool puts a point), and the main window keeps the keys.
TEST_F(DialogFocus, AClickRightAfterADialogClosesGoesWhereItWasMade)
{
    TypedAhead x;
    ASSERT_TRUE(x.open());
    doc().OnCmdMsg(cmd::ToolPoint);
    QWidget* main = app->MainFrame();
    CTOLVANView* view = app->MainFrame()->Panes()[0];
    ASSERT_NE(view, nullptr);
    for (const DialogCase& c : dialogCases()) {
        if (c.what != std::string("animator: Save as") &&
            c.what != std::string("point attributes: Color"))
            continue;
        SCOPED_TRACE(c.what);
        QPointer<QWidget> window = openByCommand(c.window);
        ASSERT_NE(window, nullptr);
        const int before = doc().CurrentLayer().GetPointCount();
        const QPoint at = view->viewport()->rect().center();
        EXPECT_FALSE(openAndClose([&] { c.open(window); }, Close::Escape, window,
                                  [&](Qt::Key, QDialog*) {
                                      // What the window manager does with a
                                      // click on a window that is not active.
                                      x.focus(*main);
                                      x.key(*main, XK_Escape, 0, false);
                                      x.button(*view->viewport(), at, true);
                                      x.button(*view->viewport(), at, false);
                                      x.flush();
                                  })
                         .isEmpty())
            << "no dialog showed";
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return doc().CurrentLayer().GetPointCount() == before + 2; }, 5000))
            << "the click put no point";
        // The window manager answers the requests made before the press late
        // on a busy machine: what counts is where the keys end up.
        QTest::qWait(1000);
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == main; }, 3000))
            << "the tool window took the keys back";
        EXPECT_FALSE(QTest::qWaitFor([&] { return QApplication::activeWindow() != main; }, 500));
        KeysReaching reaching(main);
        x.key(x.focused(), XK_Shift_L, 0, true);
        x.key(x.focused(), XK_Shift_L, 0, false);
        x.flush();
        EXPECT_TRUE(QTest::qWaitFor([&] { return reaching.got(Qt::Key_Shift); }, 2000))
            << "the main window did not get the key";
        ASSERT_TRUE(window);
        closeCaseWindow(window);
    }
}

// The window manager may give the keys to another tool window when a
// dialog goes, one that does not own the dialog's opener, and answer the
// program's requests for the opener with that window too while it is busy
// with the dialog: keys typed there then are the opener's all the same and
// bring it back.
TEST_F(DialogFocus, KeysThatReachAnotherToolWindowBringTheOpenerBack)
{
    TypedAhead x;
    ASSERT_TRUE(x.open());
    QPointer<QWidget> other = openByCommand(cmd::EditPointAttributes);
    ASSERT_NE(other, nullptr);
    QPointer<QWidget> window = openByCommand(cmd::ViewAnimator);
    ASSERT_NE(window, nullptr);
    const Picture drawn = pictureOf(doc());
    KeysReaching reaching(window);
    bool typed = false;
    DialogReturn::setActivationRequest([&](QWidget& w) {
        if (typed)
            w.activateWindow();
        else if (other)
            other->activateWindow();
    });
    openAndClose([&] { actionNamed(window, QStringLiteral("Clear clipboard"))->trigger(); },
                 Close::Escape, window,
                 [&](Qt::Key, QDialog*) {
                     x.focus(*other);
                     x.key(*other, XK_Escape, 0, false);
                     x.flush();
                 });
    ASSERT_TRUE(other);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == other; }, 1000));
    QTest::qWait(100);
    ASSERT_EQ(QApplication::activeWindow(), other.data());
    typed = true;
    x.key(*other, XK_7, 0, true);
    x.key(*other, XK_7, 0, false);
    x.flush();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return QApplication::activeWindow() == window && reaching.got(Qt::Key_7); }, 5000))
        << "the keys stayed with the other window";
    EXPECT_TRUE(pictureOf(doc()) == drawn) << "the editor took the key";
}

// The user who typed in the tool window after its question closed and then
// turns to the main window has the main window: the return is over.
TEST_F(DialogFocus, AKeyTypedInTheToolWindowEndsTheReturn)
{
    TypedAhead x;
    ASSERT_TRUE(x.open());
    QPointer<QWidget> window = openByCommand(cmd::ViewAnimator);
    ASSERT_NE(window, nullptr);
    openAndClose([&] { actionNamed(window, QStringLiteral("Clear clipboard"))->trigger(); },
                 Close::Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window; }, 5000));
    typeKey(Qt::Key_End);
    QWidget* main = app->MainFrame();
    // The user turns by the window manager's keys (again, should the
    // window manager on a loaded machine take the first for its own), at the
    // pace of a user rather than at every look.
    QElapsedTimer sinceTurn;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (QApplication::activeWindow() == main)
                return true;
            if (!sinceTurn.isValid() || sinceTurn.elapsed() >= 250) {
                x.turnTo(*main);
                sinceTurn.start();
            }
            return false;
        },
        5000));
    KeysReaching reaching(window);
    typeKey(Qt::Key_Shift);
    EXPECT_FALSE(QTest::qWaitFor([&] { return QApplication::activeWindow() != main; }, 1000))
        << "the keys were taken back";
    EXPECT_FALSE(reaching.got(Qt::Key_Shift)) << "the tool window got the key";
}

// A window manager busy with the dialog that went loses the requests to
// activate the opener (and gives the keys to the main window): the request is
// made again, and the key typed meanwhile reaches the opener once it is
// active.
TEST_F(DialogFocus, TheOpenerIsActivatedAgainWhenTheRequestIsLost)
{
    TypedAhead x;
    ASSERT_TRUE(x.open());
    QElapsedTimer sinceFirst;
    DialogReturn::setActivationRequest([&](QWidget& w) {
        if (!sinceFirst.isValid())
            sinceFirst.start();
        if (sinceFirst.elapsed() >= 150)
            w.activateWindow();
    });
    QPointer<QWidget> window = openByCommand(cmd::ViewAnimator);
    ASSERT_NE(window, nullptr);
    QWidget* main = app->MainFrame();
    KeysReaching reaching(window);
    const Picture drawn = pictureOf(doc());
    openAndClose([&] { actionNamed(window, QStringLiteral("Clear clipboard"))->trigger(); },
                 Close::Escape, window,
                 [&](Qt::Key, QDialog*) {
                     x.focus(*main);
                     x.key(*main, XK_Escape, 0, false);
                     x.key(*main, XK_Delete, 0, true);
                     x.key(*main, XK_Delete, 0, false);
                     x.flush();
                 });
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return QApplication::activeWindow() == window && reaching.got(Qt::Key_Delete); },
        5000))
        << "the opener is not active again";
    EXPECT_TRUE(sinceFirst.isValid() && sinceFirst.elapsed() >= 150);
    EXPECT_TRUE(pictureOf(doc()) == drawn) << "the editor took the key";
}
