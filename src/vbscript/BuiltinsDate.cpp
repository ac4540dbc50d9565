// Dates and times: Now, Date, Time, Timer, the parts of a date, and date
// arithmetic by interval ("yyyy", "q", "m", "y", "d", "w", "ww", "h",
// "n", "s").

#include "vbscript/Builtins.h"
#include "vbscript/DateTime.h"
#include "vbscript/Text.h"

#include <cmath>

namespace vbs {

namespace {

enum class Interval { Year, Quarter, Month, DayOfYear, Day, Weekday, Week, Hour, Minute, Second };

Interval interval(const Value& v)
{
    const String s = lower(v.toString());
    if (s == u"yyyy")
        return Interval::Year;
    if (s == u"q")
        return Interval::Quarter;
    if (s == u"m")
        return Interval::Month;
    if (s == u"y")
        return Interval::DayOfYear;
    if (s == u"d")
        return Interval::Day;
    if (s == u"w")
        return Interval::Weekday;
    if (s == u"ww")
        return Interval::Week;
    if (s == u"h")
        return Interval::Hour;
    if (s == u"n")
        return Interval::Minute;
    if (s == u"s")
        return Interval::Second;
    err::raise(err::InvalidCall);
}

Value checkedDate(double serial)
{
    if (!std::isfinite(serial) || !validYear(serial))
        err::raise(err::InvalidCall);
    return Value::date(serial);
}

// The first day of the week: 1 = Sunday ... 7; 0 is the system's (Sunday).
int firstDay(Args a, std::size_t i)
{
    const std::int32_t d = argLong(a, i, 1);
    if (d < 0 || d > 7)
        err::raise(err::InvalidCall);
    return d == 0 ? 1 : d;
}

// Weekday counted from the first day of the week (1..7).
int weekdayFrom(double serial, int first)
{
    return (weekday(serial) - first + 7) % 7 + 1;
}

// The week of the year: weeks start on `first`; rule 1 (vbFirstJan1): the
// week holding 1 January is week 1; 2 (vbFirstFourDays): the first week
// with four days of the year; 3 (vbFirstFullWeek): the first full week.
int weekOfYear(double serial, int first, int rule)
{
    int y, m, d;
    splitDate(serial, y, m, d);
    auto weekStart = [first](double s) { return datePart(s) - (weekdayFrom(s, first) - 1); };
    auto firstWeekStart = [&](int year) {
        const double jan1 = makeDate(year, 1, 1);
        double start = weekStart(jan1);
        const double before = jan1 - start; // days of that week in the year before
        if ((rule == 2 && before > 3) || (rule == 3 && before > 0))
            start += 7;
        return start;
    };
    // Days before the first week belong to the last week of the year before;
    // days at the end of the year stay in its last week (53 at most).
    double start = firstWeekStart(y);
    if (datePart(serial) < start)
        start = firstWeekStart(y - 1);
    return static_cast<int>((weekStart(serial) - start) / 7) + 1;
}

double addMonths(double serial, long long months)
{
    int y, m, d;
    splitDate(serial, y, m, d);
    const long long total = static_cast<long long>(y) * 12 + (m - 1) + months;
    if (total < 100 * 12 || total > 9999 * 12 + 11)
        err::raise(err::InvalidCall);
    const int ny = static_cast<int>(total / 12);
    const int nm = static_cast<int>(total % 12) + 1;
    // The day stays, or becomes the last day of a shorter month.
    const int last = static_cast<int>(makeDate(ny, nm + 1, 1) - makeDate(ny, nm, 1));
    return combineDate(makeDate(ny, nm, std::min(d, last)), timePart(serial));
}

long long floorDiv(double a, double b)
{
    return static_cast<long long>(std::floor(a / b));
}

// The serial as a count of seconds, rounded, with times before 1899 still
// counting forward.
long long seconds(double serial)
{
    return static_cast<long long>(datePart(serial)) * 86400 +
           std::llround(timePart(serial) * 86400.0);
}

Value datePartOf(const Value& v, int which)
{
    const Value r = v.resolved();
    if (r.isNull())
        return Value::null();
    const double s = dateArg(r);
    int y, m, d, h, mi, sec;
    splitDate(s, y, m, d);
    splitTime(s, h, mi, sec);
    const int parts[] = {y, m, d, h, mi, sec};
    return Value::integer(static_cast<std::int16_t>(parts[which]));
}

} // namespace

void addDateBuiltins(BuiltinTable& t)
{
    t["now"] = {"Now", 0, 0, [](Runtime&, Args) { return Value::date(now()); }};
    t["date"] = {"Date", 0, 0, [](Runtime&, Args) { return Value::date(datePart(now())); }};
    t["time"] = {"Time", 0, 0, [](Runtime&, Args) { return Value::date(timePart(now())); }};
    t["timer"] = {"Timer", 0, 0,
                  [](Runtime&, Args) { return Value::single(secondsSinceMidnight()); }};
    t["year"] = {"Year", 1, 1, [](Runtime&, Args a) { return datePartOf(a[0], 0); }};
    t["month"] = {"Month", 1, 1, [](Runtime&, Args a) { return datePartOf(a[0], 1); }};
    t["day"] = {"Day", 1, 1, [](Runtime&, Args a) { return datePartOf(a[0], 2); }};
    t["hour"] = {"Hour", 1, 1, [](Runtime&, Args a) { return datePartOf(a[0], 3); }};
    t["minute"] = {"Minute", 1, 1, [](Runtime&, Args a) { return datePartOf(a[0], 4); }};
    t["second"] = {"Second", 1, 1, [](Runtime&, Args a) { return datePartOf(a[0], 5); }};
    t["weekday"] = {"Weekday", 1, 2, [](Runtime&, Args a) {
                        if (a[0].resolved().isNull())
                            return Value::null();
                        return Value::integer(
                            static_cast<std::int16_t>(weekdayFrom(dateArg(a[0]), firstDay(a, 1))));
                    }};
    t["weekdayname"] = {"WeekdayName", 1, 3, [](Runtime&, Args a) {
                            const std::int32_t n = a[0].toLong();
                            if (n < 1 || n > 7)
                                err::raise(err::InvalidCall);
                            const int day = (n - 1 + firstDay(a, 2) - 1) % 7 + 1;
                            return Value::string(weekdayName(day, argBool(a, 1, false)));
                        }};
    t["monthname"] = {"MonthName", 1, 2, [](Runtime&, Args a) {
                          const std::int32_t n = a[0].toLong();
                          if (n < 1 || n > 12)
                              err::raise(err::InvalidCall);
                          return Value::string(monthName(n, argBool(a, 1, false)));
                      }};
    t["dateserial"] = {"DateSerial", 3, 3, [](Runtime&, Args a) {
                           std::int32_t y = a[0].toInteger();
                           if (y >= 0 && y < 100)
                               y += 1900;
                           const double m = a[1].toInteger();
                           const double d = a[2].toInteger();
                           return checkedDate(
                               makeDate(y, static_cast<int>(m), static_cast<int>(d)));
                       }};
    t["timeserial"] = {"TimeSerial", 3, 3, [](Runtime&, Args a) {
                           const double v =
                               makeTime(a[0].toInteger(), a[1].toInteger(), a[2].toInteger());
                           // A negative time counts back from midnight of day 0.
                           const double days = std::floor(v);
                           return checkedDate(combineDate(days, v - days));
                       }};
    t["datevalue"] = {"DateValue", 1, 1, [](Runtime&, Args a) {
                          if (a[0].resolved().isNull())
                              return Value::null();
                          return Value::date(datePart(dateArg(a[0])));
                      }};
    t["timevalue"] = {"TimeValue", 1, 1, [](Runtime&, Args a) {
                          if (a[0].resolved().isNull())
                              return Value::null();
                          return Value::date(timePart(dateArg(a[0])));
                      }};
    t["dateadd"] = {
        "DateAdd", 3, 3, [](Runtime&, Args a) {
            const Interval i = interval(a[0]);
            const double n = std::trunc(a[1].toDouble());
            const double s = dateArg(a[2]);
            const long long whole = static_cast<long long>(n);
            switch (i) {
            case Interval::Year: return checkedDate(addMonths(s, whole * 12));
            case Interval::Quarter: return checkedDate(addMonths(s, whole * 3));
            case Interval::Month: return checkedDate(addMonths(s, whole));
            case Interval::DayOfYear:
            case Interval::Day:
            case Interval::Weekday: return checkedDate(combineDate(datePart(s) + n, timePart(s)));
            case Interval::Week: return checkedDate(combineDate(datePart(s) + 7 * n, timePart(s)));
            default: {
                const double unit = i == Interval::Hour ? 3600 : i == Interval::Minute ? 60 : 1;
                const long long secs = seconds(s) + whole * static_cast<long long>(unit);
                const double days = std::floor(static_cast<double>(secs) / 86400.0);
                const double rest =
                    static_cast<double>(secs - static_cast<long long>(days) * 86400) / 86400.0;
                return checkedDate(combineDate(days, rest));
            }
            }
        }};
    t["datediff"] = {"DateDiff", 3, 5, [](Runtime&, Args a) {
                         const Interval i = interval(a[0]);
                         const double s1 = dateArg(a[1]);
                         const double s2 = dateArg(a[2]);
                         const int first = firstDay(a, 3);
                         int y1, m1, d1, y2, m2, d2;
                         splitDate(s1, y1, m1, d1);
                         splitDate(s2, y2, m2, d2);
                         long long r = 0;
                         switch (i) {
                         case Interval::Year: r = y2 - y1; break;
                         case Interval::Quarter:
                             r = (y2 * 4 + (m2 - 1) / 3) - (y1 * 4 + (m1 - 1) / 3);
                             break;
                         case Interval::Month: r = (y2 * 12 + m2) - (y1 * 12 + m1); break;
                         case Interval::DayOfYear:
                         case Interval::Day:
                             r = static_cast<long long>(datePart(s2) - datePart(s1));
                             break;
                         case Interval::Weekday:
                             r = static_cast<long long>(datePart(s2) - datePart(s1)) / 7;
                             break;
                         case Interval::Week: {
                             // Week boundaries (first days of the week) crossed.
                             auto start = [first](double s) {
                                 return datePart(s) - (weekdayFrom(s, first) - 1);
                             };
                             r = static_cast<long long>(start(s2) - start(s1)) / 7;
                             break;
                         }
                         case Interval::Hour:
                             r = floorDiv(seconds(s2), 3600) - floorDiv(seconds(s1), 3600);
                             break;
                         case Interval::Minute:
                             r = floorDiv(seconds(s2), 60) - floorDiv(seconds(s1), 60);
                             break;
                         case Interval::Second: r = seconds(s2) - seconds(s1); break;
                         }
                         return Value::integral(r, VT::Long);
                     }};
    t["datepart"] = {"DatePart", 2, 4, [](Runtime&, Args a) {
                         const Interval i = interval(a[0]);
                         if (a[1].resolved().isNull())
                             return Value::null();
                         const double s = dateArg(a[1]);
                         const int first = firstDay(a, 2);
                         std::int32_t rule = argLong(a, 3, 1);
                         if (rule < 0 || rule > 3)
                             err::raise(err::InvalidCall);
                         if (rule == 0)
                             rule = 1;
                         int y, m, d, h, mi, sec;
                         splitDate(s, y, m, d);
                         splitTime(s, h, mi, sec);
                         int r = 0;
                         switch (i) {
                         case Interval::Year: r = y; break;
                         case Interval::Quarter: r = (m - 1) / 3 + 1; break;
                         case Interval::Month: r = m; break;
                         case Interval::DayOfYear:
                             r = static_cast<int>(datePart(s) - makeDate(y, 1, 1)) + 1;
                             break;
                         case Interval::Day: r = d; break;
                         case Interval::Weekday: r = weekdayFrom(s, first); break;
                         case Interval::Week: r = weekOfYear(s, first, rule); break;
                         case Interval::Hour: r = h; break;
                         case Interval::Minute: r = mi; break;
                         case Interval::Second: r = sec; break;
                         }
                         return Value::integer(static_cast<std::int16_t>(r));
                     }};
}

} // namespace vbs
