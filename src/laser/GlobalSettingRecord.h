#pragma once
// The global output settings of one scanner: two safety zones, the mapping
// of the six laser colour channels to red, green, blue and intensity, the
// position and size of the XY output, colour limits, point-rate factor,
// physical outputs, overall intensity, colour shift, the DMX and point-repeat
// maps and the true-colour table.
//
// They are kept in the scanner's GSX file, "globalsetting<N>.gsx" in the data
// folder: a binary archive without header, little-endian, doubles as IEEE
// values and ints as 4 bytes, in the order of Write. With 29 unnamed
// true-colour entries the file has 2901 bytes.

#include "laser/TrueColorEntry.h"

#include <QString>

#include <array>
#include <cstdint>

class Archive;

struct GlobalSettingRecord {
    static constexpr int kChannels = 6;
    static constexpr int kOutputs = 8;
    static constexpr int kDmxChannels = 512;
    static constexpr int kRepeats = 16;
    static constexpr int kTrueColors = 29;
    // Columns of a channel's weights in the matrix (its order in the file).
    enum Weight { Blue, Green, Intensity, Red };
    // Colours of the minimum and maximum pairs.
    enum Limit { LimitRed, LimitGreen, LimitBlue, LimitIntensity };

    // The defaults for scanner N (output N on, the others off) and a table of
    // 29 white, unnamed true-colour entries.
    explicit GlobalSettingRecord(int scanner = 0);

    // Every setting to its default, outputs from the scanner; true colour is
    // switched off. The true-colour entries stay as they are.
    void ResetDefaults(int scanner);

    void Write(Archive& ar) const;
    // Reads a whole record. The entry count may be below 29 (the further
    // entries keep theirs) or above (entries after the 29th are not read).
    // Throws ArchiveError when the data ends early or the count is negative;
    // the record may then be partly read, so read into a copy.
    void Read(Archive& ar);

    // Loads the file into this record, which changes only when the whole file
    // was read; throws ArchiveError otherwise.
    void LoadFile(const QString& path);
    // Writes the file, replacing the old one only when complete; throws
    // ArchiveError when that fails.
    void SaveFile(const QString& path) const;

    // Gives every double that is not a finite number (NaN, infinite) the
    // default it has for scanner N; true when any was replaced.
    bool ReplaceNonFinite(int scanner);

    // The stored settings of scanner N as the output should run with them:
    // its file when there is one, else the defaults. A file that cannot be
    // read leaves the defaults, and values that are no finite number take
    // theirs. The result is empty when all went well, else a message naming
    // the file.
    QString LoadStored(int scanner);

    // Sends the whole set to scanner N and commits it: the output mask, the
    // global values, the 29 true-colour entries, the true-colour switch.
    void ToEngine(int scanner) const;
    // Bit k set for each physical output k (1..8) that carries the scanner.
    int OutputMask() const;

    bool operator==(const GlobalSettingRecord&) const = default;

    double zone1[4]; // x1, y1, x2, y2 as fractions of the output field
    double zone1Intensity;
    double zone2[4];
    double zone2Intensity;
    double matrix[kChannels][4]; // per channel C0..C5: blue, green, intensity, red
    double delta;                // step of the up-downs of the dialog
    double moveX;
    double moveY;
    double sizeX;
    double sizeY;
    int sizeLock;
    int invertColours;
    int invertX;
    int invertY;
    int swapXY;
    int analogBlanking;
    double minimum[4]; // red, green, blue, intensity
    double maximum[4];
    double pointRateFactor;
    int outputs[kOutputs];
    double intensity;
    int colourShift;
    std::array<std::uint16_t, kDmxChannels> dmxIn;
    std::array<std::uint16_t, kDmxChannels> dmxOut;
    std::array<std::uint8_t, kRepeats> repeatMap;
    int trueColorEnabled;
    std::array<TrueColorEntry, kTrueColors> trueColors;
};

// The GSX file of scanner N in the data folder.
QString GlobalSettingPath(int scanner);

// The scanners whose global settings the program keeps (the toolbar's six).
constexpr int kGlobalSettingScanners = 6;

// Sends every scanner's stored global settings to the engine, so that the
// output runs from the start with what the Global Setting dialog will show.
// Damaged files are not reported here; the dialog reports them when opened.
void SendStoredGlobalSettings();
