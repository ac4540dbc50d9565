#pragma once
// Text helpers of the interpreter: UTF-8 and UTF-16, the language's case
// rules, Windows-1252 for Chr and Asc, and numbers as the language reads
// and writes them (the en-US conventions: "." decimal point, "," grouping).

#include "vbscript/Value.h"

#include <string>
#include <string_view>

namespace vbs {

String fromUtf8(std::string_view s);
std::string toUtf8(std::u16string_view s);
String fromAscii(std::string_view s);

char16_t lowerChar(char16_t c);
char16_t upperChar(char16_t c);
// The character text comparison stands for a character by (Unicode's
// simple case folding: "Σ", "σ" and "ς" alike).
char16_t foldChar(char16_t c);
String lower(String s);
String upper(String s);
// The text with each character folded (see foldChar).
String folded(std::u16string_view s);
// Identifiers fold to lower case for lookups.
std::string lowerName(std::string_view s);
// Text comparison (vbTextCompare): case-insensitive, by foldChar.
int compareText(std::u16string_view a, std::u16string_view b);
int compareBinary(std::u16string_view a, std::u16string_view b);

// Windows-1252: the character of a byte and the byte of a character (-1
// when the code page has none).
char16_t fromWindows1252(unsigned char b);
int toWindows1252(char16_t c);

// The value of plain ASCII decimal digits with an optional "." and "e"
// exponent, read as the C locale reads them whatever the process locale (the
// language's numbers always use "." for decimals): huge values are infinite,
// tiny ones 0.
double decimalValue(const std::string& ascii);
// Reads a number as the language converts text: spaces around, sign,
// grouping commas, decimals, exponent, a leading "$", or &H / &O forms.
// False when the text is not numeric.
bool parseNumber(std::u16string_view s, double& out);
// The same forms read exactly as Currency, in ten-thousandths, a fifth
// decimal rounded half to even. False when the text is not numeric or lies
// outside the Currency range.
bool parseCurrency(std::u16string_view s, std::int64_t& tenThousandths);
// A double as the language prints it: up to `digits` significant digits,
// "1E+20" and "1.5E-07" forms for very large and small magnitudes.
String formatNumber(double d, int digits = 15);
// Fixed decimals with optional grouping, rounding half away from zero.
String formatFixed(double d, int decimals, bool grouping, bool leadingZero);
// The same for an integer counting 10^-scale units (Currency counts
// ten-thousandths, scale 4), exactly.
String formatScaled(std::int64_t value, int scale, int decimals, bool grouping, bool leadingZero);
double roundHalfEven(double d);

} // namespace vbs
