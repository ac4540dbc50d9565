/*
 * Converts between UTF-8 and the interpreter's UTF-16 String, maps single bytes through
 * Windows-1252, and reads and writes numbers as the language does. Text becomes a number through
 * scanNumber, which trims the spaces and gives either the digits of an &H/&O form or a plain ASCII
 * decimal string with its sign split off. parseNumber turns that string into a double through
 * decimalValue, and parseCurrency turns it into exact ten-thousandths through scaledDecimal.
 * Numbers become text through formatNumber, or through formatFixed and formatScaled, which share
 * fixedText for grouping and the leading zero.
 */
#include "vbscript/Text.h"
#include "vbscript/Work.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>

namespace vbs {

// Each byte that cannot start a sequence, starts one cut short by the text's end, or is followed
// by a byte that is not a continuation becomes one U+FFFD and moves on by a single byte, so the
// bytes after it are read again. For example, F0 9F 98 80 gives 0x1F600, which is stored as the
// pair D83D DE00.
String fromUtf8(std::string_view s)
{
    String out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp;
        int extra;
        if (c < 0x80) {
            cp = c;
            extra = 0;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            out += u'\uFFFD';
            ++i;
            continue;
        }
        // The sequence's last byte would sit at i + extra, which must lie inside the text: with
        // two bytes left and a three-byte lead, 0 + 2 >= 2 counts as cut short.
        if (i + static_cast<std::size_t>(extra) >= s.size()) { // truncated
            out += u'\uFFFD';
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // A four-byte lead can still build a value above the last code point, which is replaced
        // like a bad sequence.
        if (!ok || cp > 0x10FFFF) {
            out += u'\uFFFD';
            ++i;
            continue;
        }
        i += static_cast<std::size_t>(extra) + 1;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

// A high surrogate joins the low surrogate right after it into one code point; any other surrogate
// unit becomes U+FFFD, so each unit or pair gives one to four bytes.
std::string toUtf8(std::u16string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t cp = s[i];
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
            s[i + 1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp < 0xE000) {
            cp = 0xFFFD; // a lone surrogate
        }
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

// Widens each char to one UTF-16 unit without decoding; here it is given the ASCII text the number
// formatters build.
String fromAscii(std::string_view s)
{
    return String(s.begin(), s.end());
}

// Only A to Z change; other bytes, including those of UTF-8 characters, are kept as they are.
std::string lowerName(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    return out;
}

// Compares UTF-16 code units, so a character above U+FFFF (stored as surrogates D800 to DFFF)
// sorts before U+E000 to U+FFFF; the result is clamped to -1, 0 or 1.
int compareBinary(std::u16string_view a, std::u16string_view b)
{
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

namespace {

// Bytes 0x80..0x9F of Windows-1252; 0 where the code page has no character.
constexpr char16_t kHigh1252[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

} // namespace

// Bytes outside 0x80 to 0x9F have the same number as their character; inside that range a byte the
// table leaves at 0 stands for itself.
char16_t fromWindows1252(unsigned char b)
{
    if (b >= 0x80 && b < 0xA0)
        return kHigh1252[b - 0x80] ? kHigh1252[b - 0x80] : static_cast<char16_t>(b);
    return b;
}

// Searches the 32 table entries one by one; any character found neither there nor among the
// same-number ranges gives -1.
int toWindows1252(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i)
        if (kHigh1252[i] == c)
            return 0x80 + i;
    if (c >= 0x80 && c < 0xA0 && !kHigh1252[c - 0x80])
        return c; // the code page's unassigned bytes map to themselves
    return -1;
}

namespace {

// The no-break space U+00A0 counts as space too, so it is trimmed around numbers.
bool isSpace(char16_t c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == 0xA0;
}

// At most 8 hexadecimal or 11 octal digits are read, and the 64-bit total cannot overflow before
// the 32-bit check that follows the loop.
bool parseRadix(std::u16string_view t, int radix, double& out)
{
    if (t.empty() || t.size() > (radix == 16 ? 8u : 11u))
        return false;
    std::uint64_t v = 0;
    for (char16_t c : t) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return false;
        if (d >= radix)
            return false;
        v = v * static_cast<unsigned>(radix) + static_cast<unsigned>(d);
    }
    // Eleven octal digits can reach 2^33 - 1, so the value is bounded here as well as by the count
    // of digits.
    if (v > 0xFFFFFFFFu)
        return false;
    // Four hexadecimal digits or fewer are an Integer: &HFFFF is -1.
    if (radix == 16 && t.size() <= 4 && v >= 0x8000)
        out = static_cast<double>(static_cast<std::int64_t>(v) - 0x10000);
    else if (radix == 8 && v <= 0xFFFF && t.size() <= 6 && v >= 0x8000)
        out = static_cast<double>(static_cast<std::int64_t>(v) - 0x10000);
    else
        out = static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(v)));
    return true;
}

} // namespace

namespace {

// The number forms of parseNumber after the spaces around are gone: &H / &O
// give `radix`, the others `ascii` (digits, an optional "." and decimals,
// an optional "e" exponent) and the sign. False when the text is not numeric.
bool scanNumber(std::u16string_view s, std::u16string_view& radix, int& base, std::string& ascii,
                bool& negative)
{
    // The whole length is reported before the scan, since trimming and reading may each cover the
    // text.
    work::report(s.size()); // a long text is scanned to its end
    std::size_t b = 0, e = s.size();
    while (b < e && isSpace(s[b]))
        ++b;
    while (e > b && isSpace(s[e - 1]))
        --e;
    if (b == e)
        return false;
    std::u16string_view t = s.substr(b, e - b);
    base = 10;
    // "&" must have a letter and at least one digit after it; a letter other than H or O makes the
    // text not numeric, while a bare "&H" falls through to the decimal reading and fails there.
    if (t.size() > 2 && t[0] == '&') {
        radix = t.substr(2);
        if (t[1] == 'h' || t[1] == 'H')
            base = 16;
        else if (t[1] == 'o' || t[1] == 'O')
            base = 8;
        return base != 10;
    }
    ascii.reserve(t.size());
    std::size_t i = 0;
    negative = false;
    // Spaces may follow a sign, so "- 5" reads as -5.
    auto sign = [&] {
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
            negative = t[i] == '-';
            ++i;
            while (i < t.size() && isSpace(t[i]))
                ++i;
            return true;
        }
        return false;
    };
    sign();
    // A "$" may come before or after the sign: "-$5", "$-5" and "+$-5" are all negative, while
    // after "-" no second sign is taken.
    if (i < t.size() && t[i] == '$') {
        ++i;
        if (!negative)
            sign();
    }
    bool digits = false;
    // A comma counts only after a digit and is dropped: "1,,000" reads as 1000, ",5" is not
    // numeric, and no comma is taken after the point.
    for (; i < t.size() && ((t[i] >= '0' && t[i] <= '9') || (t[i] == ',' && digits)); ++i) {
        if (t[i] != ',') {
            ascii += static_cast<char>(t[i]);
            digits = true;
        }
    }
    if (i < t.size() && t[i] == '.') {
        ascii += '.';
        for (++i; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
            ascii += static_cast<char>(t[i]);
            digits = true;
        }
    }
    if (!digits)
        return false;
    // "d" and "D" are read as exponent markers and written as "e" for decimalValue; an exponent
    // without digits, as in "1e", makes the text not numeric.
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E' || t[i] == 'd' || t[i] == 'D')) {
        ascii += 'e';
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            ascii += static_cast<char>(t[i++]);
        bool expDigits = false;
        for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
            ascii += static_cast<char>(t[i]);
            expDigits = true;
        }
        if (!expDigits)
            return false;
    }
    // Any character left over after the exponent, such as a letter or a second point, makes the
    // text not numeric.
    return i == t.size();
}

// The ten-thousandths of a scanned decimal number, read digit by digit and
// rounded half to even at the fifth decimal. False past the Currency range.
bool scaledDecimal(const std::string& ascii, bool negative, std::int64_t& out)
{
    // Example: "12.34567" gives digits "1234567" and exponent 4 - 5 = -1, so whole is 6, v is
    // 123456, the dropped '7' rounds it to 123457, that is 12.3457.
    std::string digits;     // without leading zeros
    long long exponent = 4; // the result counts ten-thousandths
    const std::size_t point = ascii.find('.');
    std::size_t i = 0;
    for (; i < ascii.size() && ascii[i] != 'e'; ++i) {
        if (i == point)
            continue;
        if (point < i)
            --exponent; // a decimal
        // Leading zeros are left out of digits, but those after the point still lower the
        // exponent.
        if (!digits.empty() || ascii[i] != '0')
            digits += ascii[i];
    }
    if (i < ascii.size()) {
        // The exponent, held within a range that already decides the result.
        long long e = 0;
        bool minus = false;
        for (++i; i < ascii.size(); ++i) {
            if (ascii[i] == '-')
                minus = true;
            else if (ascii[i] != '+')
                e = std::min(e * 10 + (ascii[i] - '0'), 1000000000000LL);
        }
        exponent += minus ? -e : e;
    }
    // The value is digits x 10^exponent: `whole` digits stand before the
    // point of the ten-thousandths.
    const long long whole = static_cast<long long>(digits.size()) + exponent;
    // Zero, or a value whose first digit lies past the fifth decimal (whole < 0), rounds to 0:
    // "0.00009" has whole -1.
    if (digits.empty() || whole < 0) {
        out = 0;
        return true;
    }
    // More than 19 integer digits of ten-thousandths cannot fit in 64 bits.
    if (whole > 19)
        return false;
    std::uint64_t v = 0;
    for (long long k = 0; k < whole; ++k) {
        const unsigned d =
            k < static_cast<long long>(digits.size()) ? static_cast<unsigned>(digits[k] - '0') : 0;
        if (v > (UINT64_MAX - d) / 10)
            return false;
        v = v * 10 + d;
    }
    if (whole < static_cast<long long>(digits.size())) {
        const std::size_t first = static_cast<std::size_t>(whole);
        const char dropped = digits[first];
        const bool beyond = digits.find_first_not_of('0', first + 1) != std::string::npos;
        // Ties go to the even side: "0.00005" has whole 0, v 0, a dropped '5' with nothing after
        // it and an even v, so it stays 0.
        if (dropped > '5' || (dropped == '5' && (beyond || (v & 1))))
            ++v;
    }
    // The negative side can hold one more unit, 2^63, which 0 - v then turns into INT64_MIN.
    const std::uint64_t limit = negative ? 0x8000000000000000u : 0x7FFFFFFFFFFFFFFFu;
    if (v > limit)
        return false;
    out = negative ? static_cast<std::int64_t>(0 - v) : static_cast<std::int64_t>(v);
    return true;
}

} // namespace

// A decimal string too large for a double gives infinity from decimalValue and is then treated as
// not numeric.
bool parseNumber(std::u16string_view s, double& out)
{
    std::u16string_view radix;
    int base = 10;
    std::string ascii;
    bool negative = false;
    if (!scanNumber(s, radix, base, ascii, negative))
        return false;
    if (base != 10)
        return parseRadix(radix, base, out);
    const double d = decimalValue(ascii);
    if (!std::isfinite(d))
        return false;
    out = negative ? -d : d;
    return true;
}

bool parseCurrency(std::u16string_view s, std::int64_t& tenThousandths)
{
    std::u16string_view radix;
    int base = 10;
    std::string ascii;
    bool negative = false;
    if (!scanNumber(s, radix, base, ascii, negative))
        return false;
    if (base != 10) {
        double d;
        if (!parseRadix(radix, base, d))
            return false;
        // The &H/&O value fits in 32 bits, so multiplying by 10000 cannot overflow 64 bits.
        tenThousandths = static_cast<std::int64_t>(d) * 10000; // at most 32 bits
        return true;
    }
    return scaledDecimal(ascii, negative, tenThousandths);
}

double decimalValue(const std::string& ascii)
{
    // strtod under the process locale would stop at the "." of "0.5" in a
    // German desktop; strtod_l keeps its overflow and underflow results.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return strtod_l(ascii.c_str(), nullptr, cLocale);
}

// Zero returns early, negative zero included, since -0.0 compares equal to 0.
String formatNumber(double d, int digits)
{
    if (d == 0)
        return u"0";
    char buf[48];
    const auto end =
        std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, digits).ptr;
    std::string s(buf, end);
    const std::size_t e = s.find('e');
    std::string mantissa = s.substr(0, e);
    // Zeros are dropped only from a mantissa holding a point, so "100" keeps its zeros while
    // "2.50" becomes "2.5".
    if (mantissa.find('.') != std::string::npos) {
        while (!mantissa.empty() && mantissa.back() == '0')
            mantissa.pop_back();
        if (!mantissa.empty() && mantissa.back() == '.')
            mantissa.pop_back();
    }
    // The exponent keeps the sign and digits to_chars gave it, only the letter becomes "E":
    // "1e+20" becomes "1E+20".
    if (e != std::string::npos)
        mantissa += "E" + s.substr(e + 1); // E+20, E-07
    if (mantissa == "-0")
        mantissa = "0";
    return fromAscii(mantissa);
}

namespace {

// The digits of a magnitude, with its "." and decimals in `fraction`, as
// formatFixed shows them.
String fixedText(std::string intPart, const std::string& fraction, bool negative, bool grouping,
                 bool leadingZero)
{
    // A comma goes before each digit whose count of remaining digits is a multiple of three:
    // "1234567" becomes "1,234,567".
    if (grouping && intPart.size() > 3) {
        std::string g;
        for (std::size_t i = 0; i < intPart.size(); ++i) {
            if (i && (intPart.size() - i) % 3 == 0)
                g += ',';
            g += intPart[i];
        }
        intPart = g;
    }
    // Without the leading zero "0.5" is shown as ".5"; a whole zero with no decimals stays "0".
    if (!leadingZero && intPart == "0" && !fraction.empty())
        intPart.clear();
    return fromAscii((negative ? "-" : "") + intPart + fraction);
}

} // namespace

String formatFixed(double d, int decimals, bool grouping, bool leadingZero)
{
    const double scale = std::pow(10.0, decimals);
    // std::round rounds the scaled magnitude half away from zero; the sign is added back
    // afterwards, only when the rounded value is not zero, so -0.004 at 2 decimals shows "0.00".
    double r = std::round(std::fabs(d) * scale) / scale;
    char buf[640]; // 309 integer digits, the point and up to 255 decimals
    const auto end =
        std::to_chars(buf, buf + sizeof buf, r, std::chars_format::fixed, decimals).ptr;
    std::string s(buf, end);
    std::string intPart = s.substr(0, s.find('.'));
    std::string fraction = s.find('.') == std::string::npos ? "" : s.substr(s.find('.'));
    return fixedText(std::move(intPart), fraction, d < 0 && r != 0, grouping, leadingZero);
}

// Example: 123456 (Currency 12.3456) at scale 4 with 2 decimals has unit 100 and rest 56, and 56
// >= 44 rounds m up to 1235, shown as "12.35"; a rest of exactly 50 also rounds up.
String formatScaled(std::int64_t value, int scale, int decimals, bool grouping, bool leadingZero)
{
    std::uint64_t m =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    int shown = scale; // decimals that m counts
    if (decimals < scale) {
        // Rounded half away from zero, as formatFixed rounds.
        std::uint64_t unit = 1;
        for (int i = decimals; i < scale; ++i)
            unit *= 10;
        const std::uint64_t rest = m % unit;
        m = m / unit + (rest >= unit - rest ? 1 : 0);
        shown = decimals;
    }
    std::string digits = std::to_string(m);
    // The digits are padded so that at least one integer digit stays: m = 5 with 4 shown decimals
    // becomes "00005", that is "0.0005".
    if (digits.size() <= static_cast<std::size_t>(shown))
        digits.insert(0, static_cast<std::size_t>(shown) + 1 - digits.size(), '0');
    std::string intPart = digits.substr(0, digits.size() - static_cast<std::size_t>(shown));
    std::string fraction;
    // When more decimals are asked for than the value counts, zeros are appended: 12.3456 at 6
    // decimals shows ".345600".
    if (decimals > 0)
        fraction = "." + digits.substr(intPart.size()) +
                   std::string(static_cast<std::size_t>(decimals - shown), '0');
    return fixedText(std::move(intPart), fraction, value < 0 && m != 0, grouping, leadingZero);
}

double roundHalfEven(double d)
{
    // Ties land on the even neighbour, 2.5 to 2 and 3.5 to 4, as long as the thread's rounding
    // mode is the default.
    return std::nearbyint(d); // the default rounding mode: to nearest, ties to even
}

} // namespace vbs
