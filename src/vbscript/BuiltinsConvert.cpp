// Conversions (CBool ... CStr) and type tests (IsArray ... VarType).

#include "vbscript/Builtins.h"
#include "vbscript/DateTime.h"
#include "vbscript/Text.h"

#include <cmath>

namespace vbs {

namespace {

Value notNull(const Value& v)
{
    Value r = v.resolved();
    if (r.isNull())
        err::raise(err::InvalidNull);
    if (r.isMissing() || r.isArray())
        err::raise(err::TypeMismatch);
    return r;
}

} // namespace

void addConversionBuiltins(BuiltinTable& t)
{
    t["cbool"] = {"CBool", 1, 1,
                  [](Runtime&, Args a) { return Value::boolean(notNull(a[0]).toBool()); }};
    t["cbyte"] = {"CByte", 1, 1, [](Runtime&, Args a) {
                      const double d = roundHalfEven(notNull(a[0]).toDouble());
                      if (!(d >= 0 && d <= 255))
                          err::raise(err::Overflow);
                      return Value::byte(static_cast<std::uint8_t>(d));
                  }};
    t["ccur"] = {"CCur", 1, 1, [](Runtime&, Args a) {
                     const Value v = notNull(a[0]);
                     if (v.type() == VT::Currency)
                         return v;
                     if (v.isString()) {
                         // Read digit by digit: a double would lose the
                         // decimals of large amounts.
                         double d;
                         if (!parseNumber(v.str(), d))
                             err::raise(err::TypeMismatch);
                         std::int64_t tenThousandths;
                         if (!parseCurrency(v.str(), tenThousandths))
                             err::raise(err::Overflow);
                         return Value::currency(tenThousandths);
                     }
                     return Value::currencyFromDouble(v.toDouble());
                 }};
    t["cdate"] = {"CDate", 1, 1,
                  [](Runtime&, Args a) { return Value::date(dateArg(notNull(a[0]))); }};
    t["cdbl"] = {"CDbl", 1, 1,
                 [](Runtime&, Args a) { return Value::number(notNull(a[0]).toDouble()); }};
    t["cint"] = {"CInt", 1, 1,
                 [](Runtime&, Args a) { return Value::integer(notNull(a[0]).toInteger()); }};
    t["clng"] = {"CLng", 1, 1,
                 [](Runtime&, Args a) { return Value::longValue(notNull(a[0]).toLong()); }};
    t["csng"] = {"CSng", 1, 1,
                 [](Runtime&, Args a) { return Value::single(notNull(a[0]).toDouble()); }};
    t["cstr"] = {"CStr", 1, 1, [](Runtime&, Args a) {
                     Value v = notNull(a[0]);
                     // A text is shared, not copied: a long one costs nothing.
                     return v.isString() ? v : Value::string(v.toString());
                 }};

    t["isarray"] = {"IsArray", 1, 1,
                    [](Runtime&, Args a) { return Value::boolean(a[0].isArray()); }};
    t["isdate"] = {"IsDate", 1, 1, [](Runtime&, Args a) {
                       const Value& v = a[0];
                       if (v.type() == VT::Date)
                           return Value::boolean(true);
                       double serial;
                       return Value::boolean(v.isString() && parseDate(v.str(), serial) &&
                                             validYear(serial));
                   }};
    t["isempty"] = {"IsEmpty", 1, 1,
                    [](Runtime&, Args a) { return Value::boolean(a[0].isEmpty()); }};
    t["isnull"] = {"IsNull", 1, 1, [](Runtime&, Args a) { return Value::boolean(a[0].isNull()); }};
    t["isnumeric"] = {"IsNumeric", 1, 1, [](Runtime&, Args a) {
                          const Value& v = a[0];
                          double d;
                          if (v.isString())
                              return Value::boolean(parseNumber(v.str(), d));
                          return Value::boolean(v.isEmpty() ||
                                                (v.isNumber() && v.type() != VT::Date));
                      }};
    t["isobject"] = {"IsObject", 1, 1,
                     [](Runtime&, Args a) { return Value::boolean(a[0].isObject()); }};
    t["typename"] = {"TypeName", 1, 1, [](Runtime&, Args a) {
                         const Value& v = a[0];
                         if (v.isObject())
                             return v.obj() ? Value::string(v.obj()->typeName())
                                            : Value::string("Nothing");
                         return Value::string(typeName(v.type()));
                     }};
    t["vartype"] = {"VarType", 1, 1, [](Runtime&, Args a) {
                        return Value::integer(static_cast<std::int16_t>(a[0].type()));
                    }};
}

} // namespace vbs
