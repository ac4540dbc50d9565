/*
 * Reads, writes, resets and repairs the global output record of one scanner, and sends it to the
 * engine. The walker forEachValue fixes the order of the leading ints and doubles, and Write, Read
 * and the non-finite repair all use it. In the file the DMX maps, the repeat map and the
 * true-colour table follow those values. LoadStored resets the defaults, loads the scanner's file
 * into a copy through LoadFile, replaces values that are not finite numbers, clamps the zone
 * intensities and returns a message when something went wrong. ToEngine sends the output mask, the
 * global values and the true-colour entries, and calls displayupdate last.
 * SendStoredGlobalSettings runs LoadStored and then ToEngine for each scanner from 1 to 6.
 */
#include "laser/GlobalSettingRecord.h"

#include "engine/halvern.h"
#include "model/Globals.h"
#include "platform/Archive.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// The fields before the maps and the true-colour table, in file order. One
// list serves reading and writing so that the two can never disagree.
template <typename Record, typename IntOp, typename DoubleOp>
void forEachValue(Record& s, IntOp intField, DoubleOp doubleField)
{
    for (auto& v : s.zone1)
        doubleField(v);
    doubleField(s.zone1Intensity);
    for (auto& v : s.zone2)
        doubleField(v);
    doubleField(s.zone2Intensity);
    // The matrix is walked channel by channel, each channel's four weights in Weight order (blue,
    // green, intensity, red), so the file holds 6 × 4 = 24 doubles here.
    for (auto& channel : s.matrix)
        for (auto& v : channel)
            doubleField(v);
    doubleField(s.delta);
    doubleField(s.moveX);
    doubleField(s.moveY);
    doubleField(s.sizeX);
    doubleField(s.sizeY);
    intField(s.sizeLock);
    intField(s.invertColours);
    intField(s.invertX);
    intField(s.invertY);
    intField(s.swapXY);
    intField(s.analogBlanking);
    // The limits are interleaved per colour (minimum red, maximum red, minimum green, and so on)
    // rather than written as two arrays one after the other.
    for (int c = 0; c < 4; ++c) {
        doubleField(s.minimum[c]);
        doubleField(s.maximum[c]);
    }
    doubleField(s.pointRateFactor);
    for (auto& v : s.outputs)
        intField(v);
    doubleField(s.intensity);
    intField(s.colourShift);
}

// The doubles of a record, in file order.
std::vector<double*> doubleFields(GlobalSettingRecord& s)
{
    std::vector<double*> fields;
    // The int callback does nothing, so the list holds only the doubles. The pointers point into s
    // and are valid only while s lives.
    forEachValue(
        s, [](int&) {}, [&fields](double& v) { fields.push_back(&v); });
    return fields;
}

std::uint8_t flag(int value)
{
    // Turns any non-zero int into 1 for the engine's byte flags; for example a stored 5 is sent as
    // 1.
    return value != 0 ? 1 : 0;
}

} // namespace

GlobalSettingRecord::GlobalSettingRecord(int scanner)
{
    ResetDefaults(scanner);
}

void GlobalSettingRecord::ResetDefaults(int scanner)
{
    // Each safety zone defaults to the whole field, from corner (0,0) to corner (1,1).
    for (double* zone : {zone1, zone2}) {
        zone[0] = zone[1] = 0.0;
        zone[2] = zone[3] = 1.0;
    }
    zone1Intensity = zone2Intensity = 1.0;
    // Channels 0, 1 and 2 get weight 1 on red, green and blue respectively. Channels 3 to 5 get no
    // colour weight. Every channel gets intensity 1.
    for (int c = 0; c < kChannels; ++c) {
        matrix[c][Blue] = c == 2 ? 1.0 : 0.0;
        matrix[c][Green] = c == 1 ? 1.0 : 0.0;
        matrix[c][Intensity] = 1.0;
        matrix[c][Red] = c == 0 ? 1.0 : 0.0;
    }
    delta = 0.01;
    moveX = moveY = 0.0;
    sizeX = sizeY = 0.25;
    sizeLock = 1;
    invertColours = invertX = invertY = swapXY = analogBlanking = 0;
    std::fill(std::begin(minimum), std::end(minimum), 0.0);
    std::fill(std::begin(maximum), std::end(maximum), 1.0);
    pointRateFactor = 1.0;
    // Only output scanner−1 is switched on. For example, scanner 3 sets outputs[2]. Scanner 0 (the
    // constructor's default) leaves every output off.
    for (int k = 0; k < kOutputs; ++k)
        outputs[k] = k + 1 == scanner ? 1 : 0;
    intensity = 1.0;
    colourShift = 1;
    // Both DMX maps default to the identity 1..512, and the repeat map defaults to 0..15.
    for (int i = 0; i < kDmxChannels; ++i)
        dmxIn[i] = dmxOut[i] = std::uint16_t(i + 1);
    for (int i = 0; i < kRepeats; ++i)
        repeatMap[i] = std::uint8_t(i);
    trueColorEnabled = 0;
}

void GlobalSettingRecord::Write(Archive& ar) const
{
    // Ints are written as 32-bit values whatever the size of int. The DMX in and out values are
    // interleaved per channel.
    forEachValue(
        *this, [&ar](const int& v) { ar << std::int32_t(v); }, [&ar](const double& v) { ar << v; });
    for (int i = 0; i < kDmxChannels; ++i)
        ar << dmxIn[i] << dmxOut[i];
    ar.write(repeatMap.data(), kRepeats);
    // The count written is always 29, followed by every entry.
    ar << std::int32_t(trueColorEnabled) << std::int32_t(kTrueColors);
    for (const TrueColorEntry& entry : trueColors)
        entry.Write(ar);
}

void GlobalSettingRecord::Read(Archive& ar)
{
    forEachValue(
        *this,
        [&ar](int& v) {
            std::int32_t raw;
            ar >> raw;
            v = raw;
        },
        [&ar](double& v) { ar >> v; });
    for (int i = 0; i < kDmxChannels; ++i)
        ar >> dmxIn[i] >> dmxOut[i];
    ar.read(repeatMap.data(), kRepeats);
    std::int32_t enabled = 0;
    std::int32_t count = 0;
    // Both start at 0 and are read together as two 32-bit values; the count is checked only after
    // the switch has been stored.
    ar >> enabled >> count;
    trueColorEnabled = enabled;
    if (count < 0)
        throw ArchiveError(ArchiveError::BadFormat, ar.fileName(),
                           QStringLiteral("the number of true-colour entries is negative"));
    // The table has 29 entries; a longer list is not read beyond them.
    const int n = std::min<std::int32_t>(count, kTrueColors);
    // When the count is below 29, the entries past it keep the values they had before the read.
    for (int i = 0; i < n; ++i)
        trueColors[std::size_t(i)].Read(ar);
}

void GlobalSettingRecord::LoadFile(const QString& path)
{
    // The copy starts from *this, so true-colour entries that the file does not cover keep their
    // current values. A throw part-way through leaves *this untouched.
    GlobalSettingRecord loaded = *this;
    Archive::loadFile(path, [&loaded](Archive& ar) { loaded.Read(ar); });
    *this = loaded;
}

void GlobalSettingRecord::SaveFile(const QString& path) const
{
    Archive::storeFile(path, [this](Archive& ar) { Write(ar); });
}

bool GlobalSettingRecord::ReplaceNonFinite(int scanner)
{
    // The defaults on the heap: the record with its maps is a few kilobytes.
    auto defaults = std::make_unique<GlobalSettingRecord>(scanner);
    // Both lists come from the same walker, so index i names the same field in both records. For
    // example, a NaN moveX takes the default 0.0. Int fields are not checked.
    const std::vector<double*> own = doubleFields(*this);
    const std::vector<double*> fallback = doubleFields(*defaults);
    bool replaced = false;
    for (std::size_t i = 0; i < own.size(); ++i) {
        if (!std::isfinite(*own[i])) {
            *own[i] = *fallback[i];
            replaced = true;
        }
    }
    return replaced;
}

QString GlobalSettingRecord::LoadStored(int scanner)
{
    // Resetting first means that a missing file, or one that fails to read, leaves the defaults in
    // place. The true-colour entries are not part of that reset.
    ResetDefaults(scanner);
    const QString path = GlobalSettingPath(scanner);
    if (!QFileInfo(path).isFile())
        return {};
    try {
        LoadFile(path);
    } catch (const ArchiveError& e) {
        return e.message() + QStringLiteral(" The default settings are used instead.");
    }
    // The replacement runs before the clamp, so the clamp never sees a NaN. An infinite zone
    // intensity is replaced by its default of 1.0.
    const bool replaced = ReplaceNonFinite(scanner);
    // A safety zone never passes full intensity, whatever the file holds.
    for (double* zone : {&zone1Intensity, &zone2Intensity})
        *zone = std::clamp(*zone, 0.0, 1.0);
    if (replaced)
        return QStringLiteral("%1 holds values that are not numbers; they were replaced by "
                              "the defaults.")
            .arg(path);
    return {};
}

int GlobalSettingRecord::OutputMask() const
{
    int mask = 0;
    // Output k sets bit k, so bit 0 is never set. For example, outputs[0] and outputs[2] switched
    // on give 2 + 8 = 10.
    for (int k = 1; k <= kOutputs; ++k)
        if (outputs[k - 1] != 0)
            mask |= 1 << k;
    return mask;
}

void GlobalSettingRecord::ToEngine(int scanner) const
{
    displayscannermapping(scanner, OutputMask());
    const auto& m = matrix;
    displayglobal(scanner, zone1[0], zone1[1], zone1[2], zone1[3], zone1Intensity, zone2[0],
                  zone2[1], zone2[2], zone2[3], zone2Intensity, moveX, moveY, sizeX, sizeY,
                  m[0][Red], m[1][Red], m[2][Red], m[3][Red], m[4][Red], m[5][Red], m[0][Green],
                  m[1][Green], m[2][Green], m[3][Green], m[4][Green], m[5][Green], m[0][Blue],
                  m[1][Blue], m[2][Blue], m[3][Blue], m[4][Blue], m[5][Blue], m[0][Intensity],
                  m[1][Intensity], m[2][Intensity], m[3][Intensity], m[4][Intensity],
                  m[5][Intensity], flag(invertColours), flag(analogBlanking), flag(invertX),
                  flag(invertY), flag(swapXY), minimum[LimitRed], maximum[LimitRed],
                  minimum[LimitGreen], maximum[LimitGreen], minimum[LimitBlue], maximum[LimitBlue],
                  minimum[LimitIntensity], maximum[LimitIntensity], pointRateFactor, intensity,
                  std::uint16_t(colourShift), repeatMap.data());
    for (int i = 0; i < kTrueColors; ++i)
        trueColors[std::size_t(i)].ToEngine(scanner, i);
    // The true-colour switch goes after all 29 entries, and displayupdate comes last of all.
    displayupdatetruecolor(scanner, flag(trueColorEnabled));
    displayupdate(scanner);
}

QString GlobalSettingPath(int scanner)
{
    // g_strDataPath is used as the prefix exactly as it is, with no separator added; for example,
    // scanner 3 gives "globalsetting3.gsx" after that prefix.
    return g_strDataPath + QStringLiteral("globalsetting%1.gsx").arg(scanner);
}

void SendStoredGlobalSettings()
{
    // A single heap record serves all six scanners. The messages returned by LoadStored are
    // discarded.
    auto settings = std::make_unique<GlobalSettingRecord>();
    for (int scanner = 1; scanner <= kGlobalSettingScanners; ++scanner) {
        settings->LoadStored(scanner);
        settings->ToEngine(scanner);
    }
}
