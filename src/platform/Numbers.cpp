/*
 * Formats and parses numbers with QLocale::c(), so the decimal point is always "." and no group
 * separators appear, whatever the user's locale. A failed parse gives 0 and sets *ok to false.
 */
#include "platform/Numbers.h"

#include <QLocale>

QString formatDouble(double value, char format, int precision)
{
    return QLocale::c().toString(value, format, precision);
}

QString formatInt(qlonglong value)
{
    return QString::number(value);
}

double parseDouble(const QString& text, bool* ok)
{
    bool good = false;
    const double v = QLocale::c().toDouble(text.trimmed(), &good);
    if (ok)
        *ok = good;
    return good ? v : 0.0;
}

int parseInt(const QString& text, bool* ok)
{
    bool good = false;
    const int v = QLocale::c().toInt(text.trimmed(), &good);
    if (ok)
        *ok = good;
    return good ? v : 0;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    // Any other character, including one outside ASCII, gives -1.
    return -1;
}
