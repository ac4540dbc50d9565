// What the animator and the File menu tell the user when the engine cannot
// read or write a file, or reads only part of it.

#include "AnimatorTestSupport.h"
#include "PipeWatch.h"

#include "app/AnimatorCommandIds.h"
#include "app/CommandIds.h"
#include "engine/halvern_host.h"
#include "model/Globals.h"
#include "platform/Profile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using namespace animcmd;

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// An ILDA file of n frames (1..n points), written by the engine's export.
void writeIlda(const QString& path, int n)
{
    for (int i = 0; i < n; ++i) {
        std::vector<Pt> pts;
        for (int k = 0; k <= i; ++k)
            pts.push_back({0.1 + 0.05 * k, 0.2});
        putFrame(30000 + i, pts);
    }
    ASSERT_TRUE(displayexportilda(1, QFile::encodeName(path).constData(), 30000,
                                  std::uint16_t(30000 + n - 1)));
    for (int i = 0; i < n; ++i)
        displaysetpic(1, std::uint16_t(30000 + i), 0);
}

TEST_F(Animator, IldaImportsReportWhatTheyCouldNotStore)
{
    writeFile(data.file("notilda.ild"), "NOT ILDA AT ALL");
    writeIlda(data.file("cut.ild"), 3);
    {
        // Without its end header and the last record the third frame is cut.
        QFile f(data.file("cut.ild"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(f.size() - 32 - 5));
    }
    writeIlda(data.file("three.ild"), 3);

    CAnimatorDlg* dlg = open();
    dlg->Frames().m_nSelFrame = 100;
    answerFiles({data.file("notilda.ild"), data.file("cut.ild"), data.file("three.ild")});
    run(dlg, ImportIlda);
    EXPECT_EQ(frameCount(101), 2);
    EXPECT_EQ(frameCount(104), 3);
    EXPECT_EQ(dlg->Frames().m_nSelFrame, 105);
    ASSERT_EQ(messages.size(), 1); // one message for the whole import
    EXPECT_TRUE(messages[0].contains(data.file("notilda.ild") + ": The file is not an ILDA file."))
        << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(data.file("cut.ild") +
                                     ": The file ends inside a section. 2 frames were imported."))
        << messages[0].toStdString();
    EXPECT_FALSE(messages[0].contains("three.ild"));

    // At the end of the frames: what did not fit, and the files left over.
    messages.clear();
    dlg->Frames().m_nSelFrame = 65530;
    answerFiles({data.file("three.ild"), data.file("three.ild")});
    run(dlg, ImportIlda);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("1 frame beyond frame 65531 was not stored. 2 frames were "
                                     "imported."))
        << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains("1 further file was not imported"));

    // A complete import says nothing.
    messages.clear();
    dlg->Frames().m_nSelFrame = 200;
    answerFiles({data.file("three.ild")});
    run(dlg, ImportIlda);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(Animator, FileFailuresShowTheEnginesReason)
{
    putFrame(4, {{0.2, 0.2}});
    ASSERT_TRUE(savecat(1, QFile::encodeName(data.file("saved.cat")).constData()));
    writeFile(data.file("bad.cat"), "no catalogue");
    writeFile(data.file("bad.pic"), "x");
    writeFile(data.file("notilda.qrb"), "neither ILDA nor a catalogue");
    const QString missing = data.file("no/such/folder/");
    struct Case {
        int command;
        QString file;
    } cases[] = {
        {FileOpen, data.file("bad.cat")},      {FileSaveAs, missing + "show.cat"},
        {ImportQrb, data.file("notilda.qrb")}, {ExportIlda, missing + "out.ild"},
        {LoadPic, data.file("bad.pic")},       {SavePic, missing + "one.pic"},
    };
    CAnimatorDlg* dlg = open();
    dlg->Frames().m_nSelFrame = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        messages.clear();
        chosen = c.file;
        run(dlg, c.command);
        const QString reason = QString::fromUtf8(halvern_last_error());
        ASSERT_FALSE(reason.isEmpty());
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0], c.file + ": " + reason);
    }
    // The catalogue that could not be read is not the one Save writes over.
    EXPECT_NE(g_strCatFileName[1], data.file("bad.cat"));
    EXPECT_EQ(frameCount(4), 1);

    // A run of saves stops at its first failure, with one message.
    messages.clear();
    dlg->m_nFrom = 4;
    dlg->m_nTo = 9;
    setRange(dlg, 4, 9);
    chosen = missing + "run.pic";
    run(dlg, SaveFromToPics);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].count('\n'), 0);
}

// Every reader of the animator looks at what it was given before it opens
// it: a named pipe or a device is refused at once with the reason, and stays
// what it was; the frames stay as they were.
TEST_F(Animator, APipeOrADeviceIsRefusedByEveryReaderAtOnce)
{
    struct Special {
        const char* name;
        const char* kind;
        mode_t type;
        bool (*make)(const QString&);
    };
    const Special specials[] = {{"pipe.fifo", "a named pipe", S_IFIFO, makePipe},
                                {"null.dev", "a device", S_IFCHR, makeNullDevice}};
    const int readers[] = {FileOpen, ImportIlda, ImportQrb, ImportKvt, LoadPic, LoadAnimation};
    putFrame(4, {{0.2, 0.2}});
    CAnimatorDlg* dlg = open();
    for (const Special& special : specials) {
        const QString path = data.file(special.name);
        if (!special.make(path)) {
            std::printf("%s not made here: not tried\n", special.name);
            continue;
        }
        for (const int reader : readers) {
            SCOPED_TRACE(testing::Message() << special.name << " " << reader);
            messages.clear();
            dlg->Frames().m_nSelFrame = 4;
            setRange(dlg, 4, 4);
            answerFiles({path});
            EXPECT_TRUE(returnsWithoutWaitingOn(path, [&] { run(dlg, reader); }));
            // Opening a catalogue first asks about the changed library (No).
            messages.removeIf([](const QString& m) { return m.startsWith("Save the picture"); });
            ASSERT_EQ(messages.size(), 1) << messages.join("|").toStdString();
            EXPECT_TRUE(messages[0].startsWith(path)) << messages[0].toStdString();
            EXPECT_TRUE(messages[0].endsWith(QString(special.kind) +
                                             ", not a file, so nothing was opened."))
                << messages[0].toStdString();
            EXPECT_TRUE(isStill(path, special.type));
            EXPECT_EQ(frameCount(4), 1);
            EXPECT_EQ(frameCount(5), 0);
        }
    }
}

TEST_F(Animator, SaveWithoutACatalogueNameAsksForOne)
{
    putFrame(3, {{0.2, 0.2}});
    CAnimatorDlg* dlg = open();
    g_strCatFileName[1].clear();
    chosen.clear(); // cancelled: nothing is written
    EXPECT_TRUE(traced([&] { run(dlg, FileSave); }).empty());
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].mode, FileDialogRequest::Save);

    chosen = data.file("first.cat");
    run(dlg, FileSave);
    EXPECT_TRUE(QFileInfo::exists(chosen));
    EXPECT_EQ(g_strCatFileName[1], chosen);
    EXPECT_EQ(dialogs.size(), 2u);

    // With a name, Save writes at once.
    EXPECT_EQ(traced([&] { run(dlg, FileSave); }),
              std::vector<std::string>{"savecat(1, \"" + chosen.toStdString() + "\")"});
    EXPECT_EQ(dialogs.size(), 2u);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(Animator, SaveWritesOverOnlyACatalogueThisRunHasReadOrWritten)
{
    // The last run's catalogue: its name comes back from the profile, its
    // frames do not (the frame memory starts empty).
    const QString show = data.file("show.cat");
    putFrame(5, {{0.2, 0.2}, {0.4, 0.4}});
    ASSERT_TRUE(savecat(1, QFile::encodeName(show).constData()));
    clearpicmem(1);
    const QByteArray before = [&] {
        QFile f(show);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    Profile::writeString("Animator", "FileName", show);
    g_strCatFileInMemory[1].clear();

    CAnimatorDlg* dlg = open();
    ASSERT_EQ(g_strCatFileName[1], show);
    chosen.clear(); // the user cancels the dialog that Save shows
    EXPECT_TRUE(traced([&] { run(dlg, FileSave); }).empty());
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].mode, FileDialogRequest::Save);
    EXPECT_EQ(dialogs[0].fileName, show); // proposed, with the replace question
    EXPECT_TRUE(dialogs[0].overwritePrompt);
    QFile file(show);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    file.close();

    // Once the catalogue is open, Save writes it at once; likewise after the
    // toolbar's reload of the last catalogue.
    chosen = show;
    run(dlg, FileOpen);
    EXPECT_EQ(frameCount(5), 2);
    EXPECT_EQ(traced([&] { run(dlg, FileSave); }),
              std::vector<std::string>{"savecat(1, \"" + show.toStdString() + "\")"});
    g_strCatFileInMemory[1].clear();
    doc->OnCmdMsg(cmd::CatReload);
    EXPECT_EQ(traced([&] { run(dlg, FileSave); }),
              std::vector<std::string>{"savecat(1, \"" + show.toStdString() + "\")"});
    EXPECT_EQ(dialogs.size(), 2u);
}

TEST_F(Animator, LoadingALargeFrameIntoTheEditorSaysWhatWasLeftOut)
{
    for (int k = 0; k < 10007; ++k)
        DisplaySetPicPoint(1, std::uint16_t(k), std::uint16_t(k), 0, 0, 1, 0, 255, 255, 255);
    displaysetpic(1, 12, 10007);
    putFrame(13, {{0.5, 0.5}});
    CAnimatorDlg* dlg = open();
    dlg->Frames().m_nSelFrame = 12;
    run(dlg, AnimatorToEditor);
    EXPECT_EQ(doc->CurrentLayer().GetPointCount(), 10000);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("last 7 points were left out")) << messages[0].toStdString();

    messages.clear();
    dlg->Frames().m_nSelFrame = 13;
    run(dlg, AnimatorToEditor);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(Animator, TheFileMenusIldaExportReportsAFailure)
{
    chosen = data.file("no/such/folder/out.ild");
    doc->OnCmdMsg(cmd::ExportIlda);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], chosen + ": " + QString::fromUtf8(halvern_last_error()));
}

} // namespace
