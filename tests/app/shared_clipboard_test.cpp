// Two running programs of one user share the clipboard of frames in their
// data folder: a Paste gives the last Cut or Copy of whichever program made
// it, whole, also while the other program is copying.

#include "AnimatorTestSupport.h"

#include "app/AnimatorCommandIds.h"
#include "app/FrameClipboard.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <functional>
#include <thread>

namespace {

using namespace animcmd;

void putCounted(int frame, int n)
{
    std::vector<Pt> pts;
    for (int k = 0; k < n; ++k)
        pts.push_back({0.1 + 0.0001 * k, 0.2});
    putFrame(frame, pts);
}

std::vector<int> countsOf(int first, int n)
{
    std::vector<int> counts;
    for (int f = first; f < first + n; ++f)
        counts.push_back(frameCount(f));
    return counts;
}

class SharedClipboard : public Animator {
protected:
    // Starts the other program (see clipboard_child.cpp) on this test's data folder.
    void startOther(QProcess& other, const QStringList& commands)
    {
        other.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        other.start(QStringLiteral(VEXTOR_CLIPBOARD_CHILD),
                    QStringList{otherSettings.path(), data.path()} + commands);
        ASSERT_TRUE(other.waitForStarted(30000));
    }
    void finished(QProcess& other)
    {
        if (other.state() != QProcess::NotRunning) {
            ASSERT_TRUE(other.waitForFinished(120000));
        }
        EXPECT_EQ(other.exitCode(), 0);
        EXPECT_EQ(other.readAllStandardOutput(), "done\n");
    }

    QTemporaryDir otherSettings;
};

TEST_F(SharedClipboard, PasteGivesTheLastCopyOfEitherProgram)
{
    putCounted(0, 10000);
    for (int f = 1; f <= 5; ++f)
        putCounted(f, f);
    CAnimatorDlg* dlg = open();
    setRange(dlg, 0, 5);
    run(dlg, Copy);

    // The other program copies its frame 5, of 7 points, after this one.
    QProcess other;
    startOther(other, {"put", "5", "7", "copy", "5", "5"});
    finished(other);
    dlg->Frames().m_nSelFrame = 16;
    run(dlg, Paste);
    EXPECT_EQ(countsOf(16, 6), (std::vector<int>{7, 0, 0, 0, 0, 0}));

    // A copy of this program's comes after it.
    setRange(dlg, 1, 2);
    run(dlg, Copy);
    dlg->Frames().m_nSelFrame = 30;
    run(dlg, Paste);
    EXPECT_EQ(countsOf(30, 3), (std::vector<int>{1, 2, 0}));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

// A record of the range that cannot be read pastes nothing and says why.
TEST_F(SharedClipboard, AnUnreadableRangePastesNothingAndSaysWhy)
{
    putCounted(0, 3);
    CAnimatorDlg* dlg = open();
    setRange(dlg, 0, 0);
    run(dlg, Copy);
    const QString record = data.file("clipboard/range.txt");
    struct Case {
        const char* what;
        std::function<bool()> make;
        QString message;
    };
    const Case cases[] = {
        {"other text",
         [&] {
             QFile f(record);
             return f.open(QIODevice::WriteOnly) && f.write("ifrom=0\nito=9\nmore\n") > 0;
         },
         "The clipboard's list of frames " + record + " has an unexpected format."},
        {"a folder", [&] { return QFile::remove(record) && QDir().mkpath(record); },
         "The clipboard's list of frames " + record + " could not be read: Is a directory."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.make());
        messages.clear();
        dlg->Frames().m_nSelFrame = 10;
        run(dlg, Paste);
        EXPECT_EQ(messages.join('\n').toStdString(), c.message.toStdString());
        EXPECT_EQ(frameCount(10), 0);
    }
}

TEST_F(SharedClipboard, APasteWhileTheOtherProgramCopiesGetsOneWholeCopy)
{
    // Frames 0..3 of this program's copy hold 11..14 points; the other
    // program's copies of the same frames hold 21..24 and 11..14 in turn.
    const std::vector<int> first{11, 12, 13, 14}, second{21, 22, 23, 24};
    for (int f = 0; f <= 3; ++f)
        putCounted(f, first[std::size_t(f)]);
    CAnimatorDlg* dlg = open();
    setRange(dlg, 0, 3);
    run(dlg, Copy);

    QProcess other;
    startOther(other, {"copies", "100"});
    int pastes = 0;
    while (!other.waitForFinished(0) && pastes < 2000) {
        for (int f = 100; f <= 103; ++f)
            displaysetpic(1, std::uint16_t(f), 0);
        dlg->Frames().m_nSelFrame = 100;
        run(dlg, Paste);
        const std::vector<int> got = countsOf(100, 4);
        ++pastes;
        if (got != first && got != second) {
            ADD_FAILURE() << "paste " << pastes << " gave no copy whole: " << got[0] << " "
                          << got[1] << " " << got[2] << " " << got[3];
            break;
        }
    }
    finished(other);
    EXPECT_GT(pastes, 0);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

// Two copies at once are not both let in: a Copy while another program
// copies waits until that copy has ended and comes after it whole.
TEST_F(SharedClipboard, ACopyWaitsWhileAnotherProgramCopies)
{
    putCounted(0, 3);
    CAnimatorDlg* dlg = open();
    setRange(dlg, 0, 0);
    run(dlg, Copy); // the clipboard's folder is made
    const QString folder = data.file("clipboard");
    const QString record = FrameClipboard::rangeFile(folder);
    ASSERT_TRUE(QFile::remove(record));

    // The other program's copy of its frame 7, held as a copy holds the
    // clipboard (the lock belongs to the opened folder, so a thread of the
    // test stands in for the other program). It gives this program's Copy
    // a while to come in before it records its range and ends.
    enum { Waiting, Held, Failed };
    std::atomic<int> state{Waiting};
    std::atomic<bool> cameIn{false};
    std::thread other([&] {
        FrameClipboard clipboard(folder, FrameClipboard::Writing);
        state = clipboard.held() ? Held : Failed;
        if (!clipboard.held())
            return;
        QElapsedTimer waited;
        waited.start();
        while (!QFile::exists(record) && waited.elapsed() < 1000)
            QThread::msleep(10);
        cameIn = QFile::exists(record);
        clipboard.setRange(7, 7);
    });
    while (state == Waiting)
        QThread::msleep(5);
    const bool otherHeld = state == Held;
    if (otherHeld)
        run(dlg, Copy);
    other.join();
    ASSERT_TRUE(otherHeld);
    EXPECT_FALSE(cameIn) << "this program's Copy came in while the other program copied";
    QFile f(record);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "ifrom=0\nito=0\n");
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

} // namespace
