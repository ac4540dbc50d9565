#pragma once
// World records: one of the 32 worlds (output geometries) of a scanner, a
// name, 17 values and a projection sub-record. Each editor view holds 32 of
// them and seeds them when it is built; seeding also makes sure that the
// default worlds of scanners 1 to 4 exist as WDX files in the data folder's
// "world" folder, writing those that are missing and reading the others.
//
// A WDX file "world/Scanner <n> - <name>.wdx" is a binary archive without
// header, little-endian: the name as an archive string, values 1 to 17,
// the projection's int value, projection values 1 to 10 (11 to 14 are not
// stored) and the 1868 reserved bytes. For a name of n characters (below
// 255) the file has 2096 + 2n bytes.

#include <QString>

#include <array>
#include <cstdint>

class Archive;

struct WorldProjection {
    static constexpr int kValues = 14;
    static constexpr int kStoredValues = 10;
    static constexpr int kReservedSize = 1868;

    void Write(Archive& ar) const;
    // Reads the int value, values 1 to 10 and the reserved block; throws
    // ArchiveError when the data ends early.
    void Read(Archive& ar);
    // The int value and the 14 values to their defaults; the reserved block
    // keeps its content.
    void ResetValues();

    bool operator==(const WorldProjection&) const = default;

    std::int32_t m_nValue = 0;
    std::array<double, kValues> m_dValues = {0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0};
    std::array<std::uint8_t, kReservedSize> m_reserved{};
};

struct WorldSetting {
    static constexpr int kValues = 17;
    static constexpr int kWorlds = 32;
    // Scanners whose default worlds are kept as files.
    static constexpr int kFileScanners = 4;

    void Write(Archive& ar) const;
    // Reads a record; the stored name replaces this record's name only when
    // takeName is set. Throws ArchiveError when the data ends early (the
    // record may then be partly read: read into a copy).
    void Read(Archive& ar, bool takeName);

    // Reads the record's WDX file of the scanner (1 to 4) into it, keeping the
    // record's name. False when the record has no name, the scanner keeps no
    // files or the file does not exist. A file that cannot be read (too short,
    // unreadable) leaves the record as it was, is reported once per run, and
    // counts as loaded, so it is not overwritten.
    bool LoadWorldRecord(int scanner);
    // Writes the record's WDX file of the scanner (1 to 4), creating the
    // "world" folder first (one level: the data folder must exist). A folder
    // that cannot be created shows "Error creating directory : <data>world"
    // and nothing is written; each failure is reported once per run.
    void SaveWorldRecord(int scanner);
    // The defaults of world `world` of the scanner: names and values of
    // worlds 0 to 3 (world 3 only for scanner 1) for scanners up to 16, else
    // a plain record; for scanners 1 to 4 the file is then read, or written
    // when it cannot be loaded. The reserved block keeps its content.
    void EnsureDefaultWorld(int world, int scanner);

    bool operator==(const WorldSetting&) const = default;

    QString m_strName;
    std::array<double, kValues> m_dValues = {0, 0, 1, 1, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0};
    WorldProjection m_projection;
};

using WorldSettings = std::array<WorldSetting, WorldSetting::kWorlds>;

// Seeds a view's 32 world records: for scanners 1 to 15, every world number
// 0 to 31 through EnsureDefaultWorld on the record of that number. The
// records then hold what the last scanner left: Audience, Beam and Screen in
// records 0 to 2 and plain defaults in the others.
void SeedWorldRecords(WorldSettings& worlds);

// The WDX file of a named world of a scanner; empty when the data folder is
// not set or the name cannot be part of a file name.
QString WorldFilePath(int scanner, const QString& name);
