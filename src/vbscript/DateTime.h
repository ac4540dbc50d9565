#pragma once
// Dates of the language: a double counting days since 30 December 1899,
// its fraction the time of day (for days before that date the fraction
// still counts forward from midnight). Texts follow the en-US conventions.

#include "vbscript/Value.h"

namespace vbs {

// A serial from a year, month and day; months and days outside their
// ranges carry over (DateSerial(2024, 14, 0) is 31 January 2025).
double makeDate(int year, int month, int day);
// Hours, minutes and seconds as a fraction of a day (may exceed a day).
double makeTime(double hours, double minutes, double seconds);
// The serial of a whole day plus a time of day.
double combineDate(double days, double time);
void splitDate(double serial, int& year, int& month, int& day);
// Rounded to the second.
void splitTime(double serial, int& hour, int& minute, int& second);
double datePart(double serial); // the whole day
double timePart(double serial); // the time of day, 0 <= t < 1
// 1 for Sunday ... 7 for Saturday.
int weekday(double serial);
bool validYear(double serial); // within years 100..9999

// Reads a date, a time, or both ("1/15/2024", "2024-01-15", "15 Jan 2024",
// "January 15, 2024", "10:30 PM", ...); false when the text is none.
bool parseDate(std::u16string_view text, double& serial);
// vbGeneralDate 0, vbLongDate 1, vbShortDate 2, vbLongTime 3, vbShortTime 4.
String formatDate(double serial, int namedFormat = 0);
String monthName(int month, bool abbreviate);
String weekdayName(int day, bool abbreviate); // 1 = Sunday

// The local date and time now, and seconds since midnight.
double now();
double secondsSinceMidnight();

} // namespace vbs
