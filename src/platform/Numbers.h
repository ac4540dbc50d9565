#pragma once
// Numbers in the profile and in files are written and read in the C locale,
// whatever the user's locale (QApplication switches the C library to it).

#include <QString>

QString formatDouble(double value, char format = 'g', int precision = 6);
QString formatInt(qlonglong value);
// Leading and trailing blanks are allowed; *ok tells whether the whole text
// was a number. A failed parse returns 0.
double parseDouble(const QString& text, bool* ok = nullptr);
int parseInt(const QString& text, bool* ok = nullptr);
// The value of a hexadecimal digit (either case); -1 for any other character.
int hexDigit(char c);
