// The call trace that tests of the calling code assert.

#include "EngineTestUtil.h"

#include <gmock/gmock.h>

namespace {

using TraceTest = EngineTest;

// Tracing starts switched off, so a call made before halvern_trace_enable(true) leaves nothing to
// take and the taken trace is an empty string.
TEST_F(TraceTest, OffUntilSwitchedOn)
{
    displaysetpic(1, 1, 0);
    EXPECT_STREQ(halvern_trace_take(), "");
}

TEST_F(TraceTest, LinesShowTheArgumentsAsReceived)
{
    halvern_trace_enable(true);
    // The extreme values 65535, -32768 and 32767 check that integers are written into the line
    // exactly as passed, with no clipping or wrapping.
    displaysetpicstruct(1, 65535, -32768, 0, 32767, 63, 1, 0, 15, 7, 255, 0, 128);
    displaysetpic(1, 1, 3);
    displayang(2, 0, 1, 180, 90.5, 0.1);
    displayloadpic(3, "/data/Test pic.pic", 32767);
    // A bool argument is written as 1 or 0, so true shows as "displayoutput(1, 1)".
    displayoutput(1, true);
    std::uint8_t r, g, b;
    // Only the input arguments appear in the line; the out-pointers r, g and b are left out,
    // giving "displaygetcolorbufferrgb(1, 0, 5)".
    displaygetcolorbufferrgb(1, 0, 5, &r, &g, &b);
    // The 16-byte map is written last, as a bracketed list separated by spaces.
    const std::uint8_t map[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    displayglobal(1, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 0, 0, 0.25, 0.25, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0,
                  0, 0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 1, 0, 1,
                  1, 1, 1, map);
    char folder[256] = "/fonts/";
    // A char argument is written as its numeric code, so 'A' shows as 65, and string arguments are
    // quoted.
    DisplayCharToFont('A', folder);
    EXPECT_THAT(
        halvernTraceLines(),
        ::testing::ElementsAre(
            "displaysetpicstruct(1, 65535, -32768, 0, 32767, 63, 1, 0, 15, 7, 255, 0, 128)",
            "displaysetpic(1, 1, 3)", "displayang(2, 0, 1, 180, 90.5, 0.1)",
            "displayloadpic(3, \"/data/Test pic.pic\", 32767)", "displayoutput(1, 1)",
            "displaygetcolorbufferrgb(1, 0, 5)",
            "displayglobal(1, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 0, 0, 0.25, 0.25, 1, 0, 0, 0, 0, 0, 0, "
            "1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 1, "
            "0, 1, 1, 1, 1, [0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15])",
            "DisplayCharToFont(65, \"/fonts/\")"));
    EXPECT_STREQ(halvern_trace_take(), ""); // taken
}

TEST_F(TraceTest, CallsOutOfRangeAreRecordedToo)
{
    halvern_trace_enable(true);
    // Recorded while tracing is on; once it is switched off, the following call adds no line, so
    // only track 0 shows.
    displayinittrack(0);
    halvern_trace_enable(false);
    displayinittrack(1);
    EXPECT_THAT(halvernTraceLines(), ::testing::ElementsAre("displayinittrack(0)"));
}

} // namespace
