// FormatNumber, FormatPercent, FormatCurrency and FormatDateTime, with the
// en-US conventions: "," groups thousands, "." marks decimals, "$" is the
// currency and negative amounts of money stand in parentheses.

#include "vbscript/Builtins.h"
#include "vbscript/DateTime.h"
#include "vbscript/Text.h"

namespace vbs {

namespace {

// A tristate argument: -1 true, 0 false, -2 (or left out) the default.
bool tristate(Args a, std::size_t i, bool fallback)
{
    // The default -2 stands for a left-out argument, so an omitted value and an explicit -2 both
    // pick the fallback. Only -1 and 0 are otherwise accepted; any other number raises
    // InvalidCall.
    const std::int32_t v = argLong(a, i, -2);
    if (v == -2)
        return fallback;
    if (v != -1 && v != 0)
        err::raise(err::InvalidCall);
    return v == -1;
}

enum class Style { Number, Percent, Currency };

// Shared by FormatNumber, FormatPercent and FormatCurrency. The arguments are the value, the
// decimals, and then three tristates: leading zero, parentheses and grouping. The sign is taken
// off the formatted digits so that "$" and "%" go inside it, e.g. -1234.5 as currency gives
// "($1,234.50)", or "-$1,234.50" when parentheses are turned off.
Value format(Args a, Style style)
{
    const Value v = a[0].resolved();
    if (v.isNull())
        return Value::null();
    std::int32_t decimals = argLong(a, 1, -1);
    // -1, which is also the default, means two decimals. Any other value outside 0..255 raises
    // InvalidCall.
    if (decimals == -1)
        decimals = 2;
    if (decimals < 0 || decimals > 255)
        err::raise(err::InvalidCall);
    const bool leadingZero = tristate(a, 2, true);
    // Only FormatCurrency puts negative amounts in parentheses by default.
    const bool parens = tristate(a, 3, style == Style::Currency);
    const bool grouping = tristate(a, 4, true);
    String s;
    // A Currency value is formatted from its raw integer. For example, raw 12345 read at scale 4
    // is 1.2345, and read at scale 2 as a percentage it is 123.45.
    if (v.type() == VT::Currency) {
        // Exact: a percentage of ten-thousandths counts hundredths.
        s = formatScaled(v.rawInt(), style == Style::Percent ? 2 : 4, decimals, grouping,
                         leadingZero);
    } else {
        double d = v.toDouble();
        if (style == Style::Percent)
            d *= 100;
        s = formatFixed(d, decimals, grouping, leadingZero);
    }
    // The empty check keeps s[0] from being read on an empty result.
    const bool negative = !s.empty() && s[0] == '-';
    if (negative)
        s.erase(0, 1);
    if (style == Style::Currency)
        s = u"$" + s;
    if (style == Style::Percent)
        s += u"%";
    if (negative)
        s = parens ? u"(" + s + u")" : u"-" + s;
    return Value::string(std::move(s));
}

} // namespace

void addFormatBuiltins(BuiltinTable& t)
{
    t["formatnumber"] = {"FormatNumber", 1, 5,
                         [](Runtime&, Args a) { return format(a, Style::Number); }};
    t["formatpercent"] = {"FormatPercent", 1, 5,
                          [](Runtime&, Args a) { return format(a, Style::Percent); }};
    t["formatcurrency"] = {"FormatCurrency", 1, 5,
                           [](Runtime&, Args a) { return format(a, Style::Currency); }};
    // The named format must be 0..4 and defaults to 0. A Null date gives Null before any
    // conversion of the date is tried.
    t["formatdatetime"] = {"FormatDateTime", 1, 2, [](Runtime&, Args a) {
                               if (a[0].resolved().isNull())
                                   return Value::null();
                               const std::int32_t named = argLong(a, 1, 0);
                               if (named < 0 || named > 4)
                                   err::raise(err::InvalidCall);
                               return Value::string(formatDate(dateArg(a[0]), named));
                           }};
}

} // namespace vbs
