#pragma once
// Profile section and key names used in more than one place.

#include <QString>

namespace keys {
inline const QString kOptimize = QStringLiteral("Optimize");
inline const QString kBspline = QStringLiteral("Bspline");
inline const QString kInterpolate = QStringLiteral("Interpolate");
inline const QString kPathToData = QStringLiteral("Path_to_Data");
inline const QString kPath = QStringLiteral("Path");
} // namespace keys
