// The animator's menu commands on the engine's frames: catalogues, exchange
// files, picture files, the clipboard of frames, the range operations, the
// special functions and the animations.

#include "AnimatorTestSupport.h"

#include "app/AnimatorCommandIds.h"
#include "editor/CTOLVANView.h"
#include "model/Globals.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

namespace {

using namespace animcmd;

std::string q(const QString& path)
{
    return "\"" + path.toStdString() + "\"";
}

int countOf(const std::vector<std::string>& calls, const std::string& prefix)
{
    return int(std::count_if(calls.begin(), calls.end(),
                             [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
}

// Frame f holds n points along the diagonal, so frames are told apart by count.
void putCounted(int frame, int n)
{
    std::vector<Pt> pts;
    for (int k = 0; k < n; ++k)
        pts.push_back({0.1 + 0.05 * k, 0.2});
    putFrame(frame, pts);
}

TEST_F(Animator, CatalogueSavedAndOpenedAgainBringsTheFramesBack)
{
    putCounted(2, 2);
    putCounted(7, 3);
    CAnimatorDlg* dlg = open();
    chosen = data.file("show.cat");
    run(dlg, FileSaveAs);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].mode, FileDialogRequest::Save);
    EXPECT_EQ(dialogs[0].defaultExtension, "CAT");
    EXPECT_EQ(dialogs[0].filter, "Picture Catalogue (*.CAT)|*.CAT|");
    EXPECT_TRUE(dialogs[0].overwritePrompt);
    EXPECT_TRUE(QFileInfo::exists(chosen));
    EXPECT_EQ(g_strCatFileName[1], chosen);
    EXPECT_EQ(Profile::getString("Animator", "catdir", {}), chosen);

    // New asks first; No keeps the frames.
    EXPECT_TRUE(traced([&] { run(dlg, FileNew); }).empty());
    EXPECT_EQ(messages.value(0), "Clear all pictures in memory?");
    answer = MessageAnswer::Yes;
    EXPECT_THAT(traced([&] { run(dlg, FileNew); }), Contains("clearpicmem(1)"));
    EXPECT_EQ(frameCount(7), 0);

    // Open starts in the folder of the last catalogue, proposing the current name.
    const auto calls = traced([&] { run(dlg, FileOpen); });
    EXPECT_EQ(dialogs.back().folder, data.path());
    EXPECT_EQ(dialogs.back().fileName, chosen);
    EXPECT_THAT(calls, Contains("loadcat(1, " + q(chosen) + ")"));
    EXPECT_EQ(frameCount(2), 2);
    EXPECT_EQ(frameCount(7), 3);
}

TEST_F(Animator, CatalogueOpenStartsInTheDataFolderAndCancelChangesNothing)
{
    CAnimatorDlg* dlg = open();
    EXPECT_TRUE(traced([&] { run(dlg, FileOpen); }).empty());
    EXPECT_EQ(dialogs.back().folder, data.path() + "CAT/");
    EXPECT_EQ(dialogs.back().mode, FileDialogRequest::Open);
    EXPECT_EQ(Profile::getString("Animator", "catdir", "unset"), "unset");
}

TEST_F(Animator, IldaImportsFillFramesFromTheSelectionOn)
{
    // a.ild holds 10 frames (1..10 points), b.ild 3 frames (1..3 points).
    for (int i = 0; i < 10; ++i)
        putCounted(i, i + 1);
    ASSERT_TRUE(displayexportilda(1, QFile::encodeName(data.file("a.ild")).constData(), 0, 9));
    ASSERT_TRUE(displayexportilda(1, QFile::encodeName(data.file("b.ild")).constData(), 0, 2));
    clearpicmem(1);

    CAnimatorDlg* dlg = open();
    dlg->Frames().m_nSelFrame = 100;
    answerFiles({data.file("a.ild"), data.file("b.ild")});
    run(dlg, ImportIlda);
    EXPECT_EQ(dialogs.back().mode, FileDialogRequest::OpenMultiple);
    EXPECT_EQ(dialogs.back().filter, "ILDA files (*.ild)|*.ild|");
    EXPECT_EQ(dialogs.back().folder, data.path() + "ILDA/"); // nothing stored yet
    EXPECT_EQ(frameCount(100), 1);
    EXPECT_EQ(frameCount(109), 10);
    EXPECT_EQ(frameCount(110), 1); // the second file follows the first
    EXPECT_EQ(frameCount(112), 3);
    EXPECT_EQ(dlg->Frames().m_nSelFrame, 113);
    EXPECT_EQ(Profile::getString("Animator", "ILDA import", "unset"), "");

    // At the end of the library, nothing wraps round onto frame 0 or runs
    // into the program's own frames above it.
    putCounted(0, 4);
    putCounted(65532, 2);
    dlg->Frames().m_nSelFrame = 65526;
    answerFiles({data.file("a.ild"), data.file("b.ild")});
    run(dlg, ImportIlda);
    EXPECT_EQ(frameCount(65531), 6);
    EXPECT_EQ(frameCount(65532), 2);
    EXPECT_EQ(frameCount(0), 4);
    EXPECT_EQ(dlg->Frames().m_nSelFrame, 65531);

    // QRB takes one file from the selected frame and leaves the selection.
    dlg->Frames().m_nSelFrame = 40;
    chosen = data.file("b.ild");
    EXPECT_THAT(traced([&] { run(dlg, ImportQrb); }),
                Contains("displayimportqrb(1, " + q(chosen) + ", 40)"));
    EXPECT_EQ(dialogs.back().defaultExtension, "qrb");
    EXPECT_EQ(frameCount(42), 3);
    EXPECT_EQ(dlg->Frames().m_nSelFrame, 40);
}

TEST_F(Animator, IldaExportWritesTheTypedRange)
{
    putCounted(3, 2);
    CAnimatorDlg* dlg = open();
    dlg->m_nFrom = 7;
    dlg->m_nTo = 8;
    setRange(dlg, 3, 5); // typed, not yet read by any other command
    chosen = data.file("out.ild");
    const auto calls = traced([&] { run(dlg, ExportIlda); });
    EXPECT_THAT(calls, ElementsAre("displayexportilda(1, " + q(chosen) + ", 3, 5)"));
    EXPECT_TRUE(QFileInfo::exists(chosen));
}

TEST_F(Animator, PictureFilesOfSingleFramesAndOfTheRange)
{
    putCounted(3, 1);
    putCounted(4, 2);
    putCounted(5, 3);
    QDir().mkpath(data.file("pics"));
    CAnimatorDlg* dlg = open();
    setRange(dlg, 3, 5);
    chosen = data.file("pics/show.pic");
    run(dlg, SaveFromToPics);
    EXPECT_EQ(dialogs.back().folder, data.path() + "PIC");
    EXPECT_EQ(dialogs.back().fileName, "");
    for (const char* name : {"show3.pic", "show4.pic", "show5.pic"})
        EXPECT_TRUE(QFileInfo::exists(data.file("pics/") + name)) << name;

    // Load Pic: one frame per file from the selected frame on.
    dlg->Frames().m_nSelFrame = 7;
    answerFiles({data.file("pics/show4.pic"), data.file("pics/show5.pic")});
    run(dlg, LoadPic);
    EXPECT_EQ(dialogs.back().mode, FileDialogRequest::OpenMultiple);
    EXPECT_TRUE(sameFrame(7, 4));
    EXPECT_TRUE(sameFrame(8, 5));
    EXPECT_EQ(dlg->Frames().m_nSelFrame, 9);
    EXPECT_EQ(Profile::getString("Animator", "PIC", {}), data.file("pics/"));

    // Save as Pic starts where the last picture went.
    dlg->Frames().m_nSelFrame = 8;
    chosen = data.file("pics/one.pic");
    run(dlg, SavePic);
    EXPECT_EQ(dialogs.back().folder, data.file("pics/"));
    EXPECT_TRUE(QFileInfo::exists(chosen));
}

TEST_F(Animator, ClipboardCopiesAndPastesRangesOfFrames)
{
    putCounted(5, 1);
    putCounted(6, 2);
    putCounted(7, 3);
    CAnimatorDlg* dlg = open();
    setRange(dlg, 5, 7);
    run(dlg, Copy);
    const QString clip = data.path() + "clipboard/";
    for (const char* name : {"5.pic", "6.pic", "7.pic"})
        EXPECT_TRUE(QFileInfo::exists(clip + name)) << name;
    EXPECT_EQ(Profile::getInt("clipboard", "ifrom", -1), 5);
    EXPECT_EQ(Profile::getInt("clipboard", "ito", -1), 7);

    // Clearing the clipboard keeps the range and the stored pictures.
    answer = MessageAnswer::Yes;
    Profile::writeInt("clipboard", "top", 9);
    run(dlg, ClearClipboard);
    EXPECT_EQ(messages.value(0), "Clear clipboard?");
    EXPECT_EQ(Profile::getInt("clipboard", "top", -1), 0);

    dlg->Frames().m_nSelFrame = 20;
    run(dlg, Paste);
    EXPECT_TRUE(sameFrame(20, 5));
    EXPECT_TRUE(sameFrame(21, 6));
    EXPECT_TRUE(sameFrame(22, 7));
    EXPECT_EQ(dlg->Frames().m_nSelFrame, 20);

    // Cut copies and empties.
    setRange(dlg, 6, 6);
    run(dlg, Cut);
    EXPECT_EQ(frameCount(6), 0);
    EXPECT_EQ(Profile::getInt("clipboard", "ifrom", -1), 6);

    // From above To: nothing is copied or cleared, and Paste then loads nothing.
    setRange(dlg, 9, 8);
    const auto calls = traced([&] {
        run(dlg, Copy);
        run(dlg, Clear);
        run(dlg, Paste);
    });
    EXPECT_EQ(countOf(calls, "displaysavepic"), 0);
    EXPECT_EQ(countOf(calls, "displaysetpic"), 0);
    EXPECT_EQ(countOf(calls, "displayloadpic"), 0);
    EXPECT_EQ(Profile::getInt("clipboard", "ifrom", -1), 9);
    EXPECT_EQ(Profile::getInt("clipboard", "ito", -1), 8);
}

TEST_F(Animator, PasteStopsAtTheLastFrame)
{
    CAnimatorDlg* dlg = open();
    Profile::writeInt("clipboard", "ifrom", 0);
    Profile::writeInt("clipboard", "ito", 1000000); // a damaged profile
    dlg->Frames().m_nSelFrame = 65530;
    const auto calls = traced([&] { run(dlg, Paste); });
    EXPECT_EQ(countOf(calls, "displayloadpic"), 2); // 65530 and 65531, the library's last
}

TEST_F(Animator, TransformOperationsChangeEveryFrameOfTheRange)
{
    g_cursorPoint.Color = 7;
    g_cursorPoint.SetRGB(10, 20, 30);
    struct Case {
        int id;
        double x, y;
        int color;
    } cases[] = {{Flip, 0.75, 0.75, 0}, {Flop, 0.25, 0.25, 0}, {Paint, 0.25, 0.75, 7}};
    for (const Case& c : cases) {
        putFrame(2, {{0.25, 0.75}});
        putFrame(4, {{0.25, 0.75}});
        CAnimatorDlg* dlg = open();
        setRange(dlg, 2, 3);
        run(dlg, c.id);
        const auto f2 = readFrame(2);
        EXPECT_NEAR(f2->GetX(1), c.x, 1e-4) << c.id;
        EXPECT_NEAR(f2->GetY(1), c.y, 1e-4) << c.id;
        EXPECT_EQ(f2->GetColor(1), c.color) << c.id;
        EXPECT_NEAR(readFrame(4)->GetX(1), 0.25, 1e-4) << c.id; // outside the range
        EXPECT_EQ(frameCount(3), 0) << c.id;
        close(dlg);
    }
    EXPECT_EQ(readFrame(2)->GetR(1), 10); // painted last: the drawing colour

    CAnimatorDlg* dlg = open();
    setRange(dlg, 3, 2);
    EXPECT_EQ(countOf(traced([&] { run(dlg, Flip); }), "displaysetpic"), 0);
}

// A frame of the given points with full attributes.
void putPoints(int frame, const std::vector<C3DPoint>& points)
{
    auto pic = std::make_unique<C3DObject>();
    for (const C3DPoint& p : points)
        pic->AppendPoint(p);
    pic->ToEngine(1, std::uint16_t(frame));
}

TEST_F(Animator, DeleteDoublePointsKeepsOnePointOfEachRepeat)
{
    const C3DPoint p(0.5, 0.5, 0.5);
    C3DPoint other = p; // differs only where a repeat may differ
    other.Color = 9;
    other.Flag = !p.Flag;
    other.Repeats = 3;
    other.Part = 2;
    C3DPoint dark = p;
    dark.Blank = true;
    putPoints(1, {p, p, p});
    putPoints(2, {p});
    putPoints(3, {p, other});
    putPoints(4, {p, dark, dark});
    putPoints(5, {p, p});
    CAnimatorDlg* dlg = open();
    dlg->m_nFrom = 5;
    dlg->m_nTo = 5;
    setRange(dlg, 1, 4); // the typed range, not the one last read
    run(dlg, DeleteDoublePoints);
    EXPECT_EQ(frameCount(1), 1);
    EXPECT_EQ(frameCount(2), 1);
    EXPECT_EQ(frameCount(3), 1);
    EXPECT_EQ(frameCount(4), 2);
    EXPECT_EQ(frameCount(5), 2);
    EXPECT_THAT(messages, ElementsAre("Done..."));
}

TEST_F(Animator, SpecialFunctionsRepeatsOptimizeAndRemoveDoublePoints)
{
    C3DPoint p(0.2, 0.2, 0.5);
    p.Repeats = 5;
    C3DPoint near = p;
    near.X += 0.001;
    putPoints(1, {p, near, C3DPoint(0.8, 0.8, 0.5), C3DPoint(0.8, 0.2, 0.5)});
    CAnimatorDlg* dlg = open();
    setRange(dlg, 1, 1);
    run(dlg, SetPointRepeatsZero);
    EXPECT_EQ(readFrame(1)->GetRepeats(1), 0);
    EXPECT_THAT(messages, ElementsAre("Done..."));

    // The range command of its own id: as the picture operation, no message.
    auto expected = readFrame(1);
    expected->RemoveDoublePoints();
    run(dlg, RemoveDoublePoints);
    EXPECT_EQ(frameCount(1), expected->GetPointCount());
    EXPECT_LT(frameCount(1), 4);
    EXPECT_EQ(messages.size(), 1);

    run(dlg, OptimizeFrames);
    EXPECT_EQ(messages.size(), 2);
}

TEST_F(Animator, ConvertPalToRgbColoursTheRangeFromThePalette)
{
    displaysetcolorbufferrgb(1, 0, 5, 10, 20, 30);
    putFrame(2, {{0.1, 0.1, 5}, {0.9, 0.9, 5}});
    // The user's picture in the current layer, on screen in a view.
    for (double x : {0.2, 0.5, 0.8})
        doc->CurrentLayer().AppendPoint(C3DPoint(x, 0.5, 0.5));
    CTOLVANView view(doc.get());
    view.resize(200, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.SetViewSize(200, 200);
    view.repaint();
    const QImage shown = view.Image();

    CAnimatorDlg* dlg = open();
    setRange(dlg, 2, 3); // frame 3 is empty
    run(dlg, ConvertPalToRgb);
    view.repaint();
    EXPECT_FALSE(view.Image() == shown); // the views show the emptied layer
    const auto f2 = readFrame(2);
    EXPECT_EQ(f2->GetR(2), 10);
    EXPECT_EQ(f2->GetG(2), 20);
    EXPECT_EQ(f2->GetB(2), 30);
    EXPECT_NEAR(f2->GetX(2), 0.9, 1e-4);
    EXPECT_EQ(frameCount(3), 0);
    EXPECT_EQ(doc->CurrentLayer().GetPointCount(), 0); // the last frame as read

    setRange(dlg, 2, 2);
    run(dlg, ConvertPalToRgb);
    EXPECT_EQ(doc->CurrentLayer().GetPointCount(), 2);
    EXPECT_EQ(doc->CurrentLayer().GetB(1), 30);

    // Each run is one undo step: the user's picture comes back.
    doc->Undo();
    EXPECT_EQ(doc->CurrentLayer().GetPointCount(), 0);
    doc->Undo();
    EXPECT_EQ(doc->CurrentLayer().GetPointCount(), 3);
    EXPECT_DOUBLE_EQ(doc->CurrentLayer().GetX(2), 0.5);
}

TEST_F(Animator, RecolorAllTakesFramesOneTo32000FromThePalette)
{
    displaysetcolorbufferrgb(1, 0, 5, 10, 20, 30);
    for (int f : {0, 1, 32000, 32001})
        putFrame(f, {{0.5, 0.5, 5}});
    CAnimatorDlg* dlg = open();
    run(dlg, RecolorAll);
    EXPECT_EQ(readFrame(0)->GetR(1), 255);
    EXPECT_EQ(readFrame(1)->GetR(1), 10);
    EXPECT_EQ(readFrame(32000)->GetG(1), 20);
    EXPECT_EQ(readFrame(32001)->GetR(1), 255);
}

TEST_F(Animator, ExportToPicWritesOnlyFramesWithPoints)
{
    putCounted(3, 2);
    putCounted(5, 1);
    QDir().mkpath(data.file("out"));
    CAnimatorDlg* dlg = open();
    setRange(dlg, 3, 5);
    chosen = data.file("out/show.pic");
    run(dlg, ExportFromUntilToPic);
    EXPECT_TRUE(QFileInfo::exists(data.file("out/show3.pic")));
    EXPECT_FALSE(QFileInfo::exists(data.file("out/show4.pic")));
    EXPECT_TRUE(QFileInfo::exists(data.file("out/show5.pic")));
}

// Paste gives the frames of the last Copy, whatever was exported since: an
// export does not write the clipboard, so it must not change its range.
TEST_F(Animator, PasteAfterAnExportGivesTheFramesOfTheLastCopy)
{
    for (int f = 0; f <= 3; ++f)
        putCounted(f, f + 1);
    CAnimatorDlg* dlg = open();
    setRange(dlg, 0, 3);
    run(dlg, Copy);
    for (int f = 0; f <= 3; ++f)
        putCounted(f, 10 + f);
    QDir().mkpath(data.file("out"));
    setRange(dlg, 1, 3);
    for (const QString& name : {data.file("out/show.pic"), QString()}) { // saved, cancelled
        chosen = name;
        run(dlg, ExportFromUntilToPic);
    }
    ASSERT_TRUE(QFileInfo::exists(data.file("out/show3.pic")));

    dlg->Frames().m_nSelFrame = 20;
    run(dlg, Paste);
    for (int k = 0; k <= 3; ++k)
        EXPECT_EQ(frameCount(20 + k), k + 1) << "frame " << 20 + k;
    EXPECT_EQ(frameCount(24), 0);
}

TEST_F(Animator, AnimationsSaveTheRangeAndLoadFromFrom)
{
    putCounted(3, 1);
    putCounted(4, 2);
    putCounted(5, 3);
    CAnimatorDlg* dlg = open();
    setRange(dlg, 5, 3); // swapped by the export
    chosen = data.file("show.ani");
    run(dlg, SavePendrixAni);
    ASSERT_TRUE(QFileInfo::exists(chosen));

    setRange(dlg, 10, 10);
    run(dlg, LoadAnimation);
    EXPECT_TRUE(sameFrame(10, 3));
    EXPECT_TRUE(sameFrame(11, 4));
    EXPECT_TRUE(sameFrame(12, 5));

    // The other ANI format is not supported, and says so: no dialog, no file.
    const size_t asked = dialogs.size();
    messages.clear();
    EXPECT_TRUE(traced([&] { run(dlg, SaveDravikAni); }).empty());
    EXPECT_EQ(dialogs.size(), asked);
    EXPECT_EQ(messages, QStringList{"Not supported by this Version"});
}

} // namespace
