// A save that fails says why, keeps the old file byte for byte and keeps the
// work marked unsaved, so that closing still asks about it.

#include "FileSizeLimit.h"
#include "MainWindowTestSupport.h"

#include "engine/AtomicFile.h"
#include "platform/Profile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <optional>

namespace {

QByteArray content(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

using SaveFailures = MainWindowTest;

TEST_F(SaveFailures, CtrlSOnAFullDiskOrOverAReadOnlyFileKeepsTheFileAndTheWork)
{
    start();
    const QString path = data.file("shows/twenty.pic");
    QDir().mkpath(data.file("shows"));
    for (int k = 0; k < 20; ++k)
        doc()->CurrentLayer().AppendPoint(C3DPoint(0.02 * k, 0.5, 0.5));
    ASSERT_TRUE(doc()->DoSave(path));
    const QByteArray old = content(path);
    ASSERT_EQ(old.size(), 14 + 20 * 11);
    doc()->SaveUndo();
    doc()->CurrentLayer().AppendPoint(C3DPoint(0.9, 0.9, 0.5));
    doc()->SetModifiedFlag();

    enum Fault { FullDisk, FailedSync, FailedClose, FailedRename, ReadOnly };
    struct Case {
        const char* what;
        Fault fault;
        QString message; // how the message ends
    };
    const QString eio = "Input/output error.";
    const Case cases[] = {
        {"full disk", FullDisk, "File too large."},
        // The last steps of a save fail only on a failing disk.
        {"failed sync", FailedSync, eio},
        {"failed close", FailedClose, eio},
        {"failed rename", FailedRename, eio},
        {"read-only file", ReadOnly, "Existing file " + path + " is not writable."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.fault == ReadOnly)
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                            QFileDevice::ReadOther);
        static Fault planted;
        planted = c.fault;
        fileio::setSaveStepHookForTest([](fileio::SaveStep step) {
            const bool fails = (planted == FailedSync && step == fileio::SaveStep::Sync) ||
                               (planted == FailedClose && step == fileio::SaveStep::Close) ||
                               (planted == FailedRename && step == fileio::SaveStep::Rename);
            return fails ? EIO : 0;
        });
        messages.clear();
        {
            std::optional<FileSizeLimit> full;
            if (c.fault == FullDisk)
                full.emplace();
            QTest::keyClick(frame(), Qt::Key_S, Qt::ControlModifier);
        }
        fileio::setSaveStepHookForTest(nullptr);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].endsWith(c.message)) << messages[0].toStdString();
        EXPECT_EQ(content(path), old);
        EXPECT_EQ(QDir(data.file("shows")).entryList(QDir::Files | QDir::Hidden),
                  QStringList{"twenty.pic"});
        EXPECT_TRUE(doc()->IsModified());
    }

    // Closing still asks about the work.
    answer = MessageAnswer::Cancel;
    messages.clear();
    frame()->close();
    EXPECT_EQ(messages.size(), 1);
    EXPECT_TRUE(frame()->isVisible());
}

// Ctrl+S on a file whose folder was moved away says so and asks for another
// name, as for every file that cannot be saved where it is; the work then
// goes where the user chose.
TEST_F(SaveFailures, CtrlSAfterTheFolderWasMovedAwaySaysWhyAndAsksForAName)
{
    start();
    QDir().mkpath(data.file("shows"));
    const QString path = data.file("shows/moved.pic");
    doc()->CurrentLayer().AppendPoint(C3DPoint(0.2, 0.2, 0.5));
    ASSERT_TRUE(doc()->DoSave(path));
    doc()->CurrentLayer().AppendPoint(C3DPoint(0.8, 0.8, 0.5));
    doc()->SetModifiedFlag();
    ASSERT_TRUE(QDir().rename(data.file("shows"), data.file("moved")));

    chosen = data.file("elsewhere.pic");
    QTest::keyClick(frame(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(messages, QStringList{path + " could not be saved. Its folder " + data.file("shows") +
                                    " does not exist."});
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].title, "Save As");
    EXPECT_EQ(content(chosen).size(), 14 + 2 * 11);
    EXPECT_EQ(doc()->GetPathName(), chosen);
    EXPECT_FALSE(doc()->IsModified());
    EXPECT_FALSE(QFileInfo::exists(data.file("shows")));
}

// The settings are written as the program closes; when they cannot be, the
// user hears it and the profile on disk keeps its last content.
TEST_F(SaveFailures, ClosingSaysWhenTheSettingsCannotBeWritten)
{
    start();
    ASSERT_TRUE(Profile::sync());
    const QString profile = Profile::fileName();
    const QByteArray old = content(profile);
    ASSERT_FALSE(old.isEmpty());
    Profile::writeString("Test", "Changed", QString(200, QLatin1Char('x')));
    {
        FileSizeLimit full;
        frame()->close();
    }
    EXPECT_EQ(messages, QStringList{"The settings could not be saved in " + profile + "."});
    EXPECT_EQ(content(profile), old);
}

} // namespace
