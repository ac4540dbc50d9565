// The language's named constants.

#include "vbscript/Builtins.h"

namespace vbs {

// Fills the table with each named constant under its lower-case name, as Integer or Long values or
// texts. An entry already in the table under the same name is overwritten.
void addConstants(ConstantTable& t)
{
    // The helpers fix each constant's type: a value made with integer reports as an Integer and
    // one made with longValue as a Long, even when the number would fit either.
    auto integer = [&t](const char* name, std::int16_t v) { t[name] = Value::integer(v); };
    auto longValue = [&t](const char* name, std::int32_t v) { t[name] = Value::longValue(v); };
    auto text = [&t](const char* name, String v) { t[name] = Value::string(std::move(v)); };

    // Colours.
    longValue("vbblack", 0x000000);
    longValue("vbred", 0x0000FF);
    longValue("vbgreen", 0x00FF00);
    longValue("vbyellow", 0x00FFFF);
    longValue("vbblue", 0xFF0000);
    longValue("vbmagenta", 0xFF00FF);
    longValue("vbcyan", 0xFFFF00);
    longValue("vbwhite", 0xFFFFFF);
    // Comparison.
    integer("vbbinarycompare", 0);
    integer("vbtextcompare", 1);
    integer("vbdatabasecompare", 2);
    // Days of the week and the first week of the year.
    integer("vbsunday", 1);
    integer("vbmonday", 2);
    integer("vbtuesday", 3);
    integer("vbwednesday", 4);
    integer("vbthursday", 5);
    integer("vbfriday", 6);
    integer("vbsaturday", 7);
    integer("vbusesystemdayofweek", 0);
    integer("vbusesystem", 0);
    integer("vbfirstjan1", 1);
    integer("vbfirstfourdays", 2);
    integer("vbfirstfullweek", 3);
    // Date formats.
    integer("vbgeneraldate", 0);
    integer("vblongdate", 1);
    integer("vbshortdate", 2);
    integer("vblongtime", 3);
    integer("vbshorttime", 4);
    // Message boxes: buttons, icons, default button, modality, answers.
    integer("vbokonly", 0);
    integer("vbokcancel", 1);
    integer("vbabortretryignore", 2);
    integer("vbyesnocancel", 3);
    integer("vbyesno", 4);
    integer("vbretrycancel", 5);
    integer("vbcritical", 16);
    integer("vbquestion", 32);
    integer("vbexclamation", 48);
    integer("vbinformation", 64);
    integer("vbdefaultbutton1", 0);
    integer("vbdefaultbutton2", 256);
    integer("vbdefaultbutton3", 512);
    integer("vbdefaultbutton4", 768);
    integer("vbapplicationmodal", 0);
    integer("vbsystemmodal", 4096);
    integer("vbmsgboxhelpbutton", 16384);
    // These three exceed the Integer range of 32767 and so are Longs.
    longValue("vbmsgboxsetforeground", 65536);
    longValue("vbmsgboxright", 524288);
    longValue("vbmsgboxrtlreading", 1048576);
    integer("vbok", 1);
    integer("vbcancel", 2);
    integer("vbabort", 3);
    integer("vbretry", 4);
    integer("vbignore", 5);
    integer("vbyes", 6);
    integer("vbno", 7);
    // Strings.
    text("vbcr", u"\r");
    text("vblf", u"\n");
    text("vbcrlf", u"\r\n");
    text("vbnewline", u"\r\n");
    // Built with a count, because a literal u"\0" passed to String would stop at the null and give
    // an empty text.
    text("vbnullchar", String(1, u'\0'));
    text("vbnullstring", u"");
    text("vbtab", u"\t");
    text("vbverticaltab", u"\v");
    text("vbformfeed", u"\f");
    text("vbback", u"\b");
    // Tristate.
    integer("vbusedefault", -2);
    integer("vbtrue", -1);
    integer("vbfalse", 0);
    // VarType.
    integer("vbempty", 0);
    integer("vbnull", 1);
    integer("vbinteger", 2);
    integer("vblong", 3);
    integer("vbsingle", 4);
    integer("vbdouble", 5);
    integer("vbcurrency", 6);
    integer("vbdate", 7);
    integer("vbstring", 8);
    integer("vbobject", 9);
    integer("vberror", 10);
    integer("vbboolean", 11);
    integer("vbvariant", 12);
    integer("vbdataobject", 13);
    integer("vbdecimal", 14);
    integer("vbbyte", 17);
    // vbArray lies above every element type code.
    integer("vbarray", 8192);
    // Errors of objects.
    longValue("vbobjecterror", -2147221504);
}

} // namespace vbs
