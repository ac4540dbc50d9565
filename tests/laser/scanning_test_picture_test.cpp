// The test picture of the scanning-parameter window: choosing it, showing it
// in place of the edited picture and putting the edited picture back.

#include "scanning_fixture.h"

#include "PipeWatch.h"
#include "ReadRefused.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

std::string quoted(const QString& path)
{
    return "\"" + path.toStdString() + "\"";
}

// A test-picture file; what it holds is the engine's matter.
QString makeFile(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("test");
    return path;
}

} // namespace

TEST_F(ScanningTest, APictureFileIsOutputWithTheStoredValuesWhateverTheCaseOfItsExtension)
{
    const QString path = makeFile(data.file("Ring.PIC"));
    Profile::writeString("Setting", "TestPicture", path);
    Profile::writeInt("ScanningParameter", "PreBlankingON", 9);
    open();
    type("PreBlankOn", "3"); // the window's own value, not yet stored
    const auto calls = traced([&] { box("ShowTestpic")->click(); });
    EXPECT_THAT(calls, ElementsAre("displayloadpic(1, " + quoted(path) + ", 65535)",
                                   "displayopt2dval(1, 5, 10, 5, 5)",
                                   "displaydynamicint(1, 0, 5, 2, 2, 9, 1500, 1200)",
                                   "displayflags(1, 0, 1536)", "displayframe(1, 0, 65535)",
                                   "displayvisualupdate(1)"));
    // The window keeps what the user typed; closing stores it.
    EXPECT_EQ(dlg->values().preBlankingOn, 3);
    EXPECT_EQ(edit("PreBlankOn")->text(), "3");

    // Unticked, the edited picture goes back on the output.
    const auto back = traced([&] { box("ShowTestpic")->click(); });
    ASSERT_GE(back.size(), 3u);
    EXPECT_EQ(back[0], "displayframe(1, 0, 65532)");
    EXPECT_EQ(back[1], "displayvisualupdate(1)");
    EXPECT_EQ(back[2], "displaysetpic(1, 65532, 0)"); // the document's laser update
    button("Close")->click();
    EXPECT_EQ(stored("PreBlankingON"), 3);
}

TEST_F(ScanningTest, AnIldaFileBringsTheIldaPaletteAndNoBlanking)
{
    const QString path = makeFile(data.file("Beams.Ild"));
    Profile::writeString("Setting", "TestPicture", path);
    open();
    const int strips = stripRepaints;
    EXPECT_THAT(traced([&] { box("ShowTestpic")->click(); }),
                ElementsAre("displayimportilda(1, " + quoted(path) + ", 65535)",
                            "displaydynamicint(1, 0, 0, 0, 0, 0, 65535, 65535)",
                            "displayloadpal(1, 0, " + quoted(data.file("PAL/ILDA.pal")) + ")",
                            "displayflags(1, 0, 0)", "displayframe(1, 0, 65535)",
                            "displayvisualupdate(1)"));
    EXPECT_EQ(stripRepaints, strips + 1);
}

TEST_F(ScanningTest, OtherFilesLoadNothingButTheSlotIsOutput)
{
    // The stored path's default lies in the data folder's picture folder,
    // spelt as the data folder makes it (file names are case-sensitive).
    makeFile(data.file("PIC/Testpictures/Testpic.pic"));
    open();
    EXPECT_THAT(traced([&] { box("ShowTestpic")->click(); }),
                Contains("displayloadpic(1, " + quoted(data.file("PIC/Testpictures/Testpic.pic")) +
                         ", 65535)"));
    box("ShowTestpic")->click();
    for (const char* name : {"Ring.txt", "Ring", "pic", "dir.pic/Ring", "Ring.pic.bak"}) {
        Profile::writeString("Setting", "TestPicture", makeFile(data.file(name)));
        EXPECT_THAT(traced([&] { box("ShowTestpic")->click(); }),
                    ElementsAre("displayframe(1, 0, 65535)", "displayvisualupdate(1)"))
            << name;
        box("ShowTestpic")->click();
    }
}

TEST_F(ScanningTest, AStoredShowTestPicOutputsTheTestPictureUntilTheWindowCloses)
{
    Profile::writeInt("ScanningParameter", "ShowTestPic", 1);
    Profile::writeString("Setting", "TestPicture", makeFile(data.file("Ring.pic")));
    addViews(1);
    const auto calls = traced([&] { open(); });
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2], "displayframe(1, 0, 65535)");
    EXPECT_TRUE(box("ShowTestpic")->isChecked());

    const auto closing = traced([&] { button("Close")->click(); });
    EXPECT_THAT(closing, Contains("displayframe(1, 0, 65532)"));
    EXPECT_EQ(stored("ShowTestPic"), 1);
}

TEST_F(ScanningTest, BrowsingChoosesStoresAndOutputsATestPicture)
{
    open();
    // Cancel changes nothing.
    EXPECT_THAT(traced([&] { button("Browse")->click(); }), IsEmpty());
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].mode, FileDialogRequest::Open);
    EXPECT_EQ(dialogs[0].folder, data.file("Testpictures"));
    EXPECT_EQ(dialogs[0].filter, "Testpictures(*.pic;*.ild;)|*.pic;*.ild");
    EXPECT_EQ(dialogs[0].defaultExtension, "PIC");
    EXPECT_EQ(dialogs[0].fileName, "");
    EXPECT_EQ(Profile::getString("Setting", "TestPicture", "none"), "none");

    Profile::writeString("Curve", "Path", "/pictures");
    type("World", "2");
    chosen = makeFile(data.file("Star.pic"));
    const int repaints = previewRepaints;
    const auto calls = traced([&] { button("Browse")->click(); });
    EXPECT_EQ(dialogs[1].folder, "/pictures");
    EXPECT_THAT(calls, ElementsAre("displayreset(1, 0)", "displayinittrack(0)",
                                   "displayloadpic(1, " + quoted(chosen) + ", 65535)",
                                   "displayopt2dval(1, 5, 10, 5, 5)",
                                   "displaydynamicint(1, 0, 5, 2, 2, 5, 1500, 1200)",
                                   "displayflags(1, 0, 1536)", "displayframe(1, 0, 65535)",
                                   "displaypointrate(1, 25)", "displayworld(1, 0, 2)",
                                   "displayvisualupdate(1)"));
    EXPECT_EQ(Profile::getString("Setting", "TestPicture", ""), chosen);
    EXPECT_EQ(edit("Testpicture")->text(), "Star.pic");
    EXPECT_EQ(previewRepaints, repaints + 1);

    // The next browse starts from the stored picture.
    chosen.clear();
    button("Browse")->click();
    EXPECT_EQ(dialogs[2].fileName, data.file("Star.pic"));
}

TEST_F(ScanningTest, AMissingTestPictureIsReportedAndTheEditedPictureStaysOn)
{
    const QString path = data.file("Gone.pic");
    Profile::writeString("Setting", "TestPicture", path);
    open();
    EXPECT_THAT(traced([&] { box("ShowTestpic")->click(); }), IsEmpty());
    EXPECT_EQ(messages, QStringList{path + " was not found."});

    // Stored as shown, the window says so again when it opens.
    button("Close")->click();
    messages.clear();
    open();
    EXPECT_EQ(messages, QStringList{path + " was not found."});
}

// What cannot be a test picture (a link to a device, a named pipe, a folder,
// a file the user may not read) is called what it is, chosen or stored, and
// the last test picture stays: on the output, in the profile and the field.
TEST_F(ScanningTest, WhatCannotBeReadIsNamedAndTheLastTestPictureStays)
{
    const QString last = makeFile(data.file("Ring.pic"));
    const QString zero = data.file("zero.pic");
    ASSERT_TRUE(QFile::link("/dev/zero", zero));
    const QString pipe = data.file("pipe.pic");
    ASSERT_TRUE(makePipe(pipe));
    const QString folder = data.file("folder.pic");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString secret = makeFile(data.file("secret.pic"));
    ReadRefused refused(secret);
    struct Case {
        QString path;
        QString message;
    };
    std::vector<Case> cases = {
        {zero, zero + " is a device, not a file, so nothing was opened."},
        {pipe, pipe + " is a named pipe, not a file, so nothing was opened."},
        {folder, {}}, // worded by the file layer; it names the folder
    };
    if (refused.refused())
        cases.push_back({secret, secret + " could not be accessed. Permission denied."});
    else
        std::printf("this user may read every file: the refused file is not tried\n");

    Profile::writeInt("ScanningParameter", "ShowTestPic", 1);
    Profile::writeString("Setting", "TestPicture", last);
    open();
    ASSERT_TRUE(messages.isEmpty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        messages.clear();
        chosen = c.path;
        std::vector<std::string> calls;
        EXPECT_TRUE(returnsWithoutWaitingOn(
            pipe, [&] { calls = traced([&] { button("Browse")->click(); }); }));
        EXPECT_THAT(calls, IsEmpty());
        ASSERT_EQ(messages.size(), 1);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(messages[0], c.message);
        }
        EXPECT_TRUE(messages[0].contains(c.path));
        EXPECT_FALSE(messages[0].contains("not found"));
        EXPECT_EQ(Profile::getString("Setting", "TestPicture", ""), last);
        EXPECT_EQ(edit("Testpicture")->text(), "Ring.pic");

        // Stored, it is named when the test picture is ticked on, and the
        // edited picture stays on the output.
        Profile::writeString("Setting", "TestPicture", c.path);
        box("ShowTestpic")->click();
        messages.clear();
        EXPECT_TRUE(returnsWithoutWaitingOn(
            pipe, [&] { calls = traced([&] { box("ShowTestpic")->click(); }); }));
        EXPECT_THAT(calls, IsEmpty());
        EXPECT_EQ(messages.size(), 1);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(messages.value(0), c.message);
        }
        Profile::writeString("Setting", "TestPicture", last);
    }
    EXPECT_TRUE(isStill(pipe, S_IFIFO));
}
