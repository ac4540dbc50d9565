// The script editor window: its menu, SCR files, and runs that drive a real
// hidden instance of the program through the document object `Pic`.

#include "ScriptTestSupport.h"

#include "app/CScriptEditorDlg.h"
#include "app/CTOLVANDoc.h"
#include "app/CommandIds.h"
#include "app/ScriptHost.h"
#include "model/C3DObject.h"
#include "vbscript/Value.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#include <time.h>

namespace {

class ScriptEditorTest : public HiddenInstanceTest {
protected:
    void SetUp() override
    {
        HiddenInstanceTest::SetUp();
        editor = new CScriptEditorDlg();
    }
    void TearDown() override
    {
        delete editor.data();
        HiddenInstanceTest::TearDown();
    }
    void runScript(const QString& text)
    {
        editor->edit()->setPlainText(text);
        editor->OnRun();
    }

    QPointer<CScriptEditorDlg> editor;
};

TEST_F(ScriptEditorTest, WindowAndMenu)
{
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->windowTitle(), "ScriptEditor");
    EXPECT_EQ(editor->parent(), nullptr);
    const QList<QAction*> bar = editor->menuBar()->actions();
    ASSERT_EQ(bar.size(), 2);
    EXPECT_EQ(bar[0]->text(), "&File");
    EXPECT_EQ(bar[1]->text(), "&Run");
    QStringList items;
    for (QAction* a : bar[0]->menu()->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(items, QStringList({"&New", "&Open...", "&Save", "-", "E&xit"}));

    editor->edit()->setPlainText("x");
    bar[0]->menu()->actions()[0]->trigger(); // New
    EXPECT_TRUE(editor->edit()->toPlainText().isEmpty());
    bar[0]->menu()->actions()[4]->trigger(); // Exit closes the window, which then deletes itself
    EXPECT_FALSE(editor->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(editor.isNull());
}

TEST_F(ScriptEditorTest, ScriptCommandOpensAnotherEditorEachTime)
{
    auto doc = std::make_unique<CTOLVANDoc>();
    EXPECT_TRUE(doc->OnCmdMsg(cmd::EditScript));
    EXPECT_TRUE(doc->OnCmdMsg(cmd::EditScript));
    QList<CScriptEditorDlg*> opened;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* e = dynamic_cast<CScriptEditorDlg*>(w); e && e != editor)
            opened << e;
    EXPECT_EQ(opened.size(), 2);
    qDeleteAll(opened);
}

TEST_F(ScriptEditorTest, ScrFilesRoundTripInWindows1252WithTheTrailingZero)
{
    const QString text = QStringLiteral("' Café\nPic.N = 3\n");
    chosen = data.file("a.scr");
    editor->edit()->setPlainText(text);
    editor->OnSave();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].mode, FileDialogRequest::Save);
    EXPECT_TRUE(dialogs[0].overwritePrompt);
    EXPECT_EQ(dialogs[0].filter, "Script files (*.scr)|*.scr|All files (*.*)|*.*||");
    QFile f(chosen);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("' Caf\xE9\r\nPic.N = 3\r\n", 19) + QByteArray(1, '\0'));
    f.close();

    editor->OnFileNew();
    editor->OnOpen();
    EXPECT_EQ(dialogs[1].mode, FileDialogRequest::Open);
    EXPECT_EQ(dialogs[1].folder, g_strDataPath + "scr");
    EXPECT_EQ(editor->edit()->toPlainText(), text);
    EXPECT_EQ(editor->m_strScript, QStringLiteral("' Café\r\nPic.N = 3\r\n"));

    // The text ends at a zero byte.
    EXPECT_EQ(CScriptEditorDlg::FromScrFile(QByteArray("ab\0cd", 5)), "ab");
    EXPECT_EQ(CScriptEditorDlg::FromScrFile("no zero"), "no zero");
}

TEST_F(ScriptEditorTest, FileErrorsLeaveTheText)
{
    editor->edit()->setPlainText("keep");
    chosen = data.file("missing.scr");
    editor->OnOpen();
    EXPECT_EQ(editor->edit()->toPlainText(), "keep");
    ASSERT_EQ(boxes.size(), 1u);
    chosen = "/nonexistent-dir/a.scr";
    editor->OnSave();
    EXPECT_EQ(boxes.size(), 2u);
    chosen.clear(); // cancelled dialogs do nothing
    editor->OnOpen();
    editor->OnSave();
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_EQ(editor->edit()->toPlainText(), "keep");
}

TEST_F(ScriptEditorTest, AFileTooLargeForAScriptIsRefusedAtOnce)
{
    // 15 MB of script lines would keep the editor busy laying them out.
    chosen = data.file("huge.scr");
    {
        QFile f(chosen);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray line = "Pic.X(1) = Pic.X(1) + 0.001 ' one more step\r\n";
        QByteArray chunk;
        while (chunk.size() < 1024 * 1024)
            chunk += line;
        for (int i = 0; i < 15; ++i)
            f.write(chunk);
    }
    editor->edit()->setPlainText("keep");
    editor->OnOpen();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.contains("too large for a script")) << boxes[0].text.toStdString();
    EXPECT_EQ(editor->edit()->toPlainText(), "keep");
}

TEST_F(ScriptEditorTest, AChangedTextIsNotClosedWithoutAQuestion)
{
    MessageAnswer reply = MessageAnswer::Cancel;
    MessageBox::setResponder([&](const MessageRequest& r) {
        boxes.push_back(r);
        return reply;
    });
    QTest::keyClicks(editor->edit(), "Pic.N = 2");
    QTest::keyClick(editor->edit(), Qt::Key_Escape);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Save changes to the new script?");
    EXPECT_EQ(boxes[0].buttons, MessageRequest::YesNoCancel);
    EXPECT_TRUE(editor->isVisible());
    editor->close(); // the close box
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(editor->isVisible());

    // Yes on a new text saves it through the save dialog, then the window goes.
    reply = MessageAnswer::Yes;
    chosen = data.file("s.scr");
    QTest::keyClick(editor->edit(), Qt::Key_Escape);
    EXPECT_EQ(dialogs.size(), 1u);
    EXPECT_FALSE(editor->isVisible());
    // The windows delete themselves once closed: held by guarded pointers.
    QPointer<CScriptEditorDlg> reread;
    auto reopen = [&] {
        delete reread.data();
        reread = new CScriptEditorDlg();
        reread->OnOpen();
    };
    reopen();
    EXPECT_EQ(reread->edit()->toPlainText(), "Pic.N = 2");

    // A text with a file is saved to it without a dialog; No lets it go.
    QTest::keyClicks(reread->edit(), "'");
    reread->close();
    EXPECT_EQ(boxes.back().text, "Save changes to " + chosen + "?");
    EXPECT_EQ(dialogs.size(), 2u); // only the open dialog
    EXPECT_FALSE(reread->isVisible());
    reopen();
    EXPECT_EQ(reread->edit()->toPlainText(), "'Pic.N = 2");
    QTest::keyClicks(reread->edit(), "x");
    reply = MessageAnswer::No;
    reread->close();
    EXPECT_FALSE(reread->isVisible());
    // Opened and not changed: no question.
    const std::size_t asked = boxes.size();
    reopen();
    reread->close();
    EXPECT_EQ(boxes.size(), asked);
    delete reread.data();
}

TEST_F(ScriptEditorTest, NewAndOpenAskBeforeTheyReplaceAChangedText)
{
    MessageAnswer reply = MessageAnswer::Cancel;
    MessageBox::setResponder([&](const MessageRequest& r) {
        boxes.push_back(r);
        return reply;
    });
    chosen = data.file("other.scr");
    {
        QFile f(chosen);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(CScriptEditorDlg::ToScrFile("Pic.N = 9"));
    }
    QMenu* file = editor->menuBar()->actions()[0]->menu();
    QAction* newText = file->actions()[0];
    QAction* open = file->actions()[1];
    QTest::keyClicks(editor->edit(), "Pic.N = 2");

    // Cancel keeps the text, for New and for Open alike.
    for (QAction* command : {newText, open}) {
        boxes.clear();
        command->trigger();
        ASSERT_EQ(boxes.size(), 1u) << command->text().toStdString();
        EXPECT_EQ(boxes[0].text, "Save changes to the new script?");
        EXPECT_EQ(editor->edit()->toPlainText(), "Pic.N = 2");
    }

    // A file that cannot be read asks nothing and leaves the text.
    boxes.clear();
    chosen = data.file("missing.scr");
    open->trigger();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, MessageRequest::Error);
    EXPECT_EQ(editor->edit()->toPlainText(), "Pic.N = 2");

    // No lets the text go.
    reply = MessageAnswer::No;
    chosen = data.file("other.scr");
    open->trigger();
    EXPECT_EQ(editor->edit()->toPlainText(), "Pic.N = 9");
    EXPECT_EQ(editor->PathName(), chosen);
    // Opened and unchanged: New asks nothing.
    boxes.clear();
    newText->trigger();
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(editor->edit()->toPlainText().isEmpty());
}

TEST_F(ScriptEditorTest, RunWritesAPictureThroughTheHiddenInstance)
{
    auto doc = std::make_unique<CTOLVANDoc>();
    const QString path = data.file("out.pic");
    runScript(QStringLiteral("Dim i\n"
                             "Pic.N = 3\n"
                             "For i = 1 To Pic.N\n"
                             "  Pic.X(i) = i / 4\n"
                             "  Pic.Color(i) = 100\n"
                             "Next\n"
                             "Pic.R(\"2\") = \"300.9\"\n"
                             "Pic.Blank(1) = True\n"
                             "Pic.SaveToFile \"%1\"")
                  .arg(path));
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].text.toStdString());
    auto pic = std::make_unique<C3DObject>();
    pic->LoadFile(path);
    ASSERT_EQ(pic->GetPointCount(), 3);
    EXPECT_NEAR(pic->GetX(2), 0.5, 1e-4);
    EXPECT_EQ(pic->GetColor(3), 63);
    EXPECT_EQ(pic->GetR(2), 44); // numeric text is taken as a number
    EXPECT_TRUE(pic->IsBlank(1));
    EXPECT_FALSE(pic->IsBlank(2));
    EXPECT_EQ(doc->CurrentLayer().GetPointCount(), 0); // the editing instance is untouched
}

TEST_F(ScriptEditorTest, ErrorsAreShownWithTheEnginesLineNumber)
{
    runScript(QString()); // an empty text runs the wrapping lines only
    EXPECT_TRUE(boxes.empty());

    runScript("x = (1 +");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "ScriptError");
    EXPECT_EQ(boxes[0].icon, MessageRequest::Warning);
    EXPECT_TRUE(boxes[0].text.startsWith("LineNumber: 1\nCharPosition: 8\nDecription: "))
        << boxes[0].text.toStdString();

    // An error of the automation object stops the script at its line.
    runScript("MsgBox \"before\"\nPic.LoadFromFile \"/nonexistent-dir/x.pic\"\nMsgBox \"after\"");
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[1].text, "before");
    EXPECT_TRUE(boxes[2].text.startsWith("LineNumber: 2\n")) << boxes[2].text.toStdString();

    const QString longText =
        CScriptSite::ErrorText(vbs::ScriptError(440, std::string(1000, 'x'), 3, 0));
    EXPECT_EQ(longText.size(), CScriptSite::kMaxErrorText);
}

TEST_F(ScriptEditorTest, LinesAreTheScriptsOwnAndOptionExplicitMayComeFirst)
{
    runScript("Option Explicit\nDim n\nn = Pic.N + 2\nMsgBox n\nm = 1");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "2");
    EXPECT_TRUE(boxes[1].text.startsWith(
        "LineNumber: 5\nCharPosition: 0\nDecription: Variable is undefined: 'm'"))
        << boxes[1].text.toStdString();
    EXPECT_EQ(CScriptSite::OpenDocuments(), 0); // Pic went with the script
}

TEST_F(ScriptEditorTest, TheCursorsLineAndColumnAreShown)
{
    editor->edit()->setPlainText("Dim a\nMsgBox a");
    QTextCursor c = editor->edit()->textCursor();
    c.setPosition(10); // "Ms|gBox" on the second line
    editor->edit()->setTextCursor(c);
    EXPECT_EQ(editor->positionLabel()->text(), "Ln 2, Col 5");
    QTest::keyClick(editor->edit(), Qt::Key_Home);
    EXPECT_EQ(editor->positionLabel()->text(), "Ln 2, Col 1");
}

TEST_F(ScriptEditorTest, AnEndlessScriptIsStoppedFromItsWindow)
{
    // Never wait for ever, whatever happens.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, editor, [this] { editor->OnStop(); });

    editor->edit()->setPlainText("Dim x\nDo\n x = x + 1\nLoop");
    QString commandWhileRunning;
    int documentsWhileRunning = -1;
    QString typed;
    QTimer::singleShot(300, editor, [&] {
        // The windows keep working while the script runs.
        commandWhileRunning = editor->runAction()->text();
        documentsWhileRunning = CScriptSite::OpenDocuments();
        QTest::keyClicks(editor->edit(), "'");
        typed = editor->edit()->toPlainText();
        QTest::keyClick(editor->edit(), Qt::Key_Escape);
    });
    guard.start(20000);
    editor->runAction()->trigger(); // returns when the script has ended
    EXPECT_TRUE(guard.isActive()) << "not stopped by Escape";
    EXPECT_EQ(commandWhileRunning, "&Stop");
    EXPECT_EQ(documentsWhileRunning, 1);
    EXPECT_TRUE(typed.startsWith("'"));
    EXPECT_EQ(editor->runAction()->text(), "&Run");
    EXPECT_EQ(CScriptSite::OpenDocuments(), 0); // the document object is released
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.startsWith("The script was stopped at line "))
        << boxes[0].text.toStdString();
    EXPECT_TRUE(editor->isVisible()); // Escape stopped the script, not the window

    // The box names the line that was running, not the loop's first.
    EXPECT_EQ(boxes[0].text, "The script was stopped at line 3.");

    // A match that would run for hours stops with the script.
    editor->edit()->setPlainText("Set re = New RegExp\nre.Pattern = \"^(a+)+$\"\n"
                                 "x = re.Test(String(40, \"a\") & \"b\")");
    QTimer::singleShot(300, editor, [this] { QTest::keyClick(editor->edit(), Qt::Key_Escape); });
    guard.start(20000);
    editor->runAction()->trigger();
    EXPECT_TRUE(guard.isActive()) << "the match was not stopped by Escape";
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, "The script was stopped at line 3.");
    boxes.clear();

    // The Stop command stops it as well.
    editor->edit()->setPlainText("While True\nWend");
    QTimer::singleShot(200, editor, [this] { editor->runAction()->trigger(); });
    guard.start(20000);
    editor->runAction()->trigger();
    EXPECT_TRUE(guard.isActive()) << "not stopped by the Stop command";
    EXPECT_EQ(boxes.size(), 1u);

    // Closing the window stops the script; the window goes once it ended
    // (the text is taken as saved: a changed one would be asked about).
    editor->edit()->document()->setModified(false);
    QTimer::singleShot(200, editor, [this] { editor->close(); });
    guard.start(20000);
    editor->runAction()->trigger();
    EXPECT_TRUE(guard.isActive()) << "not stopped by closing";
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(CScriptSite::OpenDocuments(), 0);
}

TEST_F(ScriptEditorTest, EscapeStopsALongBuiltIn)
{
    // Escape comes once the script is inside its loop of Replace calls on a
    // long text: few statements, each a long built-in.
    MessageBox::setResponder([this](const MessageRequest& r) {
        boxes.push_back(r);
        if (r.text == "go")
            QTimer::singleShot(0, editor,
                               [this] { QTest::keyClick(editor->edit(), Qt::Key_Escape); });
        return MessageAnswer::Ok;
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, editor, [this] { editor->OnStop(); });
    editor->edit()->setPlainText("s = String(4000000, \"a\")\n"
                                 "MsgBox \"go\"\n"
                                 "For i = 1 To 3\n"
                                 " r = Replace(s, \"a\", \"bc\")\n"
                                 "Next\n"
                                 "MsgBox \"done\"");
    guard.start(60000);
    editor->runAction()->trigger();
    EXPECT_TRUE(guard.isActive()) << "not stopped by Escape";
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text.toStdString(), "The script was stopped at line 4.");
    EXPECT_TRUE(editor->isVisible());
}

TEST_F(ScriptEditorTest, EscapeEndsALoopOfLargeArraysWithinASecond)
{
    // Each turn makes an array of four million items in one statement; the
    // stop's box comes within a second of the program's CPU after Escape.
    auto cpuSeconds = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    };
    double escapedAt = -1;
    double boxAt = -1;
    MessageBox::setResponder([&](const MessageRequest& r) {
        boxes.push_back(r);
        if (r.text == "go")
            QTimer::singleShot(300, editor, [&] {
                escapedAt = cpuSeconds();
                QTest::keyClick(editor->edit(), Qt::Key_Escape);
            });
        else if (boxAt < 0)
            boxAt = cpuSeconds();
        return MessageAnswer::Ok;
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, editor, [this] { editor->OnStop(); });
    editor->edit()->setPlainText("MsgBox \"go\"\nDo\n ReDim c(4000000)\nLoop");
    guard.start(60000);
    editor->runAction()->trigger();
    EXPECT_TRUE(guard.isActive()) << "not stopped by Escape";
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text.toStdString(), "The script was stopped at line 3.");
    ASSERT_GE(escapedAt, 0);
    EXPECT_LT(boxAt - escapedAt, 1.0);
}

TEST_F(ScriptEditorTest, AStopIsNeverLostInAShortScript)
{
    // Escape while the script's box is open, or once it is inside a short
    // loop of long text comparisons: far fewer statements than lie between
    // two looks at the windows.
    bool later = false;
    MessageBox::setResponder([&](const MessageRequest& r) {
        boxes.push_back(r);
        if (r.text == "go" && !later)
            QTest::keyClick(editor->edit(), Qt::Key_Escape);
        if (r.text == "go" && later)
            QTimer::singleShot(0, editor,
                               [this] { QTest::keyClick(editor->edit(), Qt::Key_Escape); });
        return MessageAnswer::Ok;
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, editor, [this] { editor->OnStop(); });
    guard.start(60000);
    runScript("MsgBox \"go\"\nMsgBox \"finished\"");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text.toStdString(), "The script was stopped at line 1.");

    boxes.clear();
    later = true;
    runScript("s = String(4000000, \"a\")\n"
              "t = String(4000000, \"a\")\n"
              "MsgBox \"go\"\n"
              "For i = 1 To 20\n"
              " x = StrComp(s, t, vbTextCompare)\n"
              "Next\n"
              "MsgBox \"finished\"");
    EXPECT_TRUE(guard.isActive()) << "not stopped by Escape";
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text.toStdString(), "The script was stopped at line 5.");
    EXPECT_TRUE(editor->isVisible());
}

} // namespace
