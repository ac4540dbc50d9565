#include "laser/PreviewCamera.h"

#include "platform/Numbers.h"
#include "platform/Profile.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

// Hand-edited values beyond these never reach the screen or the label texts:
// positions of a few window widths are what a captured drag can give.
constexpr double kPositionLimit = 1.0e6;
constexpr double kAngleLimit = 36000.0;

double bounded(double value, double limit, double fallback)
{
    if (std::isnan(value))
        return fallback;
    return std::clamp(value, -limit, limit);
}

double readValue(const QString& section, const char* key, const char* fallback, double limit)
{
    const QString text = Profile::getString(section, key, fallback);
    return bounded(leadingDouble(text), limit, leadingDouble(fallback));
}

void writeValue(const QString& section, const char* key, double value)
{
    Profile::writeString(section, key, formatDouble(value, 'g', 10));
}

} // namespace

void PreviewCamera::SetDefaults()
{
    X = 0.5;
    Y = 0.5;
    ToX = 0.5;
    ToY = 0.5;
    AngX = 180.0;
    AngY = 0.0;
    Z = 0.0;
}

void PreviewCamera::Save(int camera) const
{
    const QString section = PreviewSectionName(camera);
    writeValue(section, "X", X);
    writeValue(section, "Y", Y);
    writeValue(section, "ToX", ToX);
    writeValue(section, "ToY", ToY);
    writeValue(section, "AngX", AngX);
    writeValue(section, "AngY", AngY);
}

void PreviewCamera::Load(int camera)
{
    const QString section = PreviewSectionName(camera);
    X = readValue(section, "X", "0.5", kPositionLimit);
    Y = readValue(section, "Y", "0.5", kPositionLimit);
    ToX = readValue(section, "ToX", "0.5", kPositionLimit);
    ToY = readValue(section, "ToY", "0.5", kPositionLimit);
    AngX = readValue(section, "AngX", "180", kAngleLimit);
    AngY = readValue(section, "AngY", "0", kAngleLimit);
}

QString PreviewSectionName(int camera)
{
    return QStringLiteral("Preview") + QString::number(camera, 10);
}

double leadingDouble(const QString& text)
{
    // The longest prefix of the form [blanks][sign]digits[.digits][e[sign]digits].
    int i = 0;
    const int n = int(text.size());
    while (i < n && text[i].isSpace())
        ++i;
    const int start = i;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    int digits = 0;
    while (i < n && text[i] >= u'0' && text[i] <= u'9')
        ++i, ++digits;
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && text[i] >= u'0' && text[i] <= u'9')
            ++i, ++digits;
    }
    if (digits == 0)
        return 0.0;
    int end = i;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        int j = i + 1;
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            ++j;
        int expDigits = 0;
        while (j < n && text[j] >= u'0' && text[j] <= u'9')
            ++j, ++expDigits;
        if (expDigits > 0)
            end = j;
    }
    // A number too large for a double reads as infinite, as a C runtime
    // would give it; the callers bound it.
    bool ok = false;
    const double value = QLocale::c().toDouble(text.mid(start, end - start), &ok);
    if (ok || std::isinf(value))
        return value;
    return 0.0;
}
