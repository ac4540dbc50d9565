/*
 * Converts between date serials and calendar fields, reads texts that hold a date, a time or both,
 * and writes serials in the five named formats. Serials reach the calendar through daysFromCivil
 * and civilFromDays, which count days from 1 January 1970 and are shifted by kEpochOffset.
 * shownDay and splitTime round the time of day to the second in the same way, so a time just short
 * of midnight moves the date to the next day and shows as 0:00:00. parseDate first cuts the text
 * into tokens, then sorts them into a time part and a date part. It settles the date from digit
 * counts, month words and the current year. now and secondsSinceMidnight read the local clock.
 */
#include "vbscript/DateTime.h"

#include "vbscript/Text.h"
#include "vbscript/Work.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <vector>

namespace vbs {

namespace {

// Days since 1 January 1970 of a proleptic Gregorian date.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    // Years are counted from March, so that February and its leap day end the shifted year;
    // January and February belong to the year before.
    y -= m <= 2;
    // An era of 400 years always has 146097 days. Subtracting 399 makes the division round down
    // for negative years.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Days before the month in the shifted year: for April, (153 * 1 + 2) / 5 = 31.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // The constant shifts the count so that 1 January 1970 is day 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Inverse of daysFromCivil: days since 1970 back to year, month and day.
void civilFromDays(std::int64_t z, int& y, int& m, int& d)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days of the 4-, 100- and 400-year cycles before dividing by 365.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp 10 and 11 are January and February, which belong to the following calendar year.
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
}

constexpr std::int64_t kEpochOffset = 25569; // 1970-01-01 is serial 25569

const char* const kMonths[12] = {"January",   "February", "March",    "April",
                                 "May",       "June",     "July",     "August",
                                 "September", "October",  "November", "December"};
const char* const kDays[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                              "Thursday", "Friday", "Saturday"};

} // namespace

// Trace of DateSerial(2024, 14, 0): m = 13 moves y to 2025 and leaves m = 1 (February), so the
// first is 1 February 2025, and day 0 then gives first - 1, 31 January.
double makeDate(int year, int month, int day)
{
    // Months outside 1..12 move the year.
    std::int64_t y = year;
    std::int64_t m = month - 1;
    // For negative months the division rounds down: month 0 gives m = -1, (-12) / 12 = -1, and m
    // becomes 11, December of the year before.
    y += (m >= 0 ? m / 12 : (m - 11) / 12);
    m = ((m % 12) + 12) % 12;
    const std::int64_t first = daysFromCivil(y, static_cast<unsigned>(m + 1), 1);
    return static_cast<double>(first + kEpochOffset + day - 1);
}

double makeTime(double hours, double minutes, double seconds)
{
    return (hours * 3600.0 + minutes * 60.0 + seconds) / 86400.0;
}

double combineDate(double days, double time)
{
    // Example: days -1 and time 0.25 give -1.25, which timePart reads back as 0.25.
    days = std::trunc(days);
    // Before the epoch the time still counts forward from midnight.
    return days < 0 ? days - time : days + time;
}

double datePart(double serial)
{
    return std::trunc(serial);
}

double timePart(double serial)
{
    return std::fabs(serial - std::trunc(serial));
}

namespace {

// The whole day a serial shows: a time that rounds up to midnight belongs
// to the next day.
double shownDay(double serial)
{
    // Example: a time of 5.9999999 rounds to 86400 seconds, so the shown day is 6; for -1.9999999
    // it is -2.
    double days = datePart(serial);
    if (std::round(timePart(serial) * 86400.0) >= 86400.0)
        days += serial < 0 ? -1 : 1;
    return days;
}

} // namespace

void splitDate(double serial, int& year, int& month, int& day)
{
    // civilFromDays counts from 1970, so the serial day is shifted by the offset first.
    civilFromDays(static_cast<std::int64_t>(shownDay(serial)) - kEpochOffset, year, month, day);
}

void splitTime(double serial, int& hour, int& minute, int& second)
{
    long long s = std::llround(timePart(serial) * 86400.0);
    // A time that rounds to a whole day reads as 0:00:00, matching the next day that shownDay
    // gives.
    s %= 86400;
    hour = static_cast<int>(s / 3600);
    minute = static_cast<int>(s / 60 % 60);
    second = static_cast<int>(s % 60);
}

int weekday(double serial)
{
    const long long d = static_cast<long long>(datePart(serial));
    // Serial 0 is a Saturday: (0 + 6) % 7 + 1 = 7. The second modulus keeps negative days in 0..6,
    // so -1 gives 6, Friday.
    return static_cast<int>((((d + 6) % 7) + 7) % 7) + 1;
}

bool validYear(double serial)
{
    // 1 January 100 to 31 December 9999.
    return serial >= -657434.0 && serial < 2958466.0;
}

String monthName(int month, bool abbreviate)
{
    std::string s = kMonths[(month - 1) % 12];
    return fromAscii(abbreviate ? s.substr(0, 3) : s);
}

String weekdayName(int day, bool abbreviate)
{
    std::string s = kDays[(day - 1) % 7];
    return fromAscii(abbreviate ? s.substr(0, 3) : s);
}

namespace {

// digits tells a year (three or more digits) from a day or month; after is the one separator read
// after the token.
struct DateToken {
    enum Kind { Number, Month, AmPm, Weekday } kind;
    int value = 0;
    int digits = 0;
    char16_t after = 0; // the separator that follows
};

int monthOf(const String& word)
{
    // A word matches when it is at least three letters long and begins a name, so "jan" and
    // "january" give 1; the first match wins.
    if (word.size() < 3)
        return 0;
    for (int i = 0; i < 12; ++i) {
        const String name = lower(fromAscii(kMonths[i]));
        if (name.compare(0, word.size(), word) == 0)
            return i + 1;
    }
    if (word == u"sept")
        return 9;
    return 0;
}

bool isWeekdayWord(const String& word)
{
    if (word.size() < 3)
        return false;
    for (const char* d : kDays) {
        const String name = lower(fromAscii(d));
        if (name.compare(0, word.size(), word) == 0)
            return true;
    }
    return false;
}

// Only years written with one or two digits move: 29 becomes 2029 and 30 becomes 1930, while
// "0024" stays 24 and fails validDay.
int twoDigitYear(int y, int digits)
{
    if (digits <= 2 && y < 100)
        return y < 30 ? 2000 + y : 1900 + y;
    return y;
}

bool validDay(int y, int m, int d)
{
    if (m < 1 || m > 12 || d < 1 || y < 100 || y > 9999)
        return false;
    // February allows 29 here; the leap test below rejects it in other years, such as 1900.
    static const int kLengths[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (d > kLengths[m - 1])
        return false;
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return !(m == 2 && d == 29 && !leap);
}

} // namespace

bool parseDate(std::u16string_view text, double& serial)
{
    work::report(text.size()); // a long text is read to its end
    std::vector<DateToken> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        const char16_t c = text[i];
        if (c >= '0' && c <= '9') {
            DateToken t{DateToken::Number};
            std::size_t start = i;
            // At most six digits are read; a seventh makes the text invalid, which keeps value
            // from overflowing.
            while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - start < 6)
                t.value = t.value * 10 + (text[i++] - '0');
            if (i < text.size() && text[i] >= '0' && text[i] <= '9')
                return false;
            t.digits = static_cast<int>(i - start);
            while (i < text.size() && text[i] == ' ')
                ++i;
            if (i < text.size() && (text[i] == '/' || text[i] == '-' || text[i] == ':' ||
                                    text[i] == '.' || text[i] == ','))
                t.after = text[i++];
            tokens.push_back(t);
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            String word;
            // Dots inside a word are dropped, so "a.m." reads as "am" and "Jan." as "jan".
            while (i < text.size() && ((text[i] >= 'a' && text[i] <= 'z') ||
                                       (text[i] >= 'A' && text[i] <= 'Z') || text[i] == '.'))
                if (text[i++] != '.')
                    word += lowerChar(text[i - 1]);
            DateToken t{DateToken::Month};
            if (word == u"am" || word == u"a" || word == u"pm" || word == u"p") {
                t.kind = DateToken::AmPm;
                t.value = word[0] == 'p' ? 12 : 0;
            } else if (int m = monthOf(word)) {
                t.value = m;
            } else if (isWeekdayWord(word)) {
                t.kind = DateToken::Weekday;
            } else {
                return false;
            }
            while (i < text.size() && text[i] == ' ')
                ++i;
            if (i < text.size() && (text[i] == '-' || text[i] == ',' || text[i] == '/'))
                t.after = text[i++];
            tokens.push_back(t);
        } else if (c == ' ' || c == ',' || c == '\t') {
            ++i;
        } else {
            return false;
        }
    }
    // Split into the time (numbers joined by ':' and an AM/PM) and the date.
    std::vector<int> timeNumbers;
    int ampm = -1;
    std::vector<DateToken> date;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        const DateToken& t = tokens[k];
        if (t.kind == DateToken::Weekday)
            continue;
        if (t.kind == DateToken::AmPm) {
            // Only one AM/PM is allowed, and only after a time number.
            if (ampm >= 0 || timeNumbers.empty())
                return false;
            ampm = t.value;
            continue;
        }
        // Example "1/15/2024 10:30 PM": 1, 15 and 2024 go to the date, because 2024 has no ':'
        // around it. 10 (followed by ':') and 30 (after a ':') go to the time, and "10 PM" alone
        // is a time through the AM/PM test.
        const bool inTime = t.kind == DateToken::Number &&
                            (t.after == ':' || (k > 0 && tokens[k - 1].after == ':') ||
                             (k + 1 < tokens.size() && tokens[k + 1].kind == DateToken::AmPm &&
                              timeNumbers.empty()));
        if (inTime)
            timeNumbers.push_back(t.value);
        else
            date.push_back(t);
    }
    if (timeNumbers.size() > 3 || (date.empty() && timeNumbers.empty()))
        return false;
    double time = 0;
    if (!timeNumbers.empty()) {
        int h = timeNumbers[0];
        const int mi = timeNumbers.size() > 1 ? timeNumbers[1] : 0;
        const int s = timeNumbers.size() > 2 ? timeNumbers[2] : 0;
        if (ampm >= 0) {
            if (h < 1 || h > 12)
                return false;
            // 12 AM gives 0, 12 PM gives 12, and 1 PM gives 13.
            h = h % 12 + ampm;
        }
        if (h > 23 || mi > 59 || s > 59)
            return false;
        time = makeTime(h, mi, s);
    }
    if (date.empty()) {
        serial = time; // a time alone is on day 0
        return true;
    }
    int y = 0, m = 0, d = 0;
    std::vector<int> numbers;
    std::vector<int> digits;
    int month = 0;
    int monthIndex = -1;
    for (const DateToken& t : date) {
        if (t.kind == DateToken::Month) {
            if (month)
                return false;
            month = t.value;
            monthIndex = static_cast<int>(numbers.size());
        } else {
            numbers.push_back(t.value);
            digits.push_back(t.digits);
        }
    }
    int currentYear;
    {
        int cm, cd;
        // A date without a year takes the current local year.
        splitDate(now(), currentYear, cm, cd);
    }
    if (month) {
        m = month;
        if (numbers.size() == 1) {
            // "Jan 15" or "15 Jan"; "Jan 2024" is the first of the month.
            if (digits[0] >= 3 || numbers[0] > 31) {
                y = numbers[0];
                d = 1;
            } else {
                d = numbers[0];
                y = currentYear;
            }
        } else if (numbers.size() == 2) {
            if (digits[0] >= 3) { // 2024 Jan 15
                y = numbers[0];
                d = numbers[1];
            } else {
                d = numbers[0];
                y = twoDigitYear(numbers[1], digits[1]);
            }
        } else {
            return false;
        }
        (void)monthIndex;
    } else if (numbers.size() == 3) {
        if (digits[0] >= 3) { // ISO order
            y = numbers[0];
            m = numbers[1];
            d = numbers[2];
        } else {
            m = numbers[0];
            d = numbers[1];
            y = twoDigitYear(numbers[2], digits[2]);
            // Month first is tried first; the order swaps only when that is invalid and day first
            // is valid, so 1/2/2024 stays 2 January.
            if (!validDay(y, m, d) && validDay(y, d, m))
                std::swap(m, d); // 25/12/2024 can only be day first
        }
    } else if (numbers.size() == 2) {
        if (digits[1] >= 3) { // 12/2024
            m = numbers[0];
            y = numbers[1];
            d = 1;
        } else {
            m = numbers[0];
            d = numbers[1];
            y = currentYear;
            if (!validDay(y, m, d) && validDay(y, d, m))
                std::swap(m, d);
        }
    } else {
        return false;
    }
    if (!validDay(y, m, d))
        return false;
    serial = combineDate(makeDate(y, m, d), time);
    return true;
}

String formatDate(double serial, int namedFormat)
{
    int y, m, d, h, mi, s;
    splitDate(serial, y, m, d);
    splitTime(serial, h, mi, s);
    char buf[80];
    auto shortDate = [&] {
        std::snprintf(buf, sizeof buf, "%d/%d/%d", m, d, y);
        return std::string(buf);
    };
    auto longTime = [&] {
        // 12-hour clock: hour 0 shows as 12 AM and hour 13 as 1 PM.
        std::snprintf(buf, sizeof buf, "%d:%02d:%02d %s", h % 12 == 0 ? 12 : h % 12, mi, s,
                      h < 12 ? "AM" : "PM");
        return std::string(buf);
    };
    switch (namedFormat) {
    case 1: {
        std::snprintf(buf, sizeof buf, "%s, %s %d, %d", kDays[weekday(serial) - 1], kMonths[m - 1],
                      d, y);
        return fromAscii(buf);
    }
    case 2: return fromAscii(shortDate());
    case 3: return fromAscii(longTime());
    // The short time uses the 24-hour clock with two-digit hours.
    case 4: std::snprintf(buf, sizeof buf, "%02d:%02d", h, mi); return fromAscii(buf);
    default: break;
    }
    // Day 0 is no date: a serial without a day shows only its time, and
    // so midnight of day 0 (CDate(0), TimeSerial(0, 0, 0)) is "12:00:00 AM".
    if (shownDay(serial) == 0)
        return fromAscii(longTime());
    // Rounded to the second, so a time under half a second shows no time part.
    const bool hasTime = std::llround(timePart(serial) * 86400.0) % 86400 != 0;
    if (hasTime)
        return fromAscii(shortDate() + " " + longTime());
    return fromAscii(shortDate());
}

double now()
{
    const auto clock = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(clock);
    std::tm local{};
    // Takes the local calendar fields; localtime_r is the POSIX form that fills a caller's struct.
    localtime_r(&t, &local);
    return makeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
           makeTime(local.tm_hour, local.tm_min, local.tm_sec);
}

double secondsSinceMidnight()
{
    const auto clock = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(clock);
    std::tm local{};
    localtime_r(&t, &local);
    // std::tm holds whole seconds only, so the milliseconds are taken from the clock itself.
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(clock.time_since_epoch()).count() %
        1000;
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
           static_cast<double>(ms) / 1000.0;
}

} // namespace vbs
