#pragma once
// The scanning parameters: the values with which the engine outputs a picture
// (blanking before and after blanked moves, the longest drawn and blanked
// moves, point rate, moves to the start point, corner optimisation, world)
// and the switches of the output flag word. Their only store is the profile
// section "ScanningParameter"; every reader reads the keys it needs with its
// own defaults. This file holds the keys, their ranges, the readers and
// writers of the scanning-parameter window, and the engine calls that carry
// the values.
//
// Every value read from the profile is held to the range the window accepts,
// so that a hand-edited profile can never send a truncated byte or word to
// the engine.

#include "model/EngineFrames.h"

#include <QString>

#include <cstdint>

struct ScanningValues {
    int maxdistBlanked = 1500;
    int maxdistDrawn = 1200;
    int postBlankingOff = 5;
    int postBlankingOn = 2;
    int preBlankingOff = 2;
    int preBlankingOn = 5;
    int pointRate = 25;
    int toStartPoint = 10;
    int optimizeVal1 = 5;  // most corner repeats
    int optimizeVal2 = 10; // corner-optimisation exponent (in 1/20)
    int optimizeVal3 = 5;  // corner-optimisation scale
    int optimizeVal4 = 5;  // length optimisation
    int world = 0;
    // Switches, 0 or 1.
    int hiddenSurface = 0;
    int softBlank = 0;
    int softColor = 0;
    int deepthue = 0;
    int rgbFlag = 1;
    int optimize = 1;
    int showTestPic = 0;
};

namespace scanning {

inline const QString kSection = QStringLiteral("ScanningParameter");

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

// The defaults with which the laser update reads the stored values (the
// base of the test picture's defaults too).
ScanningValues flagReadDefaults();
// The test picture output when none is stored: "Testpictures/Testpic.pic"
// in the data folder's picture folder, spelt "PIC" as the data folder makes
// it, since file names are case-sensitive here.
QString defaultTestPicture();

// The defaults with which a test picture reads the stored values.
ScanningValues testPictureReadDefaults();

// The window's reader: every value and the switches "Hidden Surface",
// "RGB_Flag", "Optimize" and "ShowTestPic" with the window's defaults; the
// switches "SoftBlank", "SoftColor" and "Deepthue" only when withSoftSwitches
// (they keep the values of `current` otherwise).
ScanningValues readWindowValues(const ScanningValues& current, bool withSoftSwitches);
// The thirteen numeric values with the given defaults; the switches are
// those of `defaults`.
ScanningValues readStoredValues(const ScanningValues& defaults);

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
