#pragma once
// What several fuzz targets share: the registry of targets, a scratch folder
// for the files that the engine and the dialogs read by path, and a fresh
// settings profile for each input.

#include "FuzzTarget.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <string>

namespace fuzz {

// Every target linked into this program, by name.
const std::map<std::string, Entry>& targets();

// A folder of this process for scratch files (in memory where the system
// offers it), made on first use.
const QString& scratchFolder();
// Writes the bytes to the scratch file of the name and returns its path in
// the file-system encoding, as the engine takes it.
std::string writeScratchFile(const QString& name, const std::uint8_t* data, std::size_t size);
std::string writeScratchFile(const QString& name, const QByteArray& bytes);
QByteArray readScratchFile(const QString& name);

// Answers every message box with OK and cancels every file, colour and
// parameter dialog, so that no input waits for a user; false restores the
// real dialogs.
void answerDialogs(bool on = true);

// Points the settings profile (and the INI file beside it) at an empty
// folder, so that an input sees no value of an earlier one.
void freshProfile();

} // namespace fuzz
