// Each scanner's picture library and its catalogue file: the file that the
// animator's Save writes, and the question about unsaved libraries that New,
// Open, the catalogue reload and closing the program ask.

#include "app/CAnimatorDlg.h"

#include "engine/halvern.h"
#include "engine/halvern_host.h"
#include "model/EngineFileReport.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/WaitCursor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

std::array<QString, kLibraryScanners + 1> g_strCatFileName = [] {
    std::array<QString, kLibraryScanners + 1> names;
    names.fill(QStringLiteral("UNKNOWN.CAT"));
    return names;
}();
std::array<QString, kLibraryScanners + 1> g_strCatFileInMemory;

int LibraryIndex(int track)
{
    return track >= 1 && track <= kLibraryScanners ? track : 0;
}

namespace {

const QString kSection = QStringLiteral("Animator");

// The other scanner whose library was read from or written to the file in
// this run, or 0.
int otherScannerHolding(const QString& path, int track)
{
    for (int other = 1; other <= kLibraryScanners; ++other)
        if (other != LibraryIndex(track) && !g_strCatFileInMemory[other].isEmpty() &&
            sameFile(g_strCatFileInMemory[other], path))
            return other;
    return 0;
}

// Writes the track's library to its catalogue name and reports a failure
// (a read-only catalogue is refused, not replaced).
bool saveCatalogue(int track, QWidget* parent)
{
    const QString path = g_strCatFileName[LibraryIndex(track)];
    // The same catalogue opened on two scanners: a save of one replaces the
    // frames the other's catalogue holds, which only the user may decide.
    if (const int other = otherScannerHolding(path, track)) {
        MessageRequest r;
        r.text = QStringLiteral("%1 also holds the library of Scanner %2. Replace it with the "
                                "frames of Scanner %3?")
                     .arg(QDir::toNativeSeparators(path))
                     .arg(other)
                     .arg(track);
        r.title = QStringLiteral("Animator");
        r.icon = MessageRequest::Warning;
        r.buttons = MessageRequest::YesNo;
        // Enter keeps the other scanner's catalogue, as it keeps a file in
        // the file dialogs' question whether to replace it.
        r.defaultAnswer = MessageAnswer::No;
        r.parent = parent;
        if (MessageBox::show(r) != MessageAnswer::Yes)
            return false;
    }
    bool ok = false;
    {
        WaitCursor wait;
        ok = savecat(track, QFile::encodeName(path).constData());
    }
    if (!ReportEngineFileResult(ok, path, parent))
        return false;
    // The other scanner's frames are no longer what the file holds: its next
    // Save asks for a file.
    if (const int other = otherScannerHolding(path, track))
        g_strCatFileInMemory[other].clear();
    g_strCatFileInMemory[LibraryIndex(track)] = path;
    return true;
}

// Whether Save writes the library's catalogue without asking for a file.
bool hasOwnCatalogue(int track)
{
    // Without a catalogue of its own yet, Save would write to a made-up name
    // in whatever folder the program runs in; and a name kept from an earlier
    // run, or read into another scanner's library, would be overwritten with
    // frames that never came from it.
    const QString& name = g_strCatFileName[LibraryIndex(track)];
    return !name.isEmpty() && !QFileInfo(name).isRelative() &&
           name == g_strCatFileInMemory[LibraryIndex(track)];
}

QString libraryQuestion(int track)
{
    const QString scanner = QStringLiteral("Scanner %1").arg(track);
    const QString detail =
        hasOwnCatalogue(track)
            ? QStringLiteral("%1: Yes writes its library to %2.")
                  .arg(scanner, QDir::toNativeSeparators(g_strCatFileName[LibraryIndex(track)]))
            : QStringLiteral("%1: its library has no catalogue file yet; Yes asks for one.")
                  .arg(scanner);
    return QStringLiteral("Save the picture library?") + QStringLiteral("\n\n") + detail;
}

} // namespace

bool CAnimatorDlg::SaveLibraryAs(QWidget* parent, int track)
{
    FileDialogRequest r;
    r.mode = FileDialogRequest::Save;
    r.defaultExtension = QStringLiteral("CAT");
    r.filter = kCatalogueFilter;
    r.overwritePrompt = true;
    const QString catdir = Profile::getString(kSection, "catdir", QString());
    r.folder = startFolderOr(QFileInfo(catdir).isDir() ? catdir : GetPathDirectory(catdir),
                             dataPathFromProfile() + "CAT/");
    QString& name = g_strCatFileName[LibraryIndex(track)];
    r.fileName = name;
    // Asked at closing about another scanner's library, the user must see
    // whose frames the file will hold.
    if (track != g_nTrack)
        r.title = QStringLiteral("Save the library of Scanner %1 as").arg(track);
    r.parent = parent;
    const QString path = FileDialog::runSingle(r);
    if (path.isEmpty())
        return false;
    name = path;
    const bool saved = saveCatalogue(track, parent);
    Profile::writeString(kSection, "catdir", name);
    return saved;
}

bool CAnimatorDlg::SaveLibrary(QWidget* parent, int track)
{
    return hasOwnCatalogue(track) ? saveCatalogue(track, parent) : SaveLibraryAs(parent, track);
}

bool CAnimatorDlg::LibraryNeedsSaving(int track)
{
    // A library emptied since it was saved holds nothing to lose.
    return halvern_library_modified(track) && halvern_library_frame_count(track) > 0;
}

bool CAnimatorDlg::SaveLibraryModified(QWidget* parent, int track)
{
    if (!LibraryNeedsSaving(track))
        return true;
    MessageRequest r;
    r.text = libraryQuestion(track);
    r.title = QStringLiteral("Animator");
    r.icon = MessageRequest::Warning;
    r.buttons = MessageRequest::YesNoCancel;
    r.parent = parent;
    switch (MessageBox::show(r)) {
    case MessageAnswer::Yes: return SaveLibrary(parent, track);
    case MessageAnswer::No: return true;
    default: return false;
    }
}

bool CAnimatorDlg::SaveAllLibrariesModified(QWidget* parent)
{
    for (int track = 1; track <= kLibraryScanners; ++track)
        if (!SaveLibraryModified(parent, track))
            return false;
    return true;
}
