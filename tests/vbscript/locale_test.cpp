// The language's numbers under a German process locale: literals, text
// conversions and formats keep "." for decimals and "," for grouping.

#include "GermanLocale.h"
#include "ScriptTestHost.h"

using namespace vbstest;

TEST(Locale, NumbersIgnoreTheProcessLocale)
{
    GermanLocale german;
    // Without an active German locale these checks would pass under any locale and show nothing,
    // so the test stops here.
    ASSERT_TRUE(german.active()) << "no German locale could be set up";
    runTable({
        {"MsgBox (1.5 + 1)", "2.5"},
        {"MsgBox 0.25 * 4", "1"},
        {"MsgBox 1.5E+20 & \" \" & 1.5E-07", "1.5E+20 1.5E-07"},
        {"MsgBox CDbl(\"2.5\") * 2", "5"},
        {"MsgBox CDbl(\"1,234.5\")", "1234.5"},
        {"MsgBox CStr(0.3) & \"|\" & (\"0.5\" + 1)", "0.3|1.5"},
        {"MsgBox FormatNumber(1234.5, 2)", "1,234.50"},
        {"MsgBox FormatNumber(-0.125, 3, 0)", "-.125"},
        {"MsgBox IsNumeric(\"2,5\") & IsNumeric(\"2.5\")", "TrueTrue"},
        {"MsgBox 1E400", "error 1031 line 1: Invalid number"},
    });
    TestHost host;
    // A number assigned from script to a host object's indexed property must arrive as the double
    // 0.25, unaffected by the locale.
    run("Set p = CreateObject(\"Vextor.Document\")\np.X(1) = 0.25", &host);
    // Exactly one object must exist before objects[0] is read.
    ASSERT_EQ(host.objects.size(), 1u);
    EXPECT_EQ(host.objects[0]->x[1], 0.25);
}
