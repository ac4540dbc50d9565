// Each scanner has a picture library of its own, and each library remembers
// its own catalogue file: Save never writes one scanner's frames into another
// scanner's catalogue, and closing asks about every scanner's changed library.

#include "AnimatorTestSupport.h"

#include "app/AnimatorCommandIds.h"
#include "engine/halvern_host.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <unistd.h>

using namespace animcmd;

namespace {

QByteArray content(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void putFrameOn(int track, int frame)
{
    auto pic = std::make_unique<C3DObject>();
    pic->AppendPoint(C3DPoint(0.2, 0.2, 0.5));
    pic->AppendPoint(C3DPoint(0.8, 0.8, 0.5));
    pic->ToEngine(track, std::uint16_t(frame));
}

class LibraryScanners : public Animator {
protected:
    // lib.cat with frame 5, opened on scanner 1 through the animator.
    CAnimatorDlg* openCatalogueOnScannerOne()
    {
        lib = data.file("lib.cat");
        putFrame(5, {{0.1, 0.1}});
        EXPECT_TRUE(savecat(1, QFile::encodeName(lib).constData()));
        clearpicmem(1);
        CAnimatorDlg* dlg = open();
        chosen = lib;
        run(dlg, FileOpen);
        EXPECT_EQ(frameCount(5), 1);
        chosen.clear();
        dialogs.clear();
        return dlg;
    }
    static QString question(const QString& detail)
    {
        return "Save the picture library?\n\n" + detail;
    }

    QString lib;
};

TEST_F(LibraryScanners, SaveWritesTheCurrentScannersFramesToItsOwnCatalogue)
{
    CAnimatorDlg* dlg = openCatalogueOnScannerOne();
    const QByteArray before = content(lib);
    doc->OnScanner(2);
    putFrameOn(2, 0);

    // Scanner 2's library has no catalogue: Save asks, and a cancel writes nothing.
    EXPECT_TRUE(traced([&] { run(dlg, FileSave); }).empty());
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].mode, FileDialogRequest::Save);
    EXPECT_NE(dialogs[0].fileName, lib);
    EXPECT_EQ(content(lib), before);

    const QString two = data.file("two.cat");
    chosen = two;
    run(dlg, FileSave);
    ASSERT_TRUE(loadcat(3, QFile::encodeName(two).constData()));
    EXPECT_EQ(displaygetpic(3, 0), 2);
    EXPECT_EQ(content(lib), before);

    // Each scanner's Save goes on writing its own file, without a dialog.
    doc->OnScanner(1);
    EXPECT_EQ(traced([&] { run(dlg, FileSave); }),
              std::vector<std::string>{"savecat(1, \"" + lib.toStdString() + "\")"});
    doc->OnScanner(2);
    EXPECT_EQ(traced([&] { run(dlg, FileSave); }),
              std::vector<std::string>{"savecat(2, \"" + two.toStdString() + "\")"});
    EXPECT_EQ(dialogs.size(), 2u);
}

TEST_F(LibraryScanners, ClosingAsksAboutEveryChangedLibraryNamingScannerAndFile)
{
    openCatalogueOnScannerOne();
    putFrame(6, {{0.3, 0.3}}); // scanner 1's library changed since it was opened
    putFrameOn(2, 0);          // scanner 2's has no file
    putFrameOn(3, 0);
    ASSERT_TRUE(savecat(3, QFile::encodeName(data.file("three.cat")).constData())); // saved

    answer = MessageAnswer::No;
    EXPECT_TRUE(CAnimatorDlg::SaveAllLibrariesModified(nullptr));
    EXPECT_EQ(messages,
              (QStringList{question("Scanner 1: Yes writes its library to " + lib + "."),
                           question("Scanner 2: its library has no catalogue file yet; Yes asks "
                                    "for one.")}));

    // Yes: scanner 1's catalogue is written; a cancelled Save As for
    // scanner 2 cancels the closing and leaves its library to be saved.
    answer = MessageAnswer::Yes;
    messages.clear();
    EXPECT_FALSE(CAnimatorDlg::SaveAllLibrariesModified(nullptr));
    EXPECT_EQ(messages.size(), 2);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].title, "Save the library of Scanner 2 as");
    EXPECT_FALSE(CAnimatorDlg::LibraryNeedsSaving(1));
    EXPECT_TRUE(CAnimatorDlg::LibraryNeedsSaving(2));
    ASSERT_TRUE(loadcat(4, QFile::encodeName(lib).constData()));
    EXPECT_EQ(displaygetpic(4, 6), 1);

    // A catalogue marked read-only is refused: the closing stops and the
    // library still counts as changed.
    putFrame(7, {{0.3, 0.3}});
    QFile::setPermissions(lib, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    const QByteArray before = content(lib);
    messages.clear();
    EXPECT_FALSE(CAnimatorDlg::SaveAllLibrariesModified(nullptr));
    ASSERT_EQ(messages.size(), 2);
    // The path is said once, where the report of every file names it.
    EXPECT_EQ(messages[1], lib + ": The existing file is not writable.");
    EXPECT_TRUE(CAnimatorDlg::LibraryNeedsSaving(1));
    EXPECT_EQ(content(lib), before);
}

// One catalogue opened on two scanners: saving one scanner's frames over it
// asks first, and the other scanner's Save then asks for a file.
TEST_F(LibraryScanners, ACatalogueThatAnotherScannerHoldsIsReplacedOnlyAfterAsking)
{
    CAnimatorDlg* dlg = openCatalogueOnScannerOne();
    doc->OnScanner(2);
    chosen = lib;
    run(dlg, FileOpen);
    putFrameOn(2, 0);
    const QByteArray before = content(lib);

    // In the real box, Enter keeps the other scanner's catalogue.
    MessageBox::setResponder({});
    QString asked;
    QTimer enter;
    QObject::connect(&enter, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            asked = box->text();
            QTest::keyClick(box, Qt::Key_Return);
        }
    });
    enter.start(20);
    run(dlg, FileSave);
    enter.stop();
    MessageBox::setResponder([this](const MessageRequest& r) {
        messages << r.text;
        return answer;
    });
    EXPECT_TRUE(asked.startsWith(lib + " also holds the library of Scanner 1."))
        << asked.toStdString();
    EXPECT_EQ(content(lib), before);
    EXPECT_TRUE(CAnimatorDlg::LibraryNeedsSaving(2));

    answer = MessageAnswer::No;
    messages.clear();
    run(dlg, FileSave);
    EXPECT_EQ(messages, QStringList{lib + " also holds the library of Scanner 1. Replace it with "
                                          "the frames of Scanner 2?"});
    EXPECT_EQ(content(lib), before);
    EXPECT_TRUE(CAnimatorDlg::LibraryNeedsSaving(2));

    answer = MessageAnswer::Yes;
    run(dlg, FileSave);
    EXPECT_NE(content(lib), before);
    EXPECT_FALSE(CAnimatorDlg::LibraryNeedsSaving(2));
    doc->OnScanner(1);
    chosen.clear();
    dialogs.clear();
    EXPECT_TRUE(traced([&] { run(dlg, FileSave); }).empty());
    EXPECT_EQ(dialogs.size(), 1u);
}

// Another name of the same catalogue (a symbolic link, a hard link, a path
// through "..") is the same file: its Save asks as well, and No keeps it.
TEST_F(LibraryScanners, AnotherNameOfTheCatalogueAsksTooAndNoKeepsIt)
{
    CAnimatorDlg* dlg = openCatalogueOnScannerOne();
    const QByteArray before = content(lib);
    QDir().mkpath(data.file("sub"));
    ASSERT_TRUE(QFile::link(lib, data.file("liblink.cat")));
    ASSERT_EQ(::link(QFile::encodeName(lib).constData(),
                     QFile::encodeName(data.file("hard.cat")).constData()),
              0);
    doc->OnScanner(2);
    for (const QString& name :
         {data.file("liblink.cat"), data.file("hard.cat"), data.file("sub/../lib.cat")}) {
        SCOPED_TRACE(name.toStdString());
        answer = MessageAnswer::No;
        chosen = name;
        clearpicmem(2);
        run(dlg, FileOpen);
        EXPECT_EQ(displaygetpic(2, 5), 1) << "the catalogue's frame, read through this name";
        putFrameOn(2, 0);
        messages.clear();
        run(dlg, FileSave);
        EXPECT_EQ(messages, QStringList{name + " also holds the library of Scanner 1. Replace "
                                               "it with the frames of Scanner 2?"});
        EXPECT_EQ(content(lib), before);
        EXPECT_TRUE(QFileInfo(data.file("liblink.cat")).isSymLink());
    }
}

} // namespace
