#pragma once
// The profile section "ScanningParameter": its keys and the value each key
// stands for while the profile holds none. That value is the one the
// scanning-parameter window shows at the first start, and every reader of
// the key uses it: the views' start-up, the laser update, the window, its
// test picture and the flag readers all send the same output, so opening the
// window changes nothing until the user changes a value.

#include "platform/Profile.h"

#include <QString>

namespace scanningkeys {

inline const QString kSection = QStringLiteral("ScanningParameter");

struct Key {
    const char* name;
    int firstStart; // the value while the profile holds none
};

inline constexpr Key kMaxdistBlanked{"MaxdistBlanked", 1500};
inline constexpr Key kMaxdistDrawn{"MaxdistDrawn", 1200};
inline constexpr Key kPostBlankingOff{"PostBlankingOFF", 5};
inline constexpr Key kPostBlankingOn{"PostBlankingON", 2};
inline constexpr Key kPreBlankingOff{"PreBlankingOFF", 2};
inline constexpr Key kPreBlankingOn{"PreBlankingON", 5};
inline constexpr Key kPointRate{"PointRate", 25};
inline constexpr Key kToStartPoint{"ToStartPoint", 10};
inline constexpr Key kOptimizeVal1{"OptimizeVal1", 5};  // most corner repeats
inline constexpr Key kOptimizeVal2{"OptimizeVal2", 10}; // corner exponent, in 1/20
inline constexpr Key kOptimizeVal3{"OptimizeVal3", 5};  // corner scale
inline constexpr Key kOptimizeVal4{"OptimizeVal4", 5};  // shortest move with a corner
inline constexpr Key kWorld{"World", 0};
inline constexpr Key kFrameRate{"FrameRate", 10}; // not in the window
// Switches, 0 or 1.
inline constexpr Key kHiddenSurface{"Hidden Surface", 0};
inline constexpr Key kSoftBlank{"SoftBlank", 0};
inline constexpr Key kSoftColor{"SoftColor", 0};
inline constexpr Key kDeepthue{"Deepthue", 0};
inline constexpr Key kRGBFlag{"RGB_Flag", 1};
inline constexpr Key kOptimize{"Optimize", 1};
inline constexpr Key kShowTestPic{"ShowTestPic", 0};

inline QString name(const Key& key)
{
    return QString::fromLatin1(key.name);
}

// The stored value of the key, or its first-start value.
inline int read(const Key& key)
{
    return Profile::getInt(kSection, name(key), key.firstStart);
}

// A switch: any stored value other than 0 is on.
inline bool isSet(const Key& key)
{
    return read(key) != 0;
}

} // namespace scanningkeys
