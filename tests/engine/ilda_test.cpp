// ILDA import and export: every format, palettes, mixed files and the faults
// of real files.

#include "EngineTestUtil.h"
#include "IldaFixture.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace {

// One point as the engine gives it back, in the order displaygetpicstruct fills it but without the
// repeat and part values; the defaulted equality lets gmock compare whole points.
struct Read {
    int x, y, z, color, blank, flag, r, g, b;
    bool operator==(const Read&) const = default;
};

// Prints a point as {x,y,z cN blN fN r/g/b} so that a failed match shows every field.
std::ostream& operator<<(std::ostream& os, const Read& p)
{
    return os << "{" << p.x << "," << p.y << "," << p.z << " c" << p.color << " bl" << p.blank
              << " f" << p.flag << " " << p.r << "/" << p.g << "/" << p.b << "}";
}

// Reads every point of one frame of a track through the engine's query calls; an empty or unset
// frame gives an empty vector.
std::vector<Read> frameOf(int track, int frame)
{
    // The point reads below take only an index and no frame number, so they rely on this call for
    // the frame coming first.
    const int n = displaygetpic(track, std::uint16_t(frame));
    std::vector<Read> out;
    for (int i = 0; i < n; ++i) {
        std::int16_t x, y, z;
        std::uint8_t c, bl, f, rep, part, r, g, b;
        displaygetpicstruct(track, std::uint16_t(i), &x, &y, &z, &c, &bl, &f, &rep, &part, &r, &g,
                            &b);
        // The repeat and part values are read but dropped, so no test compares them.
        out.push_back({x, y, z, c, bl, f, r, g, b});
    }
    return out;
}

class IldaTest : public EngineTest {
protected:
    // Writes the fixture's bytes to in.ild and imports them with the first frame section stored at
    // frame number first; the result is the count of frames stored, which the tests compare with
    // the report.
    int import(const IldaFile& f, int first = 0, int track = 1)
    {
        writeBytes(file("in.ild"), f.data);
        return countdisplayimportilda(track, file("in.ild").c_str(), std::uint16_t(first));
    }
    // Starts from a zeroed report, so fields the engine does not set read as 0.
    HalvernImportReport report()
    {
        HalvernImportReport r{};
        halvern_last_import_report(&r);
        return r;
    }
};

TEST_F(IldaTest, EveryPointFormatImportsWithYMirrored)
{
    IldaFile f;
    // Format 0 records are x, y, z, status, colour index; status 0x40 is the blank bit and 0x80
    // the last-point bit.
    f.section(0, {{100, 200, -300, 0x00, 3}, {-32768, 32767, 5, 0x40, 70}});
    f.section(1, {{1, -1, 0x80, 40}});
    f.section(4, {{7, 8, 9, 0x80, 30, 20, 250}});
    f.section(5, {{-5, -32768, 0xC0, 255, 0, 0}});
    f.end();
    // Four frame sections starting at frame 10 fill frames 10 to 13.
    EXPECT_EQ(import(f, 10), 4);

    // 3D indexed: colour index and the default palette's colour; index 70 has
    // no entry without a file palette: white, colour of the nearest entry (56).
    EXPECT_THAT(frameOf(1, 10),
                ::testing::ElementsAre(Read{100, -201, -300, 3, 0, 1, 255, 48, 0},
                                       Read{-32768, -32768, 5, 56, 1, 1, 255, 255, 255}));
    // 2D indexed: z = 0; the last-point bit is no blank bit.
    EXPECT_THAT(frameOf(1, 11), ::testing::ElementsAre(Read{1, 0, 0, 40, 0, 1, 0, 0, 255}));
    // True colour (stored B, G, R): its own colour, the nearest default entry.
    EXPECT_THAT(frameOf(1, 12), ::testing::ElementsAre(Read{7, -9, 9, 63, 0, 1, 250, 20, 30}));
    // Y is stored as -1 - y, so -32768 comes in as 32767 (and 200 as -201 above). Format 5 is
    // stored B, G, R, so 255, 0, 0 is pure blue: its index becomes the nearest default entry, 40.
    // Status 0xC0 sets both the blank and last-point bits, and only the blank is kept.
    EXPECT_THAT(frameOf(1, 13), ::testing::ElementsAre(Read{-5, 32767, 0, 40, 1, 1, 0, 0, 255}));
    EXPECT_EQ(report().framesStored, 4);
    EXPECT_STREQ(halvern_last_error(), "");
}

TEST_F(IldaTest, PalettesColourTheIndexedFramesThatFollow)
{
    // All 256 entries are black except 5 and 100, so any colour that differs from black must come
    // from those two.
    std::vector<std::vector<int>> palette(256, {0, 0, 0});
    palette[5] = {1, 2, 3};
    palette[100] = {0, 250, 10};
    IldaFile f;
    f.section(1, {{0, 0, 0, 5}}); // before any palette: the default palette
    // The header's total is set to 3 and does not match the file; the import does not let it
    // change the result.
    f.section(2, palette, {.total = 3});
    f.section(1, {{0, 0, 0, 5}, {0, 0, 0, 100}});
    f.section(0, {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 5}});
    // The palette section is not counted: of the four sections only the three frame sections are
    // stored, and a missing end header is no fault.
    EXPECT_EQ(import(f), 3); // no end header
    // Index 5 before the palette takes the default palette's 255, 80, 0.
    EXPECT_EQ(frameOf(1, 0).at(0), (Read{0, -1, 0, 5, 0, 1, 255, 80, 0}));
    // After the palette, index 5 keeps its number and gets 1, 2, 3, while index 100 is stored as
    // the nearest default index, 24, with its palette colour.
    EXPECT_THAT(frameOf(1, 1), ::testing::ElementsAre(Read{0, -1, 0, 5, 0, 1, 1, 2, 3},
                                                      Read{0, -1, 0, 24, 0, 1, 0, 250, 10}));
    EXPECT_THAT(frameOf(1, 2), ::testing::ElementsAre(Read{0, -1, 0, 0, 0, 1, 0, 0, 0},
                                                      Read{0, -1, 0, 5, 0, 1, 1, 2, 3}));
    EXPECT_EQ(report().palettes, 1);
}

TEST_F(IldaTest, ColourTablesGiveTrueColoursToTheFrameAfterThem)
{
    std::vector<std::vector<int>> palette(8, {10, 20, 30});
    IldaFile f;
    f.section(2, palette);
    // Code 3: entry k colours point k of the next frame; its indexes do not
    // count. Point 2 lies beyond the table and keeps the palette in force.
    f.section(3, {{250, 0, 0}, {0, 0, 240}});
    // The points are at 0, 1, 2 and all carry index 7, so only the table decides the first two
    // colours. Point 1's blank bit makes it blanked and gives index 40.
    f.section(1, {{0, 0, 0, 7}, {1, 1, 0x40, 7}, {2, 2, 0, 7}});
    // The next frame has the palette again; a table longer than its frame
    // and one followed by a true-colour frame colour nothing else.
    f.section(0, {{0, 0, 0, 0, 3}});
    f.section(3, {{1, 255, 1}, {9, 9, 9}, {9, 9, 9}});
    f.section(0, {{0, 0, 0, 0, 3}});
    f.section(3, {{1, 255, 1}});
    f.section(5, {{0, 0, 0, 0, 0, 255}});
    f.section(1, {{0, 0, 0, 3}});
    f.end();
    EXPECT_EQ(import(f), 5);
    EXPECT_THAT(frameOf(1, 0), ::testing::ElementsAre(Read{0, -1, 0, 0, 0, 1, 250, 0, 0},
                                                      Read{1, -2, 0, 40, 1, 1, 0, 0, 240},
                                                      Read{2, -3, 0, 7, 0, 1, 10, 20, 30}));
    EXPECT_THAT(frameOf(1, 1), ::testing::ElementsAre(Read{0, -1, 0, 3, 0, 1, 10, 20, 30}));
    EXPECT_THAT(frameOf(1, 2), ::testing::ElementsAre(Read{0, -1, 0, 24, 0, 1, 1, 255, 1}));
    EXPECT_THAT(frameOf(1, 3), ::testing::ElementsAre(Read{0, -1, 0, 0, 0, 1, 255, 0, 0}));
    EXPECT_THAT(frameOf(1, 4), ::testing::ElementsAre(Read{0, -1, 0, 3, 0, 1, 10, 20, 30}));
    // Code 3 tables are not counted as palettes; only the code 2 section is.
    EXPECT_EQ(report().palettes, 1);
    EXPECT_STREQ(halvern_last_error(), "");
}

TEST_F(IldaTest, FaultsOfRealFiles)
{
    // one is a single point with the last-point bit; three sets that bit on its first two points
    // and not on its last.
    const std::vector<std::vector<int>> one = {{0, 0, 0, 0x80, 1}};
    const std::vector<std::vector<int>> three = {
        {0, 0, 0, 0x80, 1}, {1, 1, 1, 0x80, 1}, {2, 2, 2, 0x00, 1}};
    // Every header field is wrong or odd: number and total do not match the file, both names fill
    // all eight bytes with no terminator, and the projector is 255.
    IldaFile::Header fullNames{
        .number = 9, .total = 7, .name = "ABCDEFGH", .company = "12345678", .projector = 255};
    struct Case {
        const char* what;
        IldaFile file;
        // Point counts expected at frames 100, 101 and so on; a 0 marks a section that was read
        // but not stored.
        std::vector<int> frameSizes;
        bool truncated = false;
        int skipped = 0;
    };
    std::vector<Case> cases;
    cases.push_back({"no end header", IldaFile().section(0, one).section(0, three), {1, 3}});
    cases.push_back({"bytes after the end header",
                     IldaFile().section(0, one).end().raw({1, 2, 3, 'I', 'L', 'D', 'A'}),
                     {1}});
    cases.push_back(
        {"two end headers", IldaFile().section(0, one).end().end().section(0, one), {1}});
    cases.push_back(
        {"wrong totals, names without NUL, odd projector",
         IldaFile().section(0, three, fullNames).section(2, {{1, 2, 3}}, fullNames).end(),
         {3}});
    cases.push_back({"last-point bits anywhere", IldaFile().section(0, three).end(), {3}});
    cases.push_back(
        {"short garbage after the last section", IldaFile().section(0, one).raw({0, 0, 0}), {1}});
    // The header claims 5 records while only 3 follow, so the second frame is cut off: it stores
    // nothing and the import reports truncation.
    cases.push_back({"last section cut short",
                     IldaFile().section(0, one).section(0, three, {.countOverride = 5}),
                     {1, 0},
                     true});
    cases.push_back({"header cut short",
                     IldaFile().section(0, one).raw({'I', 'L', 'D', 'A', 0, 0}),
                     {1},
                     true});
    // A section of an unknown format code is passed over and counted as one skipped section, and
    // the format 5 frame after it is still found.
    cases.push_back(
        {"unknown format skipped",
         IldaFile()
             .section(0, one)
             .raw({'I', 'L', 'D', 'A', 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                   0,   0,   0,   0,   3, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9})
             .section(5, {{0, 0, 0, 1, 2, 3}})
             .end(),
         {1, 1},
         false,
         1});
    // Five stray bytes between two sections count as one skipped section, and the second frame is
    // still read.
    cases.push_back({"garbage between sections",
                     IldaFile().section(0, one).raw({9, 9, 9, 9, 9}).section(0, three),
                     {1, 3},
                     false,
                     1});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case imports at frame 100, so the state is reset to keep one case's frames out of
        // the next.
        halvern_reset_for_tests();
        int stored = 0;
        for (int n : c.frameSizes)
            stored += n > 0 ? 1 : 0;
        EXPECT_EQ(import(c.file, 100), stored);
        for (std::size_t k = 0; k < c.frameSizes.size(); ++k)
            EXPECT_EQ(displaygetpic(1, std::uint16_t(100 + k)), c.frameSizes[k]);
        // Sections that give no points leave no frame behind: the track holds exactly the frames
        // counted as stored.
        EXPECT_EQ(halvernState().tracks[0].frames.size(), std::size_t(stored));
        const HalvernImportReport r = report();
        EXPECT_EQ(r.truncated, c.truncated ? 1 : 0);
        EXPECT_EQ(r.sectionsSkipped, c.skipped);
        // The error text is empty exactly when the file was read whole with nothing skipped.
        EXPECT_EQ(std::string(halvern_last_error()).empty(), !c.truncated && c.skipped == 0);
        if (c.truncated || c.skipped > 0) { // a partly read file says what it stored
            EXPECT_THAT(halvern_last_error(),
                        ::testing::HasSubstr(std::to_string(stored) +
                                             (stored == 1 ? " frame was" : " frames were") +
                                             " imported."));
        }
    }
}

// A file in which the import finds no frame at all says so and changes nothing.
TEST_F(IldaTest, AFileWithoutAnyFrameSaysSo)
{
    const std::vector<std::vector<int>> one = {{0, 0, 0, 0x80, 1}};
    const std::pair<const char*, IldaFile> cases[] = {
        {"empty file", IldaFile()},
        {"end header first", IldaFile().end().section(0, one)},
        {"colour table alone", IldaFile().section(2, {{1, 2, 3}, {4, 5, 6}}).end()},
        {"a header cut short", IldaFile().raw({'I', 'L', 'D', 'A', 0, 0})},
    };
    for (const auto& [what, file] : cases) {
        SCOPED_TRACE(what);
        halvern_reset_for_tests();
        // Frame 100 is filled with two points first, so the checks below show that a failed import
        // leaves it as it was.
        putFrame(1, 100, {TestPoint{}, TestPoint{}});
        EXPECT_EQ(import(file, 100), 0);
        EXPECT_EQ(displaygetpic(1, 100), 2);
        EXPECT_THAT(halvern_last_error(), ::testing::AnyOf(::testing::HasSubstr("no frame"),
                                                           ::testing::HasSubstr("first frame")));
        // this->file is needed because the structured binding named file hides the fixture's
        // member. The file is the one the import above just wrote.
        EXPECT_FALSE(displayimportilda(1, this->file("in.ild").c_str(), 100));
    }
}

TEST_F(IldaTest, FramesBeyondTheLastNumberAreDroppedAndReported)
{
    IldaFile f;
    // Three one-point true-colour frames at 65530 land on 65530, 65531 and 65532; the last one is
    // past the library's end.
    for (int k = 0; k < 3; ++k)
        f.section(5, {{k, 0, 0, 1, 1, 1}});
    // The library ends at 65531: the frames above are the program's own.
    EXPECT_EQ(import(f, 65530), 2);
    EXPECT_EQ(report().framesDropped, 1);
    EXPECT_STREQ(halvern_last_error(),
                 "1 frame beyond frame 65531 was not stored. 2 frames were imported.");
    EXPECT_EQ(displaygetpic(1, 65531), 1);
    EXPECT_EQ(displaygetpic(1, 65532), 0);
    // Starting past the last library number leaves every frame out, and the call returns 0.
    EXPECT_EQ(import(f, 65535), 0); // nothing fits, nothing is stored
    EXPECT_EQ(displaygetpic(1, 65535), 0);
}

// Importing over frames of other lengths (longer, a little longer, shorter,
// none) must leave exactly the new file's points, whatever memory the old
// frames had.
TEST_F(IldaTest, ImportOverOlderFramesLeavesOnlyTheNewPoints)
{
    // Builds one format 0 section per length. The seed sets x, so two files differ point by point.
    // Every third point (i = 0, 3, …) is blanked, and no record sets the last-point bit.
    auto file = [](int seed, const std::vector<int>& lengths) {
        IldaFile f;
        for (std::size_t k = 0; k < lengths.size(); ++k) {
            std::vector<std::vector<int>> records;
            for (int i = 0; i < lengths[k]; ++i)
                records.push_back(
                    {seed * 100 + i, -i, int(k) * 7 + i, i % 3 ? 0 : 0x40, (seed + i) % 64});
            f.section(0, records);
        }
        f.end();
        return f;
    };
    const std::vector<int> newLengths = {5, 90, 100, 30, 8};
    const IldaFile fresh = file(2, newLengths);
    // The new file is first imported into a freshly reset state, so want holds its points with no
    // old frames under them.
    ASSERT_EQ(import(fresh, 3), 5);
    std::vector<std::vector<Read>> want;
    for (int k = 0; k < 5; ++k)
        want.push_back(frameOf(1, 3 + k));
    halvern_reset_for_tests();

    // The old frames at 3 to 6 hold 400, 100, 60 and 31 points, and frame 7 holds none, before the
    // same new file goes over them.
    ASSERT_EQ(import(file(1, {400, 100, 60, 31}), 3), 4);
    ASSERT_EQ(import(fresh, 3), 5);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(displaygetpic(1, std::uint16_t(3 + k)), newLengths[std::size_t(k)]);
        EXPECT_EQ(frameOf(1, 3 + k), want[std::size_t(k)]) << "frame " << 3 + k;
    }
}

TEST_F(IldaTest, FilesThatAreNotIldaChangeNothing)
{
    // The one existing frame must still be there, unchanged, after every failing call below.
    putFrame(1, 0, {{1, 2, 3}});
    writeBytes(file("bad.ild"), {'N', 'O', 'T', ' ', 'I', 'L', 'D', 'A'});
    // Each call fails for its own reason: the wrong magic bytes, a missing file, a null path, an
    // empty path, and track 0.
    EXPECT_FALSE(displayimportilda(1, file("bad.ild").c_str(), 0));
    EXPECT_EQ(countdisplayimportilda(1, file("missing.ild").c_str(), 0), 0);
    EXPECT_FALSE(displayimportilda(1, nullptr, 0));
    EXPECT_FALSE(displayimportilda(1, "", 0));
    EXPECT_FALSE(displayimportilda(0, file("bad.ild").c_str(), 0));
    EXPECT_STRNE(halvern_last_error(), "");
    EXPECT_EQ(frameOf(1, 0).size(), 1u);
    EXPECT_EQ(halvernState().tracks[0].frames.size(), 1u);
}

TEST_F(IldaTest, ExportWritesFormatFourAndReadsBackTheSamePoints)
{
    putFrame(1, 3,
             {{-32768, -32768, 32767, 5, false, 255, 80, 0},
              {32767, 32767, -32768, 0, true, 0, 0, 255},
              {0, -1, 0, 0, false, 0, 255, 255}});
    putFrame(1, 5, {{7, 7, 7}});
    // The range is given as 5 to 3; frames 3, 4 and 5 are all written.
    ASSERT_TRUE(displayexportilda(1, file("out.ild").c_str(), 5, 3)); // either order

    const std::vector<std::uint8_t> bytes = readBytes(file("out.ild"));
    // Three frame sections (frame 4 is empty: one blanked point) and the end header.
    ASSERT_EQ(bytes.size(), 4u * 32 + 5u * 10);
    // Byte 7 is the format code; bytes 24–25 hold the record count and bytes 28–29 the total
    // frames, both big-endian.
    EXPECT_EQ(bytes[7], 4);
    EXPECT_EQ((bytes[24] << 8) | bytes[25], 3);
    EXPECT_EQ((bytes[28] << 8) | bytes[29], 3);
    // The status byte is record offset 6: the first point is lit, the second blanked, and the
    // third carries the last-point bit.
    const std::uint8_t status[] = {bytes[32 + 6], bytes[32 + 16], bytes[32 + 26]};
    EXPECT_THAT(status, ::testing::ElementsAre(0x00, 0x40, 0x80));
    // The second section starts at 32 + 30 = 62; its single record's status sets both the blank
    // and last-point bits.
    EXPECT_EQ(bytes[32 + 30 + 32 + 6], 0xC0); // the empty frame's point
    // The end header begins 32 bytes from the end, so its record count sits at size - 8 and size -
    // 7.
    EXPECT_EQ((bytes[bytes.size() - 8] << 8) | bytes[bytes.size() - 7], 0); // end header
    // The frame-number fields count the file's sections from 0, whatever the
    // engine's frame numbers.
    const std::size_t sectionStarts[] = {0, 32 + 3 * 10, 2 * 32 + 4 * 10};
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ((bytes[sectionStarts[k] + 26] << 8) | bytes[sectionStarts[k] + 27], k) << k;

    // Reading back into track 2 at frame 3 undoes the export's y mirror, so the coordinates match
    // what was put in. The colours stay, and indexes become the nearest default entries (40 and
    // 31).
    EXPECT_EQ(countdisplayimportilda(2, file("out.ild").c_str(), 3), 3);
    EXPECT_THAT(frameOf(2, 3),
                ::testing::ElementsAre(Read{-32768, -32768, 32767, 5, 0, 1, 255, 80, 0},
                                       Read{32767, 32767, -32768, 40, 1, 1, 0, 0, 255},
                                       Read{0, -1, 0, 31, 0, 1, 0, 255, 255}));
    EXPECT_THAT(frameOf(2, 4), ::testing::ElementsAre(Read{0, -1, 0, 0, 1, 1, 0, 0, 0}));
    EXPECT_EQ(frameOf(2, 5).size(), 1u);
}

TEST_F(IldaTest, FailedExportLeavesNoFileBehind)
{
    putFrame(1, 0, {{1}});
    std::filesystem::create_directory(file("folder"));
    // Three exports that fail: a directory as the path, a path whose parent folders do not exist,
    // and track 30.
    EXPECT_FALSE(displayexportilda(1, file("folder").c_str(), 0, 0));
    EXPECT_FALSE(displayexportilda(1, file("no/such/folder/x.ild").c_str(), 0, 0));
    EXPECT_FALSE(displayexportilda(30, file("x.ild").c_str(), 0, 0));
    EXPECT_STRNE(halvern_last_error(), "");
    int entries = 0;
    for ([[maybe_unused]] const auto& e :
         std::filesystem::directory_iterator(data.path().toStdString()))
        ++entries;
    // Only the folder made above is in the test directory, so no failed export left a partial
    // file.
    EXPECT_EQ(entries, 1); // the folder alone
}

} // namespace

namespace {

TEST_F(IldaTest, TheWholeFrameRangeExports)
{
    // Only frame 65535 has points; all the other frames in the range are empty.
    putFrame(1, 65535, {{3, 4, 5, 0, false, 255, 0, 0}});
    ASSERT_TRUE(displayexportilda(1, file("all.ild").c_str(), 0, 65535));
    // 65536 frame sections and the end header give 65537 headers. Frame 65535 has one record and
    // each empty frame is written as one blanked record, so 65536 records.
    EXPECT_EQ(readBytes(file("all.ild")).size(), 65537u * 32 + 65536u * 10);
    // An import fills the library, frames 0 to 65531, and no frame above it.
    EXPECT_EQ(countdisplayimportilda(2, file("all.ild").c_str(), 0), 65532);
    EXPECT_EQ(displaygetpic(2, 65535), 0);
    // Starting at 65531 leaves room for one frame only, and every later section is dropped.
    EXPECT_EQ(countdisplayimportilda(2, file("all.ild").c_str(), 65531), 1);
}

} // namespace
