// The end of a run as the user brings it about with File > Exit: the whole
// program in its own event loop, with its other windows open. The preview
// window draws with OpenGL, so these tests run on a display.

#include "AppTestSupport.h"

#include "app/CAnimatorDlg.h"
#include "app/CMainFrame.h"
#include "app/CScriptEditorDlg.h"
#include "app/CTOLVANApp.h"
#include "app/CTOLVANDoc.h"
#include "app/CommandIds.h"
#include "engine/halvern.h"
#include "laser/CLaserDlg.h"
#include "laser/ScanningParameterDlg.h"
#include "model/C3DObject.h"
#include "platform/CommandRouter.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

class Exit : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        start();
    }
    void TearDown() override
    {
        app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppTest::TearDown();
    }
    void start()
    {
        app = std::make_unique<CTOLVANApp>();
        ASSERT_TRUE(app->InitInstance({}));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(app->MainFrame()));
        app->MainFrame()->FillMenus();
    }
    void run(int id) { app->MainFrame()->Router()->findAction(id)->trigger(); }
    // Chooses File > Exit in the running program; true when its event loop
    // ended (in time).
    bool exitProgram()
    {
        QTimer::singleShot(0, app->MainFrame(), [this] { run(cmd::AppExit); });
        QTimer stuck;
        stuck.setSingleShot(true);
        QObject::connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        stuck.start(5000);
        return QApplication::exec() == 0;
    }
    static std::vector<CScriptEditorDlg*> scriptEditors()
    {
        return visibleWindows<CScriptEditorDlg>();
    }

    std::unique_ptr<CTOLVANApp> app;
};

TEST_F(Exit, ThePreviewKeepsItsStartModeAndOpensAgainAtTheNextStart)
{
    run(cmd::ViewPreviewWindow);
    ASSERT_NE(g_pLaserDlg, nullptr);
    ASSERT_EQ(Profile::getInt("LaserPreview", "Mode", -1), 1);
    ASSERT_TRUE(exitProgram());
    EXPECT_EQ(Profile::getInt("LaserPreview", "Mode", -1), 1);

    app.reset();
    start();
    ASSERT_TRUE(QTest::qWaitFor([] { return g_pLaserDlg != nullptr; }, 5000));
    // Only the user's own closing of the window keeps it closed.
    g_pLaserDlg->close();
    EXPECT_EQ(Profile::getInt("LaserPreview", "Mode", -1), 0);
}

TEST_F(Exit, TheScanningParameterWindowStoresWhatTheUserTyped)
{
    run(cmd::EditScanningParameter);
    CScanningParameterDlg* dlg = g_pScanningParameterDlg;
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg));
    QLineEdit* rate = dlg->findChild<QLineEdit*>("Scanspeed");
    ASSERT_NE(rate, nullptr);
    dlg->activateWindow();
    rate->setFocus();
    rate->selectAll();
    QTest::keyClicks(rate, "40"); // typed, the field not left
    ASSERT_TRUE(exitProgram());
    EXPECT_EQ(g_pScanningParameterDlg, nullptr);
    EXPECT_EQ(Profile::getInt("ScanningParameter", "PointRate", -1), 40);
}

TEST_F(Exit, OpenScriptEditorsAndOtherWindowsDoNotKeepTheProgramRunning)
{
    app->Document()->CurrentLayer().AppendPoint(C3DPoint(0.5, 0.5, 0.5));
    app->Document()->SetModifiedFlag();
    run(cmd::EditScript);
    run(cmd::EditScript);
    run(cmd::ViewAnimator);
    ASSERT_EQ(scriptEditors().size(), 2u);

    // Cancel in the save prompt keeps everything open.
    answer = MessageAnswer::Cancel;
    run(cmd::AppExit);
    EXPECT_EQ(messages.size(), 1);
    EXPECT_TRUE(app->MainFrame()->isVisible());
    EXPECT_EQ(scriptEditors().size(), 2u);

    answer = MessageAnswer::No;
    ASSERT_TRUE(exitProgram());
    EXPECT_EQ(messages.size(), 2);
    EXPECT_TRUE(scriptEditors().empty());
    // What the run leaves in the profile is written as the program ends.
    app.reset();
    EXPECT_NE(Profile::getString("TextTool", "bTTF", "none"), "none");
}

TEST_F(Exit, ExitAsksAboutOtherLayersTheLibraryAndChangedScripts)
{
    CTOLVANDoc* doc = app->Document();
    // A fresh program closes without a word.
    EXPECT_EQ(doc->m_undo.Count(), 0);

    // Work on layer 1, then the empty layer 0 is current.
    run(cmd::Overlay1);
    doc->SaveUndo();
    doc->CurrentLayer().AppendPoint(C3DPoint(0.2, 0.3, 0.5));
    run(cmd::Overlay0);
    answer = MessageAnswer::Cancel;
    run(cmd::AppExit);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("Overlay 1")) << messages[0].toStdString();
    EXPECT_TRUE(app->MainFrame()->isVisible());

    // Imported frames: the library is asked about after the layers.
    auto picture = std::make_unique<C3DObject>();
    picture->AppendPoint(C3DPoint(0.5, 0.5, 0.5));
    picture->ToEngine(1, 7);
    doc->SetLayerModified(1, false);
    messages.clear();
    run(cmd::AppExit);
    EXPECT_EQ(messages, QStringList{"Save the picture library?\n\nScanner 1: its library has no "
                                    "catalogue file yet; Yes asks for one."});
    EXPECT_TRUE(app->MainFrame()->isVisible());

    // A script editor with a changed text asks last.
    run(cmd::EditScript);
    ASSERT_EQ(scriptEditors().size(), 1u);
    QTest::keyClicks(scriptEditors()[0]->edit(), "Pic.N = 1");
    answer = MessageAnswer::No;
    messages.clear();
    ASSERT_TRUE(exitProgram());
    EXPECT_EQ(messages.size(), 2);
    EXPECT_EQ(messages.value(1), "Save changes to the new script?");
}

// Each scanner has its own library: one changed on another scanner than the
// current one is asked about too.
TEST_F(Exit, ALibraryChangedOnAnotherScannerIsAskedAbout)
{
    run(cmd::Scanner2);
    auto picture = std::make_unique<C3DObject>();
    picture->AppendPoint(C3DPoint(0.5, 0.5, 0.5));
    picture->ToEngine(2, 30);
    run(cmd::Scanner1);
    answer = MessageAnswer::Cancel;
    run(cmd::AppExit);
    EXPECT_EQ(messages, QStringList{"Save the picture library?\n\nScanner 2: its library has no "
                                    "catalogue file yet; Yes asks for one."});
    EXPECT_TRUE(app->MainFrame()->isVisible());

    // Yes saves it where the user says.
    answer = MessageAnswer::Yes;
    chosen = data.file("scanner2.cat");
    ASSERT_TRUE(exitProgram());
    ASSERT_TRUE(loadcat(3, QFile::encodeName(chosen).constData()));
    EXPECT_EQ(displaygetpic(3, 30), 1);
}

// Every scanner's library is asked about, the last one's too.
TEST_F(Exit, EveryScannersChangedLibraryIsAskedAbout)
{
    // No library has a catalogue of this run yet (an earlier test's stays).
    g_strCatFileName.fill(QStringLiteral("UNKNOWN.CAT"));
    for (QString& name : g_strCatFileInMemory)
        name.clear();
    for (int track = 1; track <= kLibraryScanners; ++track) {
        auto picture = std::make_unique<C3DObject>();
        picture->AppendPoint(C3DPoint(0.5, 0.5, 0.5));
        picture->ToEngine(track, 30);
    }
    answer = MessageAnswer::No;
    ASSERT_TRUE(exitProgram());
    QStringList expected;
    for (int track = 1; track <= kLibraryScanners; ++track)
        expected << QStringLiteral("Save the picture library?\n\nScanner %1: its library has no "
                                   "catalogue file yet; Yes asks for one.")
                        .arg(track);
    EXPECT_EQ(messages.join('|').toStdString(), expected.join('|').toStdString());
}

// No at one script editor and Cancel at the next: the program stays open,
// and both texts still count as unsaved work at the next Exit.
TEST_F(Exit, ACancelAtALaterScriptKeepsTheScriptsLetGoBeforeUnsaved)
{
    run(cmd::EditScript);
    run(cmd::EditScript);
    ASSERT_EQ(scriptEditors().size(), 2u);
    for (CScriptEditorDlg* editor : scriptEditors())
        QTest::keyClicks(editor->edit(), "Pic.N = 1");

    QList<MessageAnswer> answers{MessageAnswer::No, MessageAnswer::Cancel};
    MessageBox::setResponder([&](const MessageRequest& r) {
        messages << r.text;
        return answers.isEmpty() ? MessageAnswer::Cancel : answers.takeFirst();
    });
    run(cmd::AppExit);
    EXPECT_EQ(messages.size(), 2);
    EXPECT_TRUE(app->MainFrame()->isVisible());
    ASSERT_EQ(scriptEditors().size(), 2u);

    messages.clear();
    answers = {MessageAnswer::No, MessageAnswer::Cancel};
    run(cmd::AppExit);
    EXPECT_EQ(messages, QStringList(2, "Save changes to the new script?"));
    EXPECT_TRUE(app->MainFrame()->isVisible());
}

} // namespace
