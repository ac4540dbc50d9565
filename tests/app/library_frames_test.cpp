// The picture library keeps the user's frames: the program's own frames lie
// above it, library commands never cut or overwrite frames behind the user's
// back, a refused number stops its command, and a changed library is not
// given up without a question.

#include "AnimatorTestSupport.h"
#include "FileSizeLimit.h"

#include "app/AnimatorCommandIds.h"
#include "app/CommandIds.h"
#include "engine/halvern_host.h"
#include "model/EngineFrames.h"

#include <QFile>

#include <cerrno>
#include <cstring>

using namespace animcmd;

namespace {

// A frame of n points along a line, straight into the engine (a picture
// holds at most 10000, a frame more).
void putLong(int frame, int n)
{
    for (int k = 0; k < n; ++k)
        displaysetpicstruct(1, std::uint16_t(k), std::int16_t(-30000 + k), 0, 0, 1, 0, 1, 0, 0, 255,
                            255, 255);
    displaysetpic(1, std::uint16_t(frame), std::uint16_t(n));
}

class LibraryFrames : public Animator {
protected:
    void edit()
    {
        doc->SaveUndo();
        doc->CurrentLayer().AppendPoint(C3DPoint(0.9, 0.9, 0.5));
        doc->RedrawAllViews();
        doc->UpdateLaser();
    }
};

} // namespace

TEST_F(LibraryFrames, TheProgramsOwnFramesNeverTouchTheUsersFrames)
{
    putFrame(1, {{0.1, 0.1}});
    putFrame(5, {{0.2, 0.2}, {0.3, 0.3}});
    putFrame(10, {{0.4, 0.4}});
    const auto before1 = raw(1), before5 = raw(5), before10 = raw(10);

    edit(); // the laser update writes the edit frame
    EXPECT_EQ(frameCount(engineframes::kEditFrame), 1);
    chosen = data.file("out.ild");
    doc->OnCmdMsg(cmd::ExportIlda); // captures the output
    EXPECT_TRUE(QFile::exists(chosen));
    EXPECT_TRUE(sameFrame(1, 1) && raw(1).size() == before1.size());
    EXPECT_EQ(frameCount(1), 1);
    EXPECT_EQ(frameCount(5), 2);
    EXPECT_EQ(frameCount(10), 1);
    EXPECT_EQ(raw(5).size(), before5.size());
    EXPECT_EQ(raw(10).size(), before10.size());

    // A catalogue saved and opened again holds exactly the user's frames,
    // and reading it keeps the program's frames.
    ASSERT_TRUE(savecat(1, QFile::encodeName(data.file("lib.cat")).constData()));
    clearpicmem(1);
    EXPECT_EQ(frameCount(1), 0);
    EXPECT_EQ(frameCount(engineframes::kEditFrame), 1); // clearing the library keeps it
    ASSERT_TRUE(loadcat(1, QFile::encodeName(data.file("lib.cat")).constData()));
    EXPECT_EQ(halvern_library_frame_count(1), 3);
    EXPECT_EQ(frameCount(5), 2);
    EXPECT_EQ(frameCount(engineframes::kEditFrame), 1);
}

TEST_F(LibraryFrames, AChangedLibraryIsAskedAboutBeforeNewAndOpen)
{
    CAnimatorDlg* dlg = open();
    EXPECT_FALSE(CAnimatorDlg::LibraryNeedsSaving());
    edit(); // the edit frame is not the library's
    EXPECT_FALSE(CAnimatorDlg::LibraryNeedsSaving());

    putFrame(3, {{0.1, 0.1}});
    answer = MessageAnswer::Cancel;
    run(dlg, FileNew);
    EXPECT_EQ(messages, QStringList{"Save the picture library?\n\nScanner 1: its library has no "
                                    "catalogue file yet; Yes asks for one."});
    EXPECT_EQ(frameCount(3), 1);
    run(dlg, FileOpen);
    EXPECT_EQ(messages.size(), 2);
    EXPECT_TRUE(dialogs.empty()); // cancelled before its file dialog

    // Yes runs the animator's Save: a library without a file asks for one.
    answer = MessageAnswer::Yes;
    chosen = data.file("mine.cat");
    messages.clear();
    run(dlg, FileOpen); // the save, then the open dialog answered with the saved file
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[0].mode, FileDialogRequest::Save);
    EXPECT_TRUE(QFile::exists(chosen));
    EXPECT_FALSE(CAnimatorDlg::LibraryNeedsSaving());
    EXPECT_EQ(frameCount(3), 1);

    // Saved or just opened: nothing to ask; an emptied library neither.
    messages.clear();
    answer = MessageAnswer::No;
    run(dlg, FileNew); // only the command's own question
    EXPECT_EQ(messages, QStringList{"Clear all pictures in memory?"});
}

TEST_F(LibraryFrames, RangeCommandsLeaveFramesLargerThanAPicture)
{
    putLong(4, 12000);
    putFrame(5, {{0.1, 0.2}});
    putLong(6, 10000); // exactly as many as a picture holds
    const auto long4 = raw(4);
    const double x6 = readFrame(6)->GetX(1);
    auto unchanged = [&] {
        const auto now = raw(4);
        return now.size() == long4.size() &&
               std::equal(now.begin(), now.end(), long4.begin(),
                          [](const PicPoint& p, const PicPoint& q) {
                              return std::memcmp(&p, &q, sizeof p) == 0;
                          });
    };
    CAnimatorDlg* dlg = open();
    setRange(dlg, 4, 6);
    run(dlg, Flip);
    EXPECT_NEAR(readFrame(5)->GetX(1), 0.9, 1e-4); // the frames that fit are worked on
    EXPECT_EQ(readFrame(6)->GetPointCount(), 10000);
    EXPECT_NEAR(readFrame(6)->GetX(1), 1 - x6, 1e-4);
    const int commands[] = {Flip,
                            Flop,
                            Optimize,
                            Maximize,
                            Center,
                            Paint,
                            SetPointRepeatsZero,
                            DeleteDoublePoints,
                            OptimizeFrames,
                            ConvertPalToRgb,
                            RemoveDoublePoints};
    for (int id : commands) {
        messages.clear();
        run(dlg, id);
        EXPECT_TRUE(unchanged()) << id;
        ASSERT_FALSE(messages.isEmpty()) << id;
        EXPECT_EQ(messages[0], "1 frame holds more than 10000 points, more than a picture holds, "
                               "and was left unchanged.")
            << id;
    }
}

TEST_F(LibraryFrames, NextCatalogueFrameSaysHowManyPointsWereLeftOut)
{
    putLong(1, 12000);
    Profile::writeInt("Animator", "Frame", 0);
    doc->OnCmdMsg(cmd::CatFrameNext);
    EXPECT_EQ(doc->CurrentLayer().GetPointCount(), 10000);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("its last 2000 points were left out"))
        << messages[0].toStdString();
}

TEST_F(LibraryFrames, ARefusedNumberStopsTheCommand)
{
    putFrame(2, {{0.1, 0.2}});
    CAnimatorDlg* dlg = open();
    for (int id : {Flip, Clear, Copy, Cut, LoadAnimation, ExportIlda, SaveFromToPics}) {
        setRange(dlg, 2, 2);
        dlg->FromEdit()->setText("99999");
        messages.clear();
        dialogs.clear();
        run(dlg, id);
        EXPECT_EQ(messages, QStringList{"Enter an integer between 0 and 32768."}) << id;
        EXPECT_TRUE(dialogs.empty()) << id;
        EXPECT_EQ(frameCount(2), 1) << id;
        EXPECT_NEAR(readFrame(2)->GetX(1), 0.1, 1e-4) << id;
    }
}

// Library frames have no undo: Cut clears only what the clipboard holds
// whole, which ends at the first frame it could not copy whole.
TEST_F(LibraryFrames, CutLeavesTheFramesItCouldNotCopyWhole)
{
    putFrame(1, {{0.1, 0.2}});
    putLong(2, 12000); // a picture file holds its first 10000 points only
    putFrame(3, {{0.3, 0.2}});
    CAnimatorDlg* dlg = open();
    setRange(dlg, 1, 3);
    run(dlg, Cut);
    EXPECT_EQ(frameCount(1), 0);
    EXPECT_EQ(frameCount(2), 12000);
    EXPECT_EQ(frameCount(3), 1);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].endsWith("Frames 2-3 were not cut: the clipboard does not hold them "
                                     "whole, so they stay in the library."))
        << messages[0].toStdString();

    // A full disk: the write error, and every frame stays.
    putFrame(5, {{0.1, 0.2}});
    putFrame(6, {{0.1, 0.2}, {0.5, 0.5}});
    setRange(dlg, 5, 6);
    messages.clear();
    {
        FileSizeLimit full;
        run(dlg, Cut);
    }
    EXPECT_EQ(frameCount(5), 1);
    EXPECT_EQ(frameCount(6), 2);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("File too large")))
        << messages[0].toStdString();
    EXPECT_TRUE(messages[0].endsWith("Frames 5-6 were not cut: the clipboard does not hold them "
                                     "whole, so they stay in the library."))
        << messages[0].toStdString();
    // Nothing half-written is left in the clipboard for a later Paste.
    EXPECT_FALSE(QFile::exists(data.file("clipboard/5.pic")));
}

// Paste gives what the last Cut or Copy wrote whole, and nothing that an
// earlier copy left in the clipboard folder.
TEST_F(LibraryFrames, PasteAfterAPartialCutGivesOnlyTheFramesCut)
{
    putFrame(0, {{0.1, 0.1}});
    putFrame(1, {{0.7, 0.7}, {0.8, 0.8}});
    CAnimatorDlg* dlg = open();
    setRange(dlg, 0, 1);
    run(dlg, Copy); // an earlier copy: 1.pic stays in the folder
    ASSERT_TRUE(messages.isEmpty());

    // The disk fills after frame 0: its 25-byte file fits, frame 1's does not.
    std::vector<Pt> many;
    for (int k = 0; k < 10; ++k)
        many.push_back({0.05 * k, 0.3});
    putFrame(0, {{0.2, 0.2}});
    putFrame(1, many);
    const auto cut0 = raw(0);
    {
        FileSizeLimit full(64);
        run(dlg, Cut);
    }
    EXPECT_EQ(frameCount(0), 0);
    EXPECT_EQ(frameCount(1), 10);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].endsWith("Frame 1 was not cut: the clipboard does not hold it whole, "
                                     "so it stays in the library."))
        << messages[0].toStdString();

    messages.clear();
    dlg->Frames().m_nSelFrame = 10;
    run(dlg, Paste);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_EQ(raw(10).size(), cut0.size());
    EXPECT_NEAR(readFrame(10)->GetX(1), 0.2, 1e-4);
    EXPECT_EQ(frameCount(11), 0); // no stale frame 1 of the earlier copy

    // A Copy that wrote no frame whole leaves nothing to paste (0.pic of
    // the Cut stays in the folder).
    putFrame(0, many);
    messages.clear();
    setRange(dlg, 0, 0);
    {
        FileSizeLimit full(64);
        run(dlg, Copy);
    }
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].endsWith("The clipboard holds no frame.")) << messages[0].toStdString();
    messages.clear();
    dlg->Frames().m_nSelFrame = 20;
    run(dlg, Paste);
    EXPECT_EQ(frameCount(20), 0);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

// Load Pic and Paste say what they could not store: the points beyond a
// picture's 10000 and the files or frames beyond the library's last frame.
TEST_F(LibraryFrames, LoadPicAndPasteSayWhatTheyCouldNotStore)
{
    {
        QFile big(data.file("big.pic"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        big.write(QByteArray::fromHex("0400000000002713000100000000") +
                  QByteArray(10003 * 11, '\0'));
    }
    putFrame(9, {{0.1, 0.2}});
    ASSERT_TRUE(displaysavepic(1, QFile::encodeName(data.file("one.pic")).constData(), 9));
    CAnimatorDlg* dlg = open();
    dlg->Frames().m_nSelFrame = 65530;
    answerFiles({data.file("big.pic"), data.file("one.pic"), data.file("one.pic")});
    run(dlg, LoadPic);
    EXPECT_EQ(frameCount(65530), 10000);
    EXPECT_EQ(frameCount(65531), 1);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(data.file("big.pic") +
                                     ": The file holds 10003 points; a picture takes at most "
                                     "10000, so its last 3 points were left out."))
        << messages[0].toStdString();
    EXPECT_TRUE(
        messages[0].endsWith("The library ends at frame 65531: 1 further file was not loaded."))
        << messages[0].toStdString();

    // Three frames copied, two places left before the end.
    putFrame(10, {{0.2, 0.2}});
    putFrame(11, {{0.3, 0.2}});
    setRange(dlg, 9, 11);
    run(dlg, Copy);
    messages.clear();
    dlg->Frames().m_nSelFrame = 65530;
    run(dlg, Paste);
    EXPECT_EQ(frameCount(65530), 1);
    EXPECT_EQ(frameCount(65531), 1);
    EXPECT_EQ(messages, QStringList{"The library ends at frame 65531: 1 further frame was not "
                                    "pasted."});
}
