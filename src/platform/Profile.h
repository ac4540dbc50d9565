#pragma once
// The application's settings profile: integers and strings filed under
// section/key, each reader passing its own default at the point of use.
// Backed by QSettings("Zantrel", "Vextor") in the native format, i.e. the
// file ~/.config/Zantrel/Vextor.conf; tests point it at a temporary folder.

#include <QString>

#include <cstddef>
#include <functional>

namespace Profile {

int getInt(const QString& section, const QString& key, int defaultValue);
QString getString(const QString& section, const QString& key, const QString& defaultValue);
void writeInt(const QString& section, const QString& key, int value);
void writeString(const QString& section, const QString& key, const QString& value);
// Whether the key holds a value, and its removal (readers then get their defaults).
bool contains(const QString& section, const QString& key);
void remove(const QString& section, const QString& key);

// An integer of a sibling program of the suite (same organisation, other
// application name), read only.
int getSiblingInt(const QString& application, const QString& section, const QString& key,
                  int defaultValue);

// Flushes pending writes to disk. False when the profile file could not be
// written (a full disk, a file or folder the user may not write): the old
// file then stays as it was and this run's settings are not kept.
bool sync();
// The profile file itself.
QString fileName();
// Why the profile file is left alone, empty while it is used: it, or the
// lock file beside it ("Vextor.conf.lock") that guards its writes, is no
// regular file (a named pipe, a device, a folder), or the profile is far too
// large for one. Both files are looked at before each read and write of the
// profile on disk; what is refused is neither read nor written from then
// on, and the run keeps its settings in memory.
QString refusal();
// Whether the run kept the settings it had when its files were refused:
// false when the profile file was refused at the start (the run has
// first-start values), true when only the lock file was, or when the files
// were refused while the program ran.
bool refusalKeepsValues();
// Called once, with refusal(), when the files are refused while the program
// runs (a refusal at the start is for the caller to ask about).
void setRefusalHandler(std::function<void(const QString&)> handler);
// The same for any settings file at path: what it is when it is no regular
// file, or that it holds more than limit bytes; empty for a usable or
// missing file.
QString fileRefusal(const QString& path, std::size_t limit);

// While on, writes are kept in memory for this run only: later reads see
// them, the profile on disk never does. A hidden automation instance runs so,
// so that its settings never overwrite the user's. Switching clears what was
// kept.
void setWritesKeptInMemory(bool on);

// The folder that holds the profile file (~/.config/Zantrel unless moved by
// setStorageFolder); other files of the program's settings live beside it.
QString folder();

// Moves the profile (and the sibling programs' profiles) into another folder;
// used by tests and benchmarks so they never touch the user's settings. The
// profile there is written to disk again.
void setStorageFolder(const QString& folder);

} // namespace Profile
