// The profile keys of the scanning parameters and the engine calls that
// carry them, without a window.

#include "scanning_fixture.h"

#include "laser/ScanningParameters.h"

using ::testing::ElementsAre;

namespace {

// Tests the scanning helpers on the engine alone, so its only setup is resetting the engine before
// and after each test.
class ScanningTransfer : public ::testing::Test {
protected:
    void SetUp() override { halvern_reset_for_tests(); }
    void TearDown() override { halvern_reset_for_tests(); }

    // Returns the engine calls made while fn runs, with tracing switched on only around fn.
    template <typename F> std::vector<std::string> traced(F fn)
    {
        halvern_trace_take();
        halvern_trace_enable(true);
        fn();
        halvern_trace_enable(false);
        return halvernTraceLines();
    }
};

} // namespace

TEST_F(ScanningTransfer, EachSwitchSetsItsOwnBitAndTheSoftKeysStayCrossed)
{
    // Pairs a switch in ScanningValues, reached through a member pointer, with its profile key and
    // the bit it must set in the flag word.
    struct Case {
        int ScanningValues::*member;
        const char* key;
        std::uint16_t bit;
    };
    const Case cases[] = {
        {&ScanningValues::hiddenSurface, "Hidden Surface", 0x0008},
        {&ScanningValues::softBlank, "SoftBlank", 0x0020},
        {&ScanningValues::softColor, "SoftColor", 0x0001},
        {&ScanningValues::deepthue, "Deepthue", 0x0004},
        {&ScanningValues::rgbFlag, "RGB_Flag", 0x0400},
        {&ScanningValues::optimize, "Optimize", 0x0200},
    };
    ScanningValues none;
    // A default ScanningValues already has the RGB and optimize switches on, giving 0x0400 |
    // 0x0200 = 0x0600, so both are cleared to start each case from a word of 0.
    none.rgbFlag = none.optimize = 0;
    EXPECT_EQ(scanning::flagWord(none), 0);
    EXPECT_EQ(scanning::flagWord(ScanningValues{}), 0x0600);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Only the case's switch is turned on, so flagWord must equal that single bit.
        ScanningValues v = none;
        v.*c.member = 1;
        v.showTestPic = 1; // never a flag
        EXPECT_EQ(scanning::flagWord(v), c.bit);
        // The key of each switch is read into that switch.
        Profile::writeInt("ScanningParameter", c.key, 1);
        // With true, readWindowValues also reads the soft switches, so every key in the table,
        // soft or not, is checked here.
        EXPECT_EQ(scanning::readWindowValues(none, true).*c.member, 1);
        // Written back to 0 so the next case reads only its own key as on.
        Profile::writeInt("ScanningParameter", c.key, 0);
    }
}

TEST_F(ScanningTransfer, TheWindowReadsItsDefaultsAndTheSoftSwitchesOnlyWhenAsked)
{
    const ScanningValues v = scanning::readWindowValues(ScanningValues{}, true);
    const std::vector<int> numbers{v.maxdistBlanked, v.maxdistDrawn,   v.postBlankingOff,
                                   v.postBlankingOn, v.preBlankingOff, v.preBlankingOn,
                                   v.pointRate,      v.toStartPoint,   v.optimizeVal1,
                                   v.optimizeVal2,   v.optimizeVal3,   v.optimizeVal4,
                                   v.world};
    // The thirteen numbers follow the order listed above, so 1500 is maxdistBlanked and 1200 is
    // maxdistDrawn.
    EXPECT_THAT(numbers, ElementsAre(1500, 1200, 5, 2, 2, 5, 25, 10, 5, 10, 5, 5, 0));
    EXPECT_EQ(v.rgbFlag + v.optimize, 2);
    EXPECT_EQ(v.hiddenSurface + v.softBlank + v.softColor + v.deepthue + v.showTestPic, 0);

    Profile::writeInt("ScanningParameter", "SoftBlank", 1);
    Profile::writeInt("ScanningParameter", "Deepthue", 7); // any non-zero is on
    Profile::writeInt("ScanningParameter", "Hidden Surface", 1);
    ScanningValues current;
    current.softColor = 1;
    // With false the soft switches come from current: softBlank stays 0 and softColor stays 1
    // despite the profile, while Hidden Surface, not a soft switch, is still read as 1.
    const ScanningValues later = scanning::readWindowValues(current, false);
    EXPECT_EQ(later.softBlank, 0);
    EXPECT_EQ(later.softColor, 1);
    EXPECT_EQ(later.hiddenSurface, 1);
    // With true all three come from the profile, so softColor drops to 0, the value read when its
    // key is absent.
    const ScanningValues first = scanning::readWindowValues(current, true);
    EXPECT_EQ(first.softBlank, 1);
    EXPECT_EQ(first.softColor, 0);
    EXPECT_EQ(first.deepthue, 1);
}

// A hand-edited profile cannot send truncated bytes and words to the engine,
// nor overflow the curve.
TEST_F(ScanningTransfer, StoredValuesAreHeldToTheWindowsRanges)
{
    const struct {
        const char* key;
        int stored;
        int ScanningValues::*member;
        int expected;
    } cases[] = {
        {"MaxdistDrawn", 70000, &ScanningValues::maxdistDrawn, 30000},
        {"MaxdistBlanked", 0, &ScanningValues::maxdistBlanked, 1},
        {"PreBlankingON", 300, &ScanningValues::preBlankingOn, 20},
        {"PostBlankingOFF", -1, &ScanningValues::postBlankingOff, 0},
        {"PointRate", 300, &ScanningValues::pointRate, 60},
        {"ToStartPoint", 101, &ScanningValues::toStartPoint, 100},
        {"World", 256, &ScanningValues::world, 31},
        {"OptimizeVal1", 0, &ScanningValues::optimizeVal1, 1},
        {"OptimizeVal2", 2147483647, &ScanningValues::optimizeVal2, 1000},
        {"OptimizeVal4", -5, &ScanningValues::optimizeVal4, 0},
    };
    for (const auto& c : cases)
        Profile::writeInt("ScanningParameter", c.key, c.stored);
    // readStoredValues holds each stored number to its range: 70000 becomes 30000, 0 becomes 1,
    // and 2147483647 becomes 1000.
    const ScanningValues v = scanning::readStoredValues();
    for (const auto& c : cases)
        EXPECT_EQ(v.*c.member, c.expected) << c.key;
    // The arguments after track 2 and 0 run post-off, post-on, pre-off, pre-on, blanked, drawn: -1
    // held to 0, the default 2 twice, 300 held to 20, then 1 and 30000.
    EXPECT_THAT(traced([&] { scanning::sendBlanking(2, 0, v); }),
                ElementsAre("displaydynamicint(2, 0, 0, 2, 2, 20, 1, 30000)"));
}

TEST_F(ScanningTransfer, ClosingStoresAllButTheSoftSwitches)
{
    ScanningValues v;
    v.preBlankingOn = 11;
    v.maxdistDrawn = 2222;
    v.world = 3;
    v.hiddenSurface = 1;
    v.softBlank = v.softColor = v.deepthue = 1;
    v.optimizeVal4 = 44;
    v.showTestPic = 1;
    // Fields left at their defaults are stored too, which is why PreBlankingOFF is 2 and
    // MaxdistBlanked 1500 below.
    scanning::writeOnClose(v);
    for (auto [key, value] : {std::pair{"PreBlankingON", 11},
                              {"PreBlankingOFF", 2},
                              {"PostBlankingOFF", 5},
                              {"PostBlankingON", 2},
                              {"MaxdistDrawn", 2222},
                              {"MaxdistBlanked", 1500},
                              {"ToStartPoint", 10},
                              {"PointRate", 25},
                              {"World", 3},
                              {"RGB_Flag", 1},
                              {"Optimize", 1},
                              {"Hidden Surface", 1},
                              {"OptimizeVal1", 5},
                              {"OptimizeVal2", 10},
                              {"OptimizeVal3", 5},
                              {"OptimizeVal4", 44},
                              {"ShowTestPic", 1}})
        EXPECT_EQ(Profile::getInt("ScanningParameter", key, -1), value) << key;
    // softBlank, softColor and deepthue were set to 1, yet their keys keep the -1 default, showing
    // writeOnClose writes none of them.
    for (const char* key : {"SoftBlank", "SoftColor", "Deepthue"})
        EXPECT_EQ(Profile::getInt("ScanningParameter", key, -1), -1) << key;

    // The flag keys carry the RGB switch into "VextorDlg" too, but not the
    // hidden-surface switch.
    ScanningValues flags;
    flags.rgbFlag = 0;
    flags.softBlank = 1;
    flags.hiddenSurface = 1;
    // writeFlagKeys stores RGB off as ShowAsRGB 0 in VextorDlg and SoftBlank 1.
    scanning::writeFlagKeys(flags);
    EXPECT_EQ(Profile::getInt("VextorDlg", "ShowAsRGB", -1), 0);
    EXPECT_EQ(Profile::getInt("ScanningParameter", "SoftBlank", -1), 1);
    EXPECT_EQ(Profile::getInt("ScanningParameter", "Hidden Surface", -1), 1); // from above
}

TEST_F(ScanningTransfer, ShiftAndSizeBecomeEngineUnitsAndMirroredSizes)
{
    struct Case {
        scanning::ShiftSize s;
        const char* call;
    };
    // The fourth and fifth values, when 1, negate the first and second size: case two gives -0.25,
    // 0.25 and case three -0.5, -0.5; an offset of 0.5 becomes 32767 and 1 becomes 65535.
    const Case cases[] = {
        {{1.0, 0.5, -0.5, 0, 0},
         "displayworldsetshiftsize(1, 4, 32767, -32767, 1, 1, 0, 0, 1, 1, 0)"},
        {{0.25, 0, 0, 1, 0}, "displayworldsetshiftsize(1, 4, 0, 0, -0.25, 0.25, 0, 0, 1, 1, 0)"},
        {{0.5, 1, -1, 1, 1},
         "displayworldsetshiftsize(1, 4, 65535, -65535, -0.5, -0.5, 0, 0, 1, 1, 0)"},
        // Beyond the field's range the offset is held to it.
        {{1.0, 7, -3, 0, 0}, "displayworldsetshiftsize(1, 4, 65535, -65535, 1, 1, 0, 0, 1, 1, 0)"},
    };
    for (const Case& c : cases)
        EXPECT_THAT(traced([&] { scanning::sendWorldShiftSize(1, 4, c.s); }), ElementsAre(c.call));
}

TEST_F(ScanningTransfer, EachValueTravelsInItsOwnArgument)
{
    // Every field gets a distinct value, so an argument sent in the wrong place changes the
    // expected line.
    ScanningValues v;
    v.postBlankingOff = 1;
    v.postBlankingOn = 2;
    v.preBlankingOff = 3;
    v.preBlankingOn = 4;
    v.maxdistBlanked = 5000;
    v.maxdistDrawn = 6000;
    v.optimizeVal1 = 7;
    v.optimizeVal2 = 8;
    v.optimizeVal3 = 9;
    v.optimizeVal4 = 10;
    v.pointRate = 60;
    v.toStartPoint = 100;
    v.world = 31;
    EXPECT_THAT(traced([&] {
                    scanning::sendBlanking(3, 2, v);
                    scanning::sendOptimizeValues(3, v);
                    scanning::sendPointRate(3, v);
                    scanning::sendToStartPoint(3, v);
                    scanning::sendWorld(3, 2, v);
                    // 0x0421 is 1057 in decimal, the form the trace prints, and sendFlags passes
                    // it on without change.
                    scanning::sendFlags(3, 2, 0x0421);
                }),
                ElementsAre("displaydynamicint(3, 2, 1, 2, 3, 4, 5000, 6000)",
                            "displayopt2dval(3, 7, 8, 9, 10)", "displaypointrate(3, 60)",
                            "displaytostartpoint(3, 100)", "displayworld(3, 2, 31)",
                            "displayflags(3, 2, 1057)"));
}
