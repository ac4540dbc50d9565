// The picture library keeps the user's frames: the program's own frames lie
// above it, library commands never cut or overwrite frames behind the user's
// back, a refused number stops its command, and a changed library is not
// given up without a question.

#include "AnimatorTestSupport.h"

#include "app/AnimatorCommandIds.h"
#include "app/CommandIds.h"
#include "engine/halvern_host.h"
#include "model/EngineFrames.h"

#include <QFile>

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
    EXPECT_EQ(messages, QStringList{"Save the picture library?"});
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
    const auto long4 = raw(4);
    auto unchanged = [&] {
        const auto now = raw(4);
        return now.size() == long4.size() &&
               std::equal(now.begin(), now.end(), long4.begin(),
                          [](const PicPoint& p, const PicPoint& q) {
                              return std::memcmp(&p, &q, sizeof p) == 0;
                          });
    };
    CAnimatorDlg* dlg = open();
    setRange(dlg, 4, 5);
    run(dlg, Flip);
    EXPECT_NEAR(readFrame(5)->GetX(1), 0.9, 1e-4); // the frames that fit are worked on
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
