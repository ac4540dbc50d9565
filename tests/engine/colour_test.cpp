// Colour buffers, the committed output palette and the true-colour table.

#include "EngineTestUtil.h"

#include <array>
#include <tuple>

namespace {

using ColourTest = EngineTest;

std::array<int, 3> rgbOf(int track, int buffer, int index)
{
    std::uint8_t r = 1, g = 1, b = 1;
    displaygetcolorbufferrgb(track, std::uint8_t(buffer), std::uint8_t(index), &r, &g, &b);
    return {r, g, b};
}

std::array<int, 6> channelsOf(int track, int buffer, int index)
{
    std::uint8_t c[6] = {1, 1, 1, 1, 1, 1};
    displaygetcolorbuffer(track, std::uint8_t(buffer), std::uint8_t(index), &c[0], &c[1], &c[2],
                          &c[3], &c[4], &c[5]);
    return {c[0], c[1], c[2], c[3], c[4], c[5]};
}

TEST_F(ColourTest, EveryBufferStartsWithTheIldaDefaultPalette)
{
    const std::tuple<int, std::array<int, 3>> cases[] = {
        {0, {255, 0, 0}},      {15, {255, 240, 0}},   {16, {255, 255, 0}}, {17, {224, 255, 0}},
        {24, {0, 255, 0}},     {25, {0, 255, 36}},    {31, {0, 255, 255}}, {32, {0, 227, 255}},
        {40, {0, 0, 255}},     {41, {32, 0, 255}},    {48, {255, 0, 255}}, {49, {255, 32, 255}},
        {56, {255, 255, 255}}, {57, {255, 224, 224}}, {63, {255, 32, 32}}};
    for (const auto& [index, rgb] : cases) {
        SCOPED_TRACE(index);
        EXPECT_EQ(rgbOf(1, 0, index), rgb);
        EXPECT_EQ(rgbOf(19, 7, index), rgb);
        EXPECT_EQ(channelsOf(6, 3, index), (std::array<int, 6>{rgb[0], rgb[1], rgb[2], 0, 0, 0}));
    }
}

TEST_F(ColourTest, EntriesAreSetPerTrackBufferAndIndex)
{
    displaysetcolorbufferrgb(2, 1, 10, 1, 2, 3);
    displaysetcolorbuffer(2, 1, 10, 4, 5, 6, 7, 8, 9);
    EXPECT_EQ(rgbOf(2, 1, 10), (std::array<int, 3>{1, 2, 3}));
    EXPECT_EQ(channelsOf(2, 1, 10), (std::array<int, 6>{4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(rgbOf(2, 0, 10), rgbOf(1, 1, 10)); // other buffers and tracks keep the default

    displaydefaultcolorbuffer(2, 1);
    EXPECT_EQ(rgbOf(2, 1, 10), rgbOf(2, 0, 10));
}

TEST_F(ColourTest, BadBuffersAndIndexesDoNothingAndZeroOutputs)
{
    const std::tuple<int, int, int> cases[] = {
        {0, 0, 0}, {20, 0, 0}, {1, 8, 0}, {1, 0, 64}, {1, 255, 255}};
    for (const auto& [track, buffer, index] : cases) {
        SCOPED_TRACE(::testing::Message() << track << "/" << buffer << "/" << index);
        displaysetcolorbufferrgb(track, std::uint8_t(buffer), std::uint8_t(index), 9, 9, 9);
        displaysetcolorbuffer(track, std::uint8_t(buffer), std::uint8_t(index), 9, 9, 9, 9, 9, 9);
        displaydefaultcolorbuffer(track, std::uint8_t(buffer));
        displayupdatepal(track, std::uint8_t(buffer));
        EXPECT_EQ(rgbOf(track, buffer, index), (std::array<int, 3>{0, 0, 0}));
        EXPECT_EQ(channelsOf(track, buffer, index), (std::array<int, 6>{}));
    }
    EXPECT_EQ(halvernState().tracks[0].outputBuffer, 0);
    EXPECT_EQ(rgbOf(1, 0, 63), (std::array<int, 3>{255, 32, 32}));
}

// The frames here are one point, whose own output is the last of the buffer.
TEST_F(ColourTest, OutputUsesThePaletteOnlyOnceCommitted)
{
    putFrame(1, 1, {{0, 0, 0, 3}});
    displayflags(1, 0, 0); // palette colours
    displayframe(1, 0, 1);
    EXPECT_EQ(previewOf(1).back(), (Preview{32768, 32767, 1, 255, 48, 0}));

    // The laser channels drive the output; the canvas colour is the editor's.
    displaysetcolorbuffer(1, 0, 3, 0, 0, 200, 0, 0, 0);
    displaysetcolorbufferrgb(1, 0, 3, 9, 9, 9);
    displayvisualupdate(1);
    EXPECT_EQ(previewOf(1).back().r, 255);
    displayupdatepal(1, 0);
    displayvisualupdate(1);
    EXPECT_EQ(previewOf(1).back(), (Preview{32768, 32767, 1, 0, 0, 200}));

    // Loading or resetting the committed buffer takes effect at once.
    displaydefaultcolorbuffer(1, 0);
    displayvisualupdate(1);
    EXPECT_EQ(previewOf(1).back().g, 48);

    // A cleared palette entry is black: the point stays dark.
    displaysetcolorbuffer(1, 2, 3, 0, 0, 0, 0, 0, 0);
    displayupdatepal(1, 2);
    displayvisualupdate(1);
    EXPECT_EQ(previewOf(1).back(), (Preview{32768, 32767, 0, 0, 0, 0}));
}

TEST_F(ColourTest, TrueColourTableTakesEffectWhenUpdated)
{
    putFrame(1, 1, {{0, 0, 0, 0, false, 250, 10, 10}});
    displayflags(1, 0, 0x0400);
    displayframe(1, 0, 1);
    EXPECT_EQ(previewOf(1).back(), (Preview{32768, 32767, 1, 250, 10, 10}));

    // Entry 4 (pure red on the monitor) is made by laser channel C1 (green).
    for (int i = 0; i < 29; ++i)
        displaysettruecolor(1, i, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    displaysettruecolor(1, 4, 255, 0, 0, 0, 180, 0, 0, 0, 0);
    // An entry as near as entry 4 but later in the table: the first one wins.
    displaysettruecolor(1, 9, 255, 0, 0, 0, 0, 90, 0, 0, 0);
    displaysettruecolor(1, 29, 1, 1, 1, 1, 1, 1, 1, 1, 1); // out of range
    displayvisualupdate(1);
    EXPECT_EQ(previewOf(1).back().r, 250); // still pending

    displayupdatetruecolor(1, 1);
    displayvisualupdate(1);
    EXPECT_EQ(previewOf(1).back(), (Preview{32768, 32767, 1, 0, 180, 0}));

    displayupdatetruecolor(1, 0);
    displayvisualupdate(1);
    EXPECT_EQ(previewOf(1).back().r, 250);
}

} // namespace
