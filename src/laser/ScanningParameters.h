#pragma once
// The scanning parameters: the values with which the engine outputs a picture
// (blanking before and after blanked moves, the longest drawn and blanked
// moves, point rate, moves to the start point, corner optimisation, world)
// and the switches of the output flag word. Their only store is the profile
// section "ScanningParameter", whose keys and first-start values are those of
// model/ScanningKeys.h. This file holds their ranges, the readers and writers
// of the scanning-parameter window, and the engine calls that carry the
// values.
//
// Every value read from the profile is held to the range the window accepts,
// so that a hand-edited profile can never send a truncated byte or word to
// the engine.

#include "model/EngineFrames.h"
#include "model/ScanningKeys.h"

#include <QString>

#include <cstdint>

// The values as the window holds them; a new record holds the first-start
// values.
struct ScanningValues {
    int maxdistBlanked = scanningkeys::kMaxdistBlanked.firstStart;
    int maxdistDrawn = scanningkeys::kMaxdistDrawn.firstStart;
    int postBlankingOff = scanningkeys::kPostBlankingOff.firstStart;
    int postBlankingOn = scanningkeys::kPostBlankingOn.firstStart;
    int preBlankingOff = scanningkeys::kPreBlankingOff.firstStart;
    int preBlankingOn = scanningkeys::kPreBlankingOn.firstStart;
    int pointRate = scanningkeys::kPointRate.firstStart;
    int toStartPoint = scanningkeys::kToStartPoint.firstStart;
    int optimizeVal1 = scanningkeys::kOptimizeVal1.firstStart; // most corner repeats
    int optimizeVal2 = scanningkeys::kOptimizeVal2.firstStart; // corner exponent (in 1/20)
    int optimizeVal3 = scanningkeys::kOptimizeVal3.firstStart; // corner scale
    int optimizeVal4 = scanningkeys::kOptimizeVal4.firstStart; // length optimisation
    int world = scanningkeys::kWorld.firstStart;
    // Switches, 0 or 1.
    int hiddenSurface = scanningkeys::kHiddenSurface.firstStart;
    int softBlank = scanningkeys::kSoftBlank.firstStart;
    int softColor = scanningkeys::kSoftColor.firstStart;
    int deepthue = scanningkeys::kDeepthue.firstStart;
    int rgbFlag = scanningkeys::kRGBFlag.firstStart;
    int optimize = scanningkeys::kOptimize.firstStart;
    int showTestPic = scanningkeys::kShowTestPic.firstStart;
};

namespace scanning {

// Bits of the flag word of displayflags.
enum : std::uint16_t {
    kFlagSoftColor = 0x0001,
    kFlagDepthCue = 0x0004,
    kFlagHiddenSurface = 0x0008,
    kFlagSoftBlank = 0x0020,
    kFlagOptimize = 0x0200,
    kFlagRGB = 0x0400,
};
// The flag words of a test picture: a picture file, an ILDA file.
inline constexpr std::uint16_t kTestPictureFlags = 0x0600;
inline constexpr std::uint16_t kTestIldaFlags = 0;
// The engine's picture slot of the test picture, one of the program's own.
inline constexpr std::uint16_t kTestPictureFrame = engineframes::kTestPictureFrame;

// Ranges the window accepts.
struct Range {
    int min;
    int max;
    int clamp(int v) const { return v < min ? min : v > max ? max : v; }
};
inline constexpr Range kDistanceRange{1, 30000};
inline constexpr Range kBlankingRange{0, 20};
inline constexpr Range kPointRateRange{5, 60};
inline constexpr Range kToStartPointRange{0, 100};
inline constexpr Range kWorldRange{0, 31};
inline constexpr Range kMaxRepeatsRange{1, 15};
inline constexpr Range kOptimizeRange{0, 1000}; // the other three optimisation values
inline constexpr double kShiftSizeMin = -1.0;
inline constexpr double kShiftSizeMax = 1.0;

// The test picture output when none is stored: "Testpictures/Testpic.pic"
// in the data folder's picture folder, spelt "PIC" as the data folder makes
// it, since file names are case-sensitive here.
QString defaultTestPicture();

// The window's reader: every value and the switches "Hidden Surface",
// "RGB_Flag", "Optimize" and "ShowTestPic"; the switches "SoftBlank",
// "SoftColor" and "Deepthue" only when withSoftSwitches (they keep the values
// of `current` otherwise). A missing key reads as its first-start value.
ScanningValues readWindowValues(const ScanningValues& current, bool withSoftSwitches);
// The thirteen numeric values as stored (first-start values for missing
// keys); the switches are the first-start ones.
ScanningValues readStoredValues();

// The flag word of the six flag switches.
std::uint16_t flagWord(const ScanningValues& v);

// Writers.
void writePointRate(const ScanningValues& v);
void writeOptimizeValues(const ScanningValues& v);
// "RGB_Flag", "SoftBlank", "SoftColor", "Deepthue", "Optimize", and the copy
// "VextorDlg"/"ShowAsRGB" of the RGB switch. "Hidden Surface" is stored only
// when the window closes.
void writeFlagKeys(const ScanningValues& v);
// What the window stores when it closes (not the three soft switches).
void writeOnClose(const ScanningValues& v);

// Engine calls.
void sendBlanking(int track, int sub, const ScanningValues& v); // displaydynamicint
void sendOptimizeValues(int track, const ScanningValues& v);    // displayopt2dval
void sendPointRate(int track, const ScanningValues& v);         // displaypointrate
void sendToStartPoint(int track, const ScanningValues& v);      // displaytostartpoint
void sendWorld(int track, int sub, const ScanningValues& v);    // displayworld
void sendFlags(int track, int sub, std::uint16_t flags);        // displayflags

// The output's size, offset and mirroring, which the window does not store.
struct ShiftSize {
    double size = 1.0;
    double offsetX = 0.0;
    double offsetY = 0.0;
    int invertX = 0;
    int invertY = 0;
};
// displayworldsetshiftsize for the world: offsets become engine units
// (trunc(offset * 65535)), an inverted axis gets a negative size.
void sendWorldShiftSize(int track, int world, const ShiftSize& s);

} // namespace scanning
