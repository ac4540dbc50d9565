// Enter on the program's questions keeps what the user made: a question that
// would discard or replace work answers No to Enter, and a question whether
// to save answers Yes. Each question is the real box, asked by the real
// command of the running program.

#include "AnimatorTestSupport.h"
#include "MainWindowTestSupport.h"

#include "app/AnimatorCommandIds.h"
#include "app/CScriptEditorDlg.h"
#include "app/CommandIds.h"
#include "editor/CColorPalette.h"
#include "editor/dialogs/CColorPaletteDlg.h"
#include "engine/halvern.h"
#include "laser/CGlobalSettingDlg.h"
#include "model/C3DObject.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>

namespace {

// A fixture that provokes each question through the running program's own commands and dialogs,
// answers it in the real message box, and then checks what became of the user's work.
class QuestionDefaults : public MainWindowTest {
protected:
    void TearDown() override
    {
        // Windows opened beside the main frame and the document's animator windows are closed
        // first, while the document still exists.
        closeWindowsBeside(frame());
        CAnimatorDlg::CloseWindowsOf(doc());
        // Delivering the pending deferred deletes here destroys the closed widgets before the base
        // teardown runs.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MainWindowTest::TearDown();
    }

    // Runs the command and presses Enter on every question it asks, in the
    // real box; returns the questions.
    QStringList enterOnQuestions(const std::function<void()>& command)
    {
        // An empty responder lets the real QMessageBox appear instead of a scripted answer.
        MessageBox::setResponder({});
        QStringList asked;
        QTimer enter;
        // Each 20 ms tick that finds a modal message box records its text and presses Return, so
        // the box's default button gives the answer while the command waits in the box's event
        // loop.
        QObject::connect(&enter, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                asked << box->text();
                QTest::keyClick(box, Qt::Key_Return);
            }
        });
        enter.start(20);
        command();
        enter.stop();
        // Afterwards, message texts are again recorded in messages and answered with answer,
        // without a box being shown.
        MessageBox::setResponder([this](const MessageRequest& r) {
            messages << r.text;
            return answer;
        });
        return asked;
    }

    // Chooses the command as its menu item, with the state the menu shows.
    void run(int id)
    {
        // Refreshing first updates the action's enabled and checked state, so trigger acts as the
        // menu item would at this moment.
        frame()->Router()->refresh();
        frame()->Router()->findAction(id)->trigger();
    }

    void open(const QString& path)
    {
        // chosen is the name that the file question returns.
        chosen = path;
        run(cmd::FileOpen);
    }
    void draw()
    {
        // An undo step is taken before one point is appended, so the layer then holds one more
        // point than the file.
        doc()->SaveUndo();
        doc()->CurrentLayer().AppendPoint(C3DPoint(0.6, 0.1, 0.5));
    }
};

using Entry = std::array<std::uint8_t, 9>;
// Reads slot index of palette 1 through both getters: three bytes from the RGB getter, then six
// from the other, so comparing whole entries catches a change in any of them.
Entry paletteEntry(int index)
{
    Entry e{};
    displaygetcolorbufferrgb(1, 0, std::uint8_t(index), &e[0], &e[1], &e[2]);
    displaygetcolorbuffer(1, 0, std::uint8_t(index), &e[3], &e[4], &e[5], &e[6], &e[7], &e[8]);
    return e;
}

TEST_F(QuestionDefaults, EnterKeepsTheUsersWork)
{
    start();
    // Each question pairs a piece of its expected text with a setup that asks it and returns a
    // check to run once Enter has answered.
    const struct {
        const char* question;                       // a part of its text
        std::function<std::function<bool()>()> ask; // asks; returns whether the work is kept
    } questions[] = {
        {"Clear palette?",
         [&]() -> std::function<bool()> {
             // Entry 3 and the stored palette path are both set, so clearing would visibly change
             // either one.
             displaysetcolorbufferrgb(1, 0, 3, 10, 20, 30);
             Profile::writeString("Settings", "Palette", "/shows/RGB_DPSS.pal");
             const Entry before = paletteEntry(3);
             auto* strip = frame()->findChild<CColorPalette*>();
             auto* editor = new CColorPaletteDlg(strip, 3);
             editor->menuAction(CColorPaletteDlg::ID_PALETTE_NEW)->trigger();
             return [before] {
                 // A nonzero entry 0 shows the palette was not emptied; the path check shows no
                 // other palette replaced it.
                 return paletteEntry(3) == before && paletteEntry(0) != Entry{} &&
                        Profile::getString("Settings", "Palette", {}) == "/shows/RGB_DPSS.pal";
             };
         }},
        {"Clear bitmap ?",
         [&]() -> std::function<bool()> {
             CTOLVANView* view = frame()->GetActiveView();
             // The view gets a bitmap so that BitmapNew has something to clear and asks first.
             view->m_pBitmap = std::make_unique<QImage>(4, 4, QImage::Format_RGB32);
             run(cmd::BitmapNew);
             return [view] { return view->m_pBitmap != nullptr; };
         }},
        {"Reset global setting?",
         [&]() -> std::function<bool()> {
             auto settings = std::make_shared<CGlobalSettingDlg>(1);
             settings->m_settings.moveX = 0.25;
             // UpdateData(false) puts the changed moveX into the shown controls before Reset is
             // clicked.
             settings->UpdateData(false);
             settings->show();
             const GlobalSettingRecord before = settings->m_settings;
             settings->control<QAbstractButton>(CGlobalSettingDlg::IdReset)->click();
             return [settings, before] { return settings->m_settings == before; };
         }},
        {"This will activate a static Beam",
         [&]() -> std::function<bool()> {
             run(cmd::MouseToLaser);
             // The work is kept when mouse-to-laser stayed off.
             return [this] { return !doc()->m_bMouseToLaser; };
         }},
        {"Clear all pictures in memory?",
         [&]() -> std::function<bool()> {
             // Frame 4 gets two points and is saved to a.cat; FileNew asks whether to clear, and
             // frameCount(4) == 2 afterwards shows nothing was cleared.
             putFrame(4, {{0.2, 0.2}, {0.8, 0.8}});
             EXPECT_TRUE(savecat(1, QFile::encodeName(data.file("a.cat")).constData()));
             auto* animator = new CAnimatorDlg(doc());
             animator->OnCmdMsg(animcmd::FileNew);
             return [] { return frameCount(4) == 2; };
         }},
        {"Clear clipboard?",
         [&]() -> std::function<bool()> {
             Profile::writeInt("clipboard", "top", 5);
             auto* animator = new CAnimatorDlg(doc());
             animator->OnCmdMsg(animcmd::ClearClipboard);
             return [] { return Profile::getInt("clipboard", "top", 0) == 5; };
         }},
        {"is open in Overlay 0.",
         [&]() -> std::function<bool()> {
             // Save As of overlay 1 onto the file that overlay 0 holds.
             const QString a = picture("held.pic", 3);
             open(a);
             // Overlay 0 holds a with 3 points; overlay 1 then gets one drawn point and is saved
             // as a, so a still having 3 points means nothing was overwritten.
             run(cmd::Overlay1);
             draw();
             chosen = a;
             run(cmd::FileSaveAs);
             return [a] { return pointsIn(a) == 3; };
         }},
        {"Save changes to this overlay?",
         [&]() -> std::function<bool()> {
             // Overlay 2 opens b and adds one point, so FileNew asks whether to save; answering
             // Yes writes 3 + 1 = 4 points to b.
             run(cmd::Overlay2);
             const QString b = picture("changed.pic", 3);
             open(b);
             draw();
             run(cmd::FileNew);
             return [b] { return pointsIn(b) == 4; };
         }},
        {"Save changes to the new script?",
         [&]() -> std::function<bool()> {
             auto* editor = new CScriptEditorDlg();
             auto* edit = editor->findChild<QPlainTextEdit*>();
             QTest::keyClicks(edit, "MsgBox 1");
             // Answering Yes saves the typed script under chosen, so a non-empty kept.scr shows it
             // was written.
             chosen = data.file("kept.scr");
             editor->OnFileNew();
             return [this] { return QFile(data.file("kept.scr")).size() > 0; };
         }},
    };
    for (const auto& q : questions) {
        SCOPED_TRACE(q.question);
        std::function<bool()> kept;
        // The setup runs inside enterOnQuestions, so any question asked during it is answered; the
        // returned check is kept and called afterwards.
        const QStringList asked = enterOnQuestions([&] { kept = q.ask(); });
        ASSERT_EQ(asked.size(), 1) << asked.join('|').toStdString();
        EXPECT_TRUE(asked[0].contains(QString::fromLatin1(q.question))) << asked[0].toStdString();
        EXPECT_TRUE(kept());
        // Closing this case's windows keeps them from being present during the next question.
        closeWindowsBeside(frame());
    }
}

} // namespace
