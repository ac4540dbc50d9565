// The document's picture-library commands: opening animator windows, the
// catalogue, the plot-file plug-in, the ILDA export of the output and the
// visualiser switches.

#include "AnimatorTestSupport.h"

#include "app/CMainFrame.h"
#include "app/CTOLVANApp.h"
#include "app/CommandIds.h"
#include "model/Globals.h"
#include "platform/CommandRouter.h"
#include "platform/PluginLoader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <dlfcn.h>

#include <vector>

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

namespace {

// Fixture for the document's library commands, built on the Animator fixture, whose document,
// dialogs, messages and engine tracing the tests drive.
class LibraryCommands : public Animator {
protected:
    // The plot-file tests point the loader at a temporary folder that is deleted when they end, so
    // the folder is reset before the base teardown runs.
    void TearDown() override
    {
        PluginLoader::setPluginFolder({});
        Animator::TearDown();
    }
    // Sends a command id straight to the document's command handler; the result is whether the
    // document took the command, which most tests ignore.
    bool run(int id) { return doc->OnCmdMsg(id); }
    // Three points of the current layer, and the laser output of them.
    void outputThreePoints()
    {
        // Three points along x at mid height; UpdateLaser turns the layer into the laser output
        // that the ILDA export captures.
        for (double x : {0.2, 0.5, 0.8})
            doc->CurrentLayer().AppendPoint(C3DPoint(x, 0.5, 0.5));
        doc->UpdateLaser();
    }
};

// Wraps a path in double quotes, the form the traced export call prints its file name in:
// /d/out.ild becomes "/d/out.ild".
std::string q(const QString& path)
{
    return "\"" + path.toStdString() + "\"";
}

// The 10-byte records of the one true-colour 3D frame an ILDA export wrote.
std::vector<QByteArray> ildaRecords(const QString& path)
{
    // The file is read whole; the header takes bytes 0 to 31 and the records follow it.
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // A file shorter than a header, or whose byte 7 is not 4, adds a failure and yields no
    // records, so the callers' ASSERT_GT on the size stops the test there.
    if (bytes.size() < 32 || bytes[7] != 4) {
        ADD_FAILURE() << "not an export of true-colour 3D records";
        return {};
    }
    // Bytes 24 and 25 hold the record count, high byte first: 0x00 0x05 gives 5 records at offsets
    // 32, 42, 52, 62 and 72, needing at least 82 bytes.
    const int count = (std::uint8_t(bytes[24]) << 8) | std::uint8_t(bytes[25]);
    EXPECT_GE(bytes.size(), 32 + 10 * count);
    std::vector<QByteArray> records;
    // The loop also stops at the end of the data, so a file shorter than its count yields only the
    // records it holds, after the EXPECT above has failed.
    for (int k = 0; k < count && 32 + 10 * (k + 1) <= bytes.size(); ++k)
        records.push_back(bytes.mid(32 + 10 * k, 10));
    return records;
}

// Each ViewAnimator opens a further window rather than raising the first, and every window is tied
// to the fixture's document.
TEST_F(LibraryCommands, AnimatorOpensAnotherWindowEachTime)
{
    run(cmd::ViewAnimator);
    run(cmd::ViewAnimator);
    ASSERT_EQ(CAnimatorDlg::OpenWindows().size(), 2u);
    for (CAnimatorDlg* w : CAnimatorDlg::OpenWindows()) {
        EXPECT_EQ(w->m_pDoc, doc.get());
        EXPECT_TRUE(w->isVisible());
    }
}

TEST_F(LibraryCommands, OpenCatStartsANewWindowAtFrameZeroWithTheCatalogue)
{
    putFrame(30, {{0.5, 0.5}});
    const QString cat = data.file("show.cat");
    // The catalogue is saved and the library cleared, so frame 30 can only come back by reading
    // the file.
    ASSERT_TRUE(savecat(1, QFile::encodeName(cat).constData()));
    clearpicmem(1);

    // A remembered frame of 50 is written so that starting at frame 0 cannot come from the
    // profile.
    Profile::writeInt("Animator", "Frame", 50);
    chosen = cat;
    run(cmd::FileOpenCat);
    EXPECT_EQ(dialogs.back().defaultExtension, "CAT");
    EXPECT_EQ(frameCount(30), 1);
    EXPECT_EQ(g_strCatFileName[1], cat);

    // A second one while the first is open: again at frame 0.
    CAnimatorDlg::OpenWindows().front()->OnHScroll(CAnimatorDlg::ThumbPosition, 60);
    // With no file chosen, the second command still adds a window, and that window starts at frame
    // 0 although the first was scrolled to 60.
    chosen.clear();
    run(cmd::FileOpenCat);
    ASSERT_EQ(CAnimatorDlg::OpenWindows().size(), 2u);
    EXPECT_EQ(CAnimatorDlg::OpenWindows().back()->Frames().m_nFirstFrame, 0);
    EXPECT_EQ(CAnimatorDlg::OpenWindows().back()->m_nFrame, 0);
}

TEST_F(LibraryCommands, TheDocumentClosesItsAnimatorsWhenItGoesAway)
{
    run(cmd::ViewAnimator);
    CAnimatorDlg::OpenWindows().front()->OnHScroll(CAnimatorDlg::ThumbPosition, 70);
    // Destroying the document closes its animators, and the closing window stores its frame, 70,
    // under Animator/Frame.
    doc.reset();
    EXPECT_TRUE(CAnimatorDlg::OpenWindows().empty());
    EXPECT_EQ(Profile::getInt("Animator", "Frame", -1), 70);
    // Delivers any pending deferred deletions now, so windows queued for deletion are freed before
    // the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(LibraryCommands, TheMainWindowsAnimatorItemOpensAWindowThatEndsWithTheProgram)
{
    doc.reset();
    auto app = std::make_unique<CTOLVANApp>();
    ASSERT_TRUE(app->InitInstance({}));
    app->MainFrame()->FillMenus();
    // The item is reached as a user reaches it: the menus are filled, then the router's action for
    // the command is triggered.
    app->MainFrame()->Router()->findAction(cmd::ViewAnimator)->trigger();
    ASSERT_EQ(CAnimatorDlg::OpenWindows().size(), 1u);
    CAnimatorDlg* animator = CAnimatorDlg::OpenWindows().front();
    EXPECT_EQ(animator->parentWidget(), app->MainFrame());
    EXPECT_EQ(animator->m_pDoc, app->Document());
    animator->OnHScroll(CAnimatorDlg::ThumbPosition, 80);
    // Ending the application closes the animator it parented and stores its frame, 80.
    app.reset();
    EXPECT_TRUE(CAnimatorDlg::OpenWindows().empty());
    EXPECT_EQ(Profile::getInt("Animator", "Frame", -1), 80);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(LibraryCommands, OpenPltReportsAMissingPluginOrExport)
{
    doc->CurrentLayer().AppendPoint(C3DPoint(0.5, 0.5, 0.5));
    QTemporaryDir plugins;
    // An empty folder holds no plug-in, so loading fails and the message names that folder with a
    // trailing slash.
    PluginLoader::setPluginFolder(plugins.path());
    run(cmd::FileOpenPlt);
    ASSERT_EQ(messages.size(), 1);
    // The Part's text first, then what is missing and where it belongs.
    EXPECT_THAT(messages[0].toStdString(),
                ::testing::StartsWith("Can not load Brelmo.dll\n\nThe plot-file reader"));
    EXPECT_THAT(messages[0].toStdString(), ::testing::HasSubstr("does not come with Vextor"));
    EXPECT_THAT(messages[0].toStdString(),
                ::testing::HasSubstr((plugins.path() + "/").toStdString()));

    // A loadable library without the export: the engine's own, under the plug-in's name.
    Dl_info info{};
    // dladdr gives the file of the shared library that holds DisplayInit; a copy of it under the
    // plug-in's file name loads but has no Get_PLT.
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&DisplayInit), &info), 0);
    ASSERT_TRUE(
        QFile::copy(QString::fromLocal8Bit(info.dli_fname), plugins.filePath("libBrelmo.so")));
    run(cmd::FileOpenPlt);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[1], "Function Get_PLT not found in Brelmo.dll");
    // Neither failure touches the layer: it keeps its one point.
    EXPECT_EQ(doc->CurrentLayer().GetPointCount(), 1);
}

#ifdef VEXTOR_BRELMO_TEST_PLUGIN_DIR
TEST_F(LibraryCommands, OpenPltLoadsThePluginsPictureAsOneUndoStep)
{
    PluginLoader::setPluginFolder(VEXTOR_BRELMO_TEST_PLUGIN_DIR);
    // The stub plug-in exports Stub_SetResult, which chooses whether its Get_PLT reports a picture
    // written.
    const auto setResult =
        reinterpret_cast<void (*)(int)>(PluginLoader::resolve("Brelmo.dll", "Stub_SetResult"));
    ASSERT_NE(setResult, nullptr);
    auto picture = std::make_unique<C3DObject>();
    for (double x : {0.1, 0.9})
        picture->AppendPoint(C3DPoint(x, 0.5, 0.5));
    QDir().mkpath(data.file("Temp"));
    // The import reads its picture from Temp/import.pic in the data folder; removing that file
    // later makes the import fail.
    picture->SaveFile(data.file("Temp/import.pic"));

    doc->CurrentLayer().AppendPoint(C3DPoint(0.5, 0.5, 0.5));
    // The undo count is kept so that a run that writes nothing can be seen to add no undo step.
    const int undoTop = doc->m_undo.Count();
    setResult(0); // nothing written: nothing happens
    run(cmd::FileOpenPlt);
    EXPECT_EQ(doc->CurrentLayer().GetPointCount(), 1);
    EXPECT_EQ(doc->m_undo.Count(), undoTop);
    setResult(1);
    doc->m_bAutoOptimize = false; // the import optimises the picture itself
    run(cmd::FileOpenPlt);
    EXPECT_EQ(doc->CurrentLayer().GetPointCount(), 2);
    EXPECT_EQ(doc->CurrentLayer().GetRepeats(1), 1);
    doc->m_bAutoOptimize = true;
    EXPECT_TRUE(messages.isEmpty());

    // A missing picture is reported and leaves the layer and its history.
    QFile::remove(data.file("Temp/import.pic"));
    const int afterImport = doc->m_undo.Count();
    run(cmd::FileOpenPlt);
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(doc->CurrentLayer().GetPointCount(), 2);
    EXPECT_EQ(doc->m_undo.Count(), afterImport);

    // Undo brings back the picture the import replaced.
    doc->Undo();
    ASSERT_EQ(doc->CurrentLayer().GetPointCount(), 1);
    EXPECT_DOUBLE_EQ(doc->CurrentLayer().GetX(1), 0.5);
}
#endif

TEST_F(LibraryCommands, IldaExportCapturesTheOutputIntoTheCaptureFrameAndWritesIt)
{
    outputThreePoints();
    QDir().mkpath(data.file("ILDA"));
    chosen = data.file("ILDA/out.ild");
    const auto calls = traced([&] { run(cmd::ExportIlda); });
    ASSERT_GE(calls.size(), 6u);
    // The output is first fed in with SetVistrel 0 to 3 set to 1, updated, and its buffer count
    // read, in this order.
    EXPECT_THAT(std::vector<std::string>(calls.begin(), calls.begin() + 6),
                ElementsAre("SetVistrel(0, 1)", "SetVistrel(1, 1)", "SetVistrel(2, 1)",
                            "SetVistrel(3, 1)", "displayvisualupdate(1)",
                            "displaygetvistrelbuffercnt(1)"));
    // The capture lands in frame 65533; its point count must match the count passed to
    // displaysetpic, and the feed is switched off again with SetVistrel(3, 0).
    const int captured = frameCount(65533);
    EXPECT_GT(captured, 0);
    EXPECT_THAT(calls, Contains("displaysetpic(1, 65533, " + std::to_string(captured) + ")"));
    EXPECT_THAT(calls, Contains("SetVistrel(3, 0)"));
    // The export of frame 65533 alone is the last engine call, with the chosen file quoted.
    EXPECT_EQ(calls.back(), "displayexportilda(1, " + q(chosen) + ", 65533, 65533)");
    EXPECT_EQ(dialogs.back().folder, data.path() + "ILDA/");
    EXPECT_EQ(dialogs.back().defaultExtension, "ild");
    EXPECT_TRUE(QFileInfo::exists(chosen));
    // The folder of the written file is remembered under FilePath/ILDA.
    EXPECT_EQ(Profile::getString("FilePath", "ILDA", {}), data.file("ILDA/"));
}

TEST_F(LibraryCommands, IldaExportMarksBlankedPointsAsBlanked)
{
    // A jump with the beam off between two lit strokes.
    for (auto [x, blank] : {std::pair{0.2, false}, {0.4, false}, {0.6, true}, {0.8, false}}) {
        C3DPoint p(x, 0.5, 0.5);
        p.Blank = blank;
        p.SetRGB(255, 0, 0);
        doc->CurrentLayer().AppendPoint(p);
    }
    doc->UpdateLaser();
    QDir().mkpath(data.file("ILDA"));
    chosen = data.file("ILDA/blank.ild");
    run(cmd::ExportIlda);

    const std::vector<QByteArray> records = ildaRecords(chosen);
    ASSERT_GT(records.size(), 0u);
    int blanked = 0, lit = 0;
    for (int k = 0; k < int(records.size()); ++k) {
        const char* r = records[k].constData();
        const bool dark = r[7] == 0 && r[8] == 0 && r[9] == 0;
        // Bit 0x40 of byte 6 marks a blanked record; a blanked record must carry colour 0, 0, 0,
        // and a lit one must not.
        if (r[6] & 0x40) {
            ++blanked;
            EXPECT_TRUE(dark) << k;
        } else {
            ++lit;
            EXPECT_FALSE(dark) << "a dark point drawn as a line: " << k;
            // Red, stored as blue, green, red.
            EXPECT_EQ(std::uint8_t(r[7]), 0) << k;
            EXPECT_EQ(std::uint8_t(r[9]), 255) << k;
        }
    }
    EXPECT_GT(blanked, 0);
    EXPECT_GT(lit, 0);
}

// A player loops the exported frame: the move from its last record back to
// its first draws no line of its own, also for a picture that starts lit
// (as the line tool draws one) and with no pre-blanking to start it dark.
TEST_F(LibraryCommands, IldaExportOfAPictureThatStartsLitLoopsDark)
{
    for (double x : {0.2, 0.8})
        doc->CurrentLayer().AppendPoint(C3DPoint(x, x, 0.5));
    ASSERT_FALSE(doc->CurrentLayer().IsBlank(1));
    QDir().mkpath(data.file("ILDA"));
    chosen = data.file("ILDA/loop.ild");
    // All four pairs of Optimize and PreBlankingOFF are tried, and UpdateLaser rebuilds the output
    // after each profile change.
    for (const int optimise : {0, 1}) {
        for (const int preOff : {0, 4}) {
            SCOPED_TRACE(testing::Message()
                         << "Optimize " << optimise << ", PreBlankingOFF " << preOff);
            Profile::writeInt("ScanningParameter", "Optimize", optimise);
            Profile::writeInt("ScanningParameter", "PreBlankingOFF", preOff);
            doc->UpdateLaser();
            run(cmd::ExportIlda);

            const std::vector<QByteArray> records = ildaRecords(chosen);
            ASSERT_GT(records.size(), 1u);
            const QByteArray first = records.front(), last = records.back();
            const bool firstBlanked = (first[6] & 0x40) != 0;
            // The loop back draws nothing if the first record is blanked, or if it has the same
            // first four bytes as the last, so the jump back covers no distance.
            EXPECT_TRUE(firstBlanked || first.left(4) == last.left(4))
                << "the move back to the first record is drawn";
            int lit = 0;
            for (const QByteArray& record : records)
                lit += (record[6] & 0x40) == 0;
            EXPECT_GT(lit, 1); // the picture's own line is drawn
        }
    }
}

TEST_F(LibraryCommands, CancelledIldaExportStillLeavesTheCaptureAndTheFeedOff)
{
    outputThreePoints();
    // KeepIt is on, but no folder is kept yet, so the dialog starts in the data folder's ILDA
    // folder.
    Profile::writeInt("KeeplastPath", "KeepIt", 1);
    chosen.clear();
    run(cmd::ExportIlda); // nothing kept yet: the data folder's, not the root
    EXPECT_EQ(dialogs.back().folder, data.path() + "ILDA/");
    Profile::writeString("FilePath", "ILDA", "/shows/ilda/");
    // With chosen cleared, the dialog is cancelled; the capture has still filled frame 65533, and
    // the last call switches the feed off.
    const auto calls = traced([&] { run(cmd::ExportIlda); });
    EXPECT_EQ(dialogs.back().folder, "/shows/ilda/");
    EXPECT_GT(frameCount(65533), 0);
    EXPECT_EQ(calls.back(), "SetVistrel(3, 0)");
}

TEST_F(LibraryCommands, VisualiserSwitchesPassTheirTwoBytes)
{
    const std::pair<int, std::string> cases[] = {
        {cmd::VisualizerOff, "DisplayVisualisation(0, 0)"},
        {cmd::VisualizerVistrelQuandor, "DisplayVisualisation(0, 1)"},
        {cmd::VisualizerCapture, "DisplayVisualisation(1, 1)"}};
    // Each switch makes exactly one engine call, with its two values.
    for (const auto& [id, call] : cases)
        EXPECT_THAT(traced([&] { run(id); }), ElementsAre(call));
}

TEST_F(LibraryCommands, DravikExportsAreNotSupported)
{
    // Neither Dravik export reaches the engine or opens a dialog; each shows one message.
    const auto calls = traced([&] {
        run(cmd::ExportDravikPal);
        run(cmd::ExportDravikRgb);
    });
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(dialogs.empty());
    EXPECT_THAT(messages,
                ElementsAre("Not supported by this Version", "Not supported by this Version"));
}

TEST_F(LibraryCommands, RemoveDoublePointsCleansTheCurrentLayerUndoably)
{
    // Both command ids are tried; the layer is refilled each round, since undo brings back its
    // four points.
    for (int id : {int(cmd::SfxRemoveDoublePoints), int(cmd::RemoveDoublePoints)}) {
        C3DObject& layer = doc->CurrentLayer();
        layer.SetPointCount(0);
        for (double x : {0.2, 0.2, 0.2, 0.8})
            layer.AppendPoint(C3DPoint(x, 0.5, 0.5));
        // Three equal points at x 0.2 and one at 0.8 leave 2 points.
        run(id);
        EXPECT_EQ(layer.GetPointCount(), 2) << id;
        run(cmd::EditUndo);
        EXPECT_EQ(layer.GetPointCount(), 4) << id;
    }
}

} // namespace
