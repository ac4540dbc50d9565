/*
 * Carries the scanning parameters between the profile section, the window's ScanningValues record
 * and the engine. The readers pull each numeric value through its Range, so an out-of-range stored
 * number arrives clamped, and they reduce each switch key to 0 or 1. The writers store single
 * integers under the section through write. The send functions narrow each value to the byte or
 * word the engine call takes and pass the track, and for some calls the sub index, straight
 * through. Nothing here keeps state between calls.
 */
#include "laser/ScanningParameters.h"

#include "engine/halvern.h"
#include "model/Globals.h"
#include "platform/Profile.h"

#include <algorithm>
#include <cmath>

namespace scanning {

namespace {

using namespace scanningkeys;

// Clamps whatever the profile holds: with kBlankingRange a stored 35 reads as 20 and a stored -4
// as 0.
int readInt(const Key& key, Range range)
{
    return range.clamp(read(key));
}

// A key that isSet accepts becomes 1 and any other becomes 0, so the switch fields hold only 0 or
// 1.
int readSwitch(const Key& key)
{
    return isSet(key) ? 1 : 0;
}

void write(const Key& key, int value)
{
    Profile::writeInt(kSection, name(key), value);
}

} // namespace

// Only the numeric fields are read; the switches keep the first-start values a new record starts
// with.
ScanningValues readStoredValues()
{
    ScanningValues v;
    v.maxdistBlanked = readInt(kMaxdistBlanked, kDistanceRange);
    v.maxdistDrawn = readInt(kMaxdistDrawn, kDistanceRange);
    v.postBlankingOff = readInt(kPostBlankingOff, kBlankingRange);
    v.postBlankingOn = readInt(kPostBlankingOn, kBlankingRange);
    v.preBlankingOff = readInt(kPreBlankingOff, kBlankingRange);
    v.preBlankingOn = readInt(kPreBlankingOn, kBlankingRange);
    v.pointRate = readInt(kPointRate, kPointRateRange);
    v.toStartPoint = readInt(kToStartPoint, kToStartPointRange);
    v.optimizeVal1 = readInt(kOptimizeVal1, kMaxRepeatsRange);
    v.optimizeVal2 = readInt(kOptimizeVal2, kOptimizeRange);
    v.optimizeVal3 = readInt(kOptimizeVal3, kOptimizeRange);
    v.optimizeVal4 = readInt(kOptimizeVal4, kOptimizeRange);
    v.world = readInt(kWorld, kWorldRange);
    return v;
}

// When withSoftSwitches is false, the three soft switches come from current rather than from the
// profile, so a reload keeps what the window already holds for them.
ScanningValues readWindowValues(const ScanningValues& current, bool withSoftSwitches)
{
    ScanningValues v = readStoredValues();
    v.hiddenSurface = readSwitch(kHiddenSurface);
    v.rgbFlag = readSwitch(kRGBFlag);
    v.optimize = readSwitch(kOptimize);
    v.showTestPic = readSwitch(kShowTestPic);
    if (withSoftSwitches) {
        v.softBlank = readSwitch(kSoftBlank);
        v.softColor = readSwitch(kSoftColor);
        v.deepthue = readSwitch(kDeepthue);
    } else {
        v.softBlank = current.softBlank;
        v.softColor = current.softColor;
        v.deepthue = current.deepthue;
    }
    return v;
}

// Ors one bit for each set switch; showTestPic has no bit. With hiddenSurface and rgbFlag set and
// the rest 0, the word is 0x0008 | 0x0400 = 0x0408.
std::uint16_t flagWord(const ScanningValues& v)
{
    std::uint16_t word = 0;
    if (v.hiddenSurface)
        word |= kFlagHiddenSurface;
    if (v.softBlank)
        word |= kFlagSoftBlank;
    if (v.softColor)
        word |= kFlagSoftColor;
    if (v.deepthue)
        word |= kFlagDepthCue;
    if (v.rgbFlag)
        word |= kFlagRGB;
    if (v.optimize)
        word |= kFlagOptimize;
    return word;
}

void writePointRate(const ScanningValues& v)
{
    write(kPointRate, v.pointRate);
}

void writeOptimizeValues(const ScanningValues& v)
{
    write(kOptimizeVal1, v.optimizeVal1);
    write(kOptimizeVal2, v.optimizeVal2);
    write(kOptimizeVal3, v.optimizeVal3);
    write(kOptimizeVal4, v.optimizeVal4);
}

void writeFlagKeys(const ScanningValues& v)
{
    write(kRGBFlag, v.rgbFlag);
    write(kSoftBlank, v.softBlank);
    write(kSoftColor, v.softColor);
    write(kDeepthue, v.deepthue);
    write(kOptimize, v.optimize);
    Profile::writeInt(QStringLiteral("VextorDlg"), QStringLiteral("ShowAsRGB"), v.rgbFlag);
}

// The four optimisation values go through writeOptimizeValues, so both writers store them under
// the same keys.
void writeOnClose(const ScanningValues& v)
{
    write(kPreBlankingOn, v.preBlankingOn);
    write(kPreBlankingOff, v.preBlankingOff);
    write(kPostBlankingOff, v.postBlankingOff);
    write(kPostBlankingOn, v.postBlankingOn);
    write(kMaxdistDrawn, v.maxdistDrawn);
    write(kMaxdistBlanked, v.maxdistBlanked);
    write(kToStartPoint, v.toStartPoint);
    write(kPointRate, v.pointRate);
    write(kWorld, v.world);
    write(kRGBFlag, v.rgbFlag);
    write(kOptimize, v.optimize);
    write(kHiddenSurface, v.hiddenSurface);
    writeOptimizeValues(v);
    write(kShowTestPic, v.showTestPic);
}

// The arguments follow the engine's order (post-off, post-on, pre-off, pre-on, blanked, drawn),
// not the record's field order. Values within kBlankingRange and kDistanceRange fit their byte and
// word casts.
void sendBlanking(int track, int sub, const ScanningValues& v)
{
    displaydynamicint(track, std::uint8_t(sub), std::uint8_t(v.postBlankingOff),
                      std::uint8_t(v.postBlankingOn), std::uint8_t(v.preBlankingOff),
                      std::uint8_t(v.preBlankingOn), std::uint16_t(v.maxdistBlanked),
                      std::uint16_t(v.maxdistDrawn));
}

void sendOptimizeValues(int track, const ScanningValues& v)
{
    displayopt2dval(track, v.optimizeVal1, v.optimizeVal2, v.optimizeVal3, v.optimizeVal4);
}

void sendPointRate(int track, const ScanningValues& v)
{
    displaypointrate(track, std::uint8_t(v.pointRate));
}

void sendToStartPoint(int track, const ScanningValues& v)
{
    displaytostartpoint(track, std::uint8_t(v.toStartPoint));
}

void sendWorld(int track, int sub, const ScanningValues& v)
{
    displayworld(track, std::uint16_t(sub), std::uint8_t(v.world));
}

void sendFlags(int track, int sub, std::uint16_t flags)
{
    displayflags(track, std::uint16_t(sub), flags);
}

void sendWorldShiftSize(int track, int world, const ShiftSize& s)
{
    // The window only holds offsets within -1..1; the clamp keeps the integer
    // conversion defined for any caller.
    auto units = [](double offset) {
        // NaN and infinity become 0 before the clamp, because std::clamp gives no meaningful
        // result for NaN.
        if (!std::isfinite(offset))
            return 0;
        // Offset 0.5 gives trunc(32767.5) = 32767, and offset -1 gives -65535.
        return int(std::trunc(std::clamp(offset, kShiftSizeMin, kShiftSizeMax) * 65535.0));
    };
    // A mirrored axis is sent as a negative size: size 1.0 with invertX set gives sizeX -1.0 and
    // sizeY 1.0.
    const double sizeX = s.invertX ? -s.size : s.size;
    const double sizeY = s.invertY ? -s.size : s.size;
    displayworldsetshiftsize(track, std::uint16_t(world), units(s.offsetX), units(s.offsetY), sizeX,
                             sizeY, 0.0, 0.0, 1.0, 1.0, 0.0);
}

// The relative part is appended to g_strDataPath as it stands, with no separator added.
QString defaultTestPicture()
{
    return g_strDataPath + QStringLiteral("PIC/Testpictures/Testpic.pic");
}

} // namespace scanning
