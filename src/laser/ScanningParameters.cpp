#include "laser/ScanningParameters.h"

#include "engine/halvern.h"
#include "model/Globals.h"
#include "platform/Profile.h"

#include <algorithm>
#include <cmath>

namespace scanning {

namespace {

const QString kMaxdistBlanked = QStringLiteral("MaxdistBlanked");
const QString kMaxdistDrawn = QStringLiteral("MaxdistDrawn");
const QString kPostBlankingOff = QStringLiteral("PostBlankingOFF");
const QString kPostBlankingOn = QStringLiteral("PostBlankingON");
const QString kPreBlankingOff = QStringLiteral("PreBlankingOFF");
const QString kPreBlankingOn = QStringLiteral("PreBlankingON");
const QString kPointRate = QStringLiteral("PointRate");
const QString kToStartPoint = QStringLiteral("ToStartPoint");
const QString kOptimizeVal1 = QStringLiteral("OptimizeVal1");
const QString kOptimizeVal2 = QStringLiteral("OptimizeVal2");
const QString kOptimizeVal3 = QStringLiteral("OptimizeVal3");
const QString kOptimizeVal4 = QStringLiteral("OptimizeVal4");
const QString kWorld = QStringLiteral("World");
const QString kHiddenSurface = QStringLiteral("Hidden Surface");
const QString kSoftBlank = QStringLiteral("SoftBlank");
const QString kSoftColor = QStringLiteral("SoftColor");
const QString kDeepthue = QStringLiteral("Deepthue");
const QString kRGBFlag = QStringLiteral("RGB_Flag");
const QString kOptimize = QStringLiteral("Optimize");
const QString kShowTestPic = QStringLiteral("ShowTestPic");

int readInt(const QString& key, int def, Range range)
{
    return range.clamp(Profile::getInt(kSection, key, def));
}

int readSwitch(const QString& key, int def)
{
    return Profile::getInt(kSection, key, def) != 0 ? 1 : 0;
}

void write(const QString& key, int value)
{
    Profile::writeInt(kSection, key, value);
}

} // namespace

ScanningValues flagReadDefaults()
{
    ScanningValues d;
    d.preBlankingOn = 6;
    d.preBlankingOff = 0;
    d.postBlankingOff = 6;
    d.postBlankingOn = 0;
    d.maxdistDrawn = 1000;
    d.maxdistBlanked = 1500;
    d.optimizeVal1 = 8;
    d.optimizeVal2 = 15;
    d.optimizeVal3 = 15;
    d.optimizeVal4 = 50;
    return d;
}

ScanningValues testPictureReadDefaults()
{
    ScanningValues d = flagReadDefaults();
    d.toStartPoint = 0;
    d.pointRate = 25;
    d.optimizeVal1 = 5;
    d.optimizeVal2 = 10;
    d.optimizeVal3 = 5;
    d.optimizeVal4 = 5;
    return d;
}

ScanningValues readStoredValues(const ScanningValues& defaults)
{
    ScanningValues v = defaults;
    v.maxdistBlanked = readInt(kMaxdistBlanked, defaults.maxdistBlanked, kDistanceRange);
    v.maxdistDrawn = readInt(kMaxdistDrawn, defaults.maxdistDrawn, kDistanceRange);
    v.postBlankingOff = readInt(kPostBlankingOff, defaults.postBlankingOff, kBlankingRange);
    v.postBlankingOn = readInt(kPostBlankingOn, defaults.postBlankingOn, kBlankingRange);
    v.preBlankingOff = readInt(kPreBlankingOff, defaults.preBlankingOff, kBlankingRange);
    v.preBlankingOn = readInt(kPreBlankingOn, defaults.preBlankingOn, kBlankingRange);
    v.pointRate = readInt(kPointRate, defaults.pointRate, kPointRateRange);
    v.toStartPoint = readInt(kToStartPoint, defaults.toStartPoint, kToStartPointRange);
    v.optimizeVal1 = readInt(kOptimizeVal1, defaults.optimizeVal1, kMaxRepeatsRange);
    v.optimizeVal2 = readInt(kOptimizeVal2, defaults.optimizeVal2, kOptimizeRange);
    v.optimizeVal3 = readInt(kOptimizeVal3, defaults.optimizeVal3, kOptimizeRange);
    v.optimizeVal4 = readInt(kOptimizeVal4, defaults.optimizeVal4, kOptimizeRange);
    v.world = readInt(kWorld, defaults.world, kWorldRange);
    return v;
}

ScanningValues readWindowValues(const ScanningValues& current, bool withSoftSwitches)
{
    const ScanningValues defaults;
    ScanningValues v = readStoredValues(defaults);
    v.hiddenSurface = readSwitch(kHiddenSurface, defaults.hiddenSurface);
    v.rgbFlag = readSwitch(kRGBFlag, defaults.rgbFlag);
    v.optimize = readSwitch(kOptimize, defaults.optimize);
    v.showTestPic = readSwitch(kShowTestPic, defaults.showTestPic);
    if (withSoftSwitches) {
        v.softBlank = readSwitch(kSoftBlank, 0);
        v.softColor = readSwitch(kSoftColor, 0);
        v.deepthue = readSwitch(kDeepthue, 0);
    } else {
        v.softBlank = current.softBlank;
        v.softColor = current.softColor;
        v.deepthue = current.deepthue;
    }
    return v;
}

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
        if (!std::isfinite(offset))
            return 0;
        return int(std::trunc(std::clamp(offset, kShiftSizeMin, kShiftSizeMax) * 65535.0));
    };
    const double sizeX = s.invertX ? -s.size : s.size;
    const double sizeY = s.invertY ? -s.size : s.size;
    displayworldsetshiftsize(track, std::uint16_t(world), units(s.offsetX), units(s.offsetY), sizeX,
                             sizeY, 0.0, 0.0, 1.0, 1.0, 0.0);
}

QString defaultTestPicture()
{
    return g_strDataPath + QStringLiteral("PIC/Testpictures/Testpic.pic");
}

} // namespace scanning
