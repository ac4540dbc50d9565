// Catalogues, palettes, picture files, the formats of other programs and the
// glyph files of laser fonts.

#include "EngineTestUtil.h"
#include "FileSizeLimit.h"
#include "IldaFixture.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

// The engine's file calls, in order, seen through the C library's own
// functions (the test binary's definitions come first for the engine).
std::vector<std::string> g_fileCalls;

// Records each fsync the engine makes, then hands the call on, so the test below can check that a
// save's fsync calls come in the right order around its rename.
extern "C" int fsync(int fd)
{
    g_fileCalls.push_back("fsync");
    // Looked up once, on the first call. RTLD_NEXT finds the next definition after this binary in
    // search order, so calling `real` reaches the C library and never loops back into this
    // function.
    static auto real = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fsync"));
    return real(fd);
}

// Only renameat is recorded, under the name "rename"; a replacement made through any other call
// would not show up in g_fileCalls.
extern "C" int renameat(int fromDir, const char* from, int toDir, const char* to)
{
    g_fileCalls.push_back("rename");
    static auto real = reinterpret_cast<int (*)(int, const char*, int, const char*)>(
        ::dlsym(RTLD_NEXT, "renameat"));
    return real(fromDir, from, toDir, to);
}

// The bytes the engine reads from files.
std::size_t g_bytesRead = 0;

// Counts only bytes that pread really returned. A result of 0 (end of file) or -1 (error) adds
// nothing, and reads made through any other call are not counted.
extern "C" ssize_t pread(int fd, void* buffer, size_t n, off_t offset)
{
    static auto real =
        reinterpret_cast<ssize_t (*)(int, void*, size_t, off_t)>(::dlsym(RTLD_NEXT, "pread"));
    const ssize_t k = real(fd, buffer, n, offset);
    if (k > 0)
        g_bytesRead += std::size_t(k);
    return k;
}

namespace {

using FilesTest = EngineTest;

// Raw frame content, for exact comparisons.
std::vector<std::array<int, 8>> rawFrame(int track, int frame)
{
    // DisplayGetPicPoint takes no frame number, so the loop relies on this displaygetpic call to
    // pick the frame and to give its point count n.
    const int n = displaygetpic(track, std::uint16_t(frame));
    std::vector<std::array<int, 8>> out;
    for (int i = 0; i < n; ++i) {
        std::uint16_t x, y, z;
        std::uint8_t a[5];
        DisplayGetPicPoint(track, std::uint16_t(i), &x, &y, &z, &a[0], &a[1], &a[2], &a[3], &a[4]);
        // Keeps the order x, y, z and then the five byte parts, the same order that kExtremes and
        // putRaw use, so frames can be compared as whole vectors.
        out.push_back({x, y, z, a[0], a[1], a[2], a[3], a[4]});
    }
    return out;
}

// Stages each point by index first; the displaysetpic call after the loop then stores the first
// points.size() staged points as the frame. Values are cast down to 16 and 8 bits, and every entry
// of kExtremes fits.
void putRaw(int track, int frame, const std::vector<std::array<int, 8>>& points)
{
    for (std::size_t i = 0; i < points.size(); ++i) {
        const auto& p = points[i];
        DisplaySetPicPoint(track, std::uint16_t(i), std::uint16_t(p[0]), std::uint16_t(p[1]),
                           std::uint16_t(p[2]), std::uint8_t(p[3]), std::uint8_t(p[4]),
                           std::uint8_t(p[5]), std::uint8_t(p[6]), std::uint8_t(p[7]));
    }
    displaysetpic(track, std::uint16_t(frame), std::uint16_t(points.size()));
}

// Parts run 0..7, as a picture file holds them.
const std::vector<std::array<int, 8>> kExtremes = {{0x8000, 0xFFFF, 0x0000, 0xC5, 0x7F, 1, 2, 3},
                                                   {0x0001, 0x7FFF, 0x8001, 0x3F, 0x00, 4, 5, 6},
                                                   {0xFFFE, 0x0000, 0x7FFF, 0x80, 0x7A, 7, 8, 9}};

// Five frames are put, but only 0, 32767 and 65531 count as library frames, giving a count of 3.
// 65532 and 65535 are program frames and stay out of the catalogue.
TEST_F(FilesTest, CatalogueHoldsTheLibraryFrames)
{
    putRaw(1, 0, kExtremes);
    putRaw(1, 32767, {kExtremes[1]});
    putRaw(1, 65531, kExtremes);
    putRaw(1, 65532, {kExtremes[2]}); // the program's own frames: never in a catalogue
    putRaw(1, 65535, kExtremes);
    EXPECT_EQ(halvern_library_frame_count(1), 3);
    ASSERT_TRUE(savecat(1, file("show.cat").c_str()));

    putRaw(2, 9, {kExtremes[0]});     // replaced by the load
    putRaw(2, 65533, {kExtremes[0]}); // kept by it
    ASSERT_TRUE(loadcat(2, file("show.cat").c_str()));
    // tracks[] is zero-based, so tracks[1] is track 2. It ends with four frames: the three loaded
    // ones plus its own 65533, because frame 9 was dropped by the load.
    EXPECT_EQ(halvernState().tracks[1].frames.size(), 4u);
    for (int f : {0, 32767, 65531})
        EXPECT_EQ(rawFrame(2, f), rawFrame(1, f)) << f;
    // Frame 9 was replaced, and the source's program frames 65532 and 65535 were not carried over,
    // so all three read as empty.
    EXPECT_EQ(displaygetpic(2, 9), 0);
    EXPECT_EQ(displaygetpic(2, 65532), 0);
    EXPECT_EQ(displaygetpic(2, 65535), 0);
    EXPECT_EQ(displaygetpic(2, 65533), 1);

    // Clearing the library keeps the program's frames too.
    clearpicmem(1);
    // After clearpicmem the library count drops from 3 to 0, while program frames 65532 (1 point)
    // and 65535 (3 points) keep their points.
    EXPECT_EQ(halvern_library_frame_count(1), 0);
    EXPECT_EQ(displaygetpic(1, 65532), 1);
    EXPECT_EQ(displaygetpic(1, 65535), 3);

    // An empty library saves and loads as an empty catalogue.
    ASSERT_TRUE(savecat(3, file("empty.cat").c_str()));
    ASSERT_TRUE(loadcat(2, file("empty.cat").c_str()));
    EXPECT_EQ(halvernState().tracks[1].frames.size(), 1u);
}

TEST_F(FilesTest, TheLibraryKnowsWhetherItChangedSinceItsCatalogue)
{
    // The modified flag tracks library frames only. Changing program frame 65532 leaves it clear,
    // and each track keeps its own flag.
    EXPECT_FALSE(halvern_library_modified(1));
    putRaw(1, 65532, kExtremes); // the program's frame is not the library
    EXPECT_FALSE(halvern_library_modified(1));
    putRaw(1, 3, kExtremes);
    EXPECT_TRUE(halvern_library_modified(1));
    EXPECT_FALSE(halvern_library_modified(2));
    ASSERT_TRUE(savecat(1, file("a.cat").c_str()));
    EXPECT_FALSE(halvern_library_modified(1));
    // A picture load that fails on a missing file leaves the flag unchanged. A clearpicmem sets
    // it, and a successful loadcat clears it again.
    ASSERT_TRUE(displayloadpic(1, "/nonexistent.pic", 4) == false);
    EXPECT_FALSE(halvern_library_modified(1)); // a failed read changes nothing
    clearpicmem(1);
    EXPECT_TRUE(halvern_library_modified(1));
    ASSERT_TRUE(loadcat(1, file("a.cat").c_str()));
    EXPECT_FALSE(halvern_library_modified(1));
    ASSERT_TRUE(displayimportilda(1, file("missing.ild").c_str(), 0) == false);
    EXPECT_FALSE(halvern_library_modified(1));
}

// The offsets changed below are those named by each case. b[12]=2 claims two frames in a file that
// holds only frame 4.
TEST_F(FilesTest, DamagedCataloguesChangeNothing)
{
    putRaw(1, 4, kExtremes);
    ASSERT_TRUE(savecat(1, file("good.cat").c_str()));
    const std::vector<std::uint8_t> good = readBytes(file("good.cat"));

    // Two frames of one point each: the second frame's number is at byte 35.
    putRaw(3, 4, {kExtremes[0]});
    putRaw(3, 5, {kExtremes[1]});
    ASSERT_TRUE(savecat(3, file("two.cat").c_str()));
    const std::vector<std::uint8_t> two = readBytes(file("two.cat"));

    // An empty `from` means "start from good", so the empty-file case cannot be made through this
    // lambda and is written out as {} instead.
    auto damaged = [&](auto change, const std::vector<std::uint8_t>& from = {}) {
        std::vector<std::uint8_t> b = from.empty() ? good : from;
        change(b);
        return b;
    };
    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases = {
        {"cut short", damaged([](auto& b) { b.resize(b.size() - 1); })},
        {"trailing byte", damaged([](auto& b) { b.push_back(0); })},
        {"newer version", damaged([](auto& b) { b[8] = 2; })},
        {"wrong magic", damaged([](auto& b) { b[0] = 'X'; })},
        {"frame count too high", damaged([](auto& b) { b[12] = 2; })},
        {"point count zero", damaged([](auto& b) { b[20] = 0; })},
        {"frame number repeated", damaged([](auto& b) { b[35] = 4; }, two)},
        {"frame numbers falling", damaged([](auto& b) { b[35] = 3; }, two)},
        {"empty file", {}},
    };
    // Track 2 holds one frame, 7, before each load. Every refused load must leave exactly that one
    // frame, with its single point.
    putRaw(2, 7, {kExtremes[2]});
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        writeBytes(file("bad.cat"), bytes);
        EXPECT_FALSE(loadcat(2, file("bad.cat").c_str()));
        // Each refusal must leave a non-empty error message; the successful load at the end resets
        // it to "".
        EXPECT_STRNE(halvern_last_error(), "");
        EXPECT_EQ(halvernState().tracks[1].frames.size(), 1u);
        EXPECT_EQ(rawFrame(2, 7).size(), 1u);
    }
    EXPECT_FALSE(loadcat(2, file("missing.cat").c_str()));
    // An empty name, a null name and track 0 are each refused; colour_test also treats track 0 as
    // out of range.
    EXPECT_FALSE(savecat(2, "")); // the animator's Save before any name
    EXPECT_FALSE(savecat(2, nullptr));
    EXPECT_FALSE(loadcat(0, file("good.cat").c_str()));
    ASSERT_TRUE(loadcat(2, file("good.cat").c_str()));
    EXPECT_STREQ(halvern_last_error(), "");
}

TEST_F(FilesTest, PaletteFilesRoundTripAndReplaceTheWholeBuffer)
{
    displaysetcolorbufferrgb(1, 2, 7, 1, 2, 3);
    displaysetcolorbuffer(1, 2, 7, 4, 5, 6, 7, 8, 9);
    ASSERT_TRUE(displaysavepal(1, 2, file("my.pal").c_str()));
    // The file is a 12-byte header plus 9 bytes for each of the 64 entries (3 canvas bytes and 6
    // laser channels): 12 + 576 = 588 bytes.
    EXPECT_EQ(readBytes(file("my.pal")).size(), 12u + 64 * 9);

    ASSERT_TRUE(displayloadpal(3, 0, file("my.pal").c_str()));
    for (int i = 0; i < 64; ++i) {
        std::uint8_t a[3], b[3], ca[6], cb[6];
        displaygetcolorbufferrgb(1, 2, std::uint8_t(i), &a[0], &a[1], &a[2]);
        displaygetcolorbufferrgb(3, 0, std::uint8_t(i), &b[0], &b[1], &b[2]);
        displaygetcolorbuffer(1, 2, std::uint8_t(i), &ca[0], &ca[1], &ca[2], &ca[3], &ca[4],
                              &ca[5]);
        displaygetcolorbuffer(3, 0, std::uint8_t(i), &cb[0], &cb[1], &cb[2], &cb[3], &cb[4],
                              &cb[5]);
        EXPECT_EQ(0, std::memcmp(a, b, 3)) << i;
        EXPECT_EQ(0, std::memcmp(ca, cb, 6)) << i;
    }
    // Buffer 0 is the output palette: the load took effect there at once.
    EXPECT_EQ(halvernState().tracks[2].outputPalette[7].channel[5], 9);

    // A file of four entries leaves the other sixty black.
    std::vector<std::uint8_t> small = readBytes(file("my.pal"));
    // Keeps only the first four entries and sets header byte 10 to 4, so the header matches the
    // entries the file now holds.
    small.resize(12 + 4 * 9);
    small[10] = 4;
    writeBytes(file("small.pal"), small);
    ASSERT_TRUE(displayloadpal(3, 1, file("small.pal").c_str()));
    std::uint8_t r, g, b;
    displaygetcolorbufferrgb(3, 1, 3, &r, &g, &b);
    // Entry 3 came from the file. Its entries other than 7 are the default palette, whose red is
    // 255 for index 3, while entry 4 onward reads black.
    EXPECT_EQ(r, 255);
    displaygetcolorbufferrgb(3, 1, 4, &r, &g, &b);
    EXPECT_EQ(r + g + b, 0);
}

TEST_F(FilesTest, PaletteFromAnIldaFileAndDamagedPalettes)
{
    // An ILDA palette section gives its colour to the canvas bytes and leaves the six laser
    // channels zero, as ElementsAre(40, 50, 60, 0, 0, 0) shows.
    writeBytes(file("ilda.pal"), IldaFile().section(2, {{10, 20, 30}, {40, 50, 60}}).end().data);
    ASSERT_TRUE(displayloadpal(1, 4, file("ilda.pal").c_str()));
    std::uint8_t c[6];
    displaygetcolorbuffer(1, 4, 1, &c[0], &c[1], &c[2], &c[3], &c[4], &c[5]);
    EXPECT_THAT(c, ::testing::ElementsAre(40, 50, 60, 0, 0, 0));

    writeBytes(file("frames.ild"), IldaFile().section(5, {{0, 0, 0, 1, 1, 1}}).end().data);
    std::vector<std::uint8_t> cut = readBytes(file("ilda.pal"));
    cut.resize(cut.size() - 33);
    writeBytes(file("cut.pal"), cut);
    writeBytes(file("junk.pal"), {1, 2, 3});
    for (const char* name : {"frames.ild", "cut.pal", "junk.pal", "missing.pal"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(displayloadpal(1, 4, file(name).c_str()));
        displaygetcolorbuffer(1, 4, 1, &c[0], &c[1], &c[2], &c[3], &c[4], &c[5]);
        // Each failed load (frames instead of a palette, a cut file, junk, a missing file) leaves
        // buffer 4 exactly as the good load left it.
        EXPECT_EQ(c[0], 40);
    }
    // Buffer 8 lies outside 0..7. The save is refused before any file is made.
    EXPECT_FALSE(displayloadpal(1, 8, file("ilda.pal").c_str()));
    EXPECT_FALSE(displaysavepal(1, 8, file("x.pal").c_str()));
    EXPECT_FALSE(std::filesystem::exists(file("x.pal")));
}

TEST_F(FilesTest, PictureFilesKeepEveryWord)
{
    putRaw(1, 3, kExtremes);
    ASSERT_TRUE(displaysavepic(1, file("a.pic").c_str(), 3));
    ASSERT_TRUE(displayloadpic(1, file("a.pic").c_str(), 4));
    // Saving frame 3 and loading it into frame 4 must give back every raw value of all three
    // points.
    EXPECT_EQ(rawFrame(1, 4), rawFrame(1, 3));

    // File words are engine words: loading and saving again writes the same bytes.
    ASSERT_TRUE(displaysavepic(1, file("b.pic").c_str(), 4));
    EXPECT_EQ(readBytes(file("b.pic")), readBytes(file("a.pic")));
    const std::vector<std::uint8_t> bytes = readBytes(file("a.pic"));
    // A 14-byte header plus 11 bytes per point (three 2-byte words and five bytes): 14 + 3 × 11 =
    // 47.
    ASSERT_EQ(bytes.size(), 14u + 3 * 11);
    // Point 1 starts at byte 14; its x of 0x8000 is stored low byte first, as 0x00 then 0x80.
    EXPECT_EQ(bytes[14], 0x00); // x of point 1, little-endian 0x8000
    EXPECT_EQ(bytes[15], 0x80);
}

TEST_F(FilesTest, EmptyAndOversizedPictures)
{
    // Frame 500 holds nothing, so it saves as an empty picture. Loading that picture then empties
    // frame 2.
    ASSERT_TRUE(displaysavepic(1, file("empty.pic").c_str(), 500));
    putRaw(1, 2, kExtremes);
    ASSERT_TRUE(displayloadpic(1, file("empty.pic").c_str(), 2));
    EXPECT_EQ(displaygetpic(1, 2), 0);

    // 10001 points are put. The save still succeeds, but leaves a message naming 10000, and the
    // file loads back as 10000 points, one fewer than the frame held.
    for (int i = 0; i < 10001; ++i)
        displaysetpicstruct(1, std::uint16_t(i), std::int16_t(i), 0, 0, 0, 0, 1, 0, 0, 1, 1, 1);
    displaysetpic(1, 1, 10001);
    ASSERT_TRUE(displaysavepic(1, file("big.pic").c_str(), 1));
    EXPECT_NE(std::string(halvern_last_error()).find("10000"), std::string::npos);
    ASSERT_TRUE(displayloadpic(1, file("big.pic").c_str(), 1));
    EXPECT_EQ(displaygetpic(1, 1), 10000);
}

TEST_F(FilesTest, UnreadablePicturesChangeNothing)
{
    putRaw(1, 2, kExtremes);
    // 16 bytes is fewer than the 14-byte header plus one 11-byte point (25 bytes).
    writeBytes(file("short.pic"), {0x04, 0x00, 0, 0, 0, 0, 0, 5, 0, 1, 0, 0, 0, 0, 1, 2});
    for (const std::string& path : {file("short.pic"), file("missing.pic"), std::string()}) {
        EXPECT_FALSE(displayloadpic(1, path.c_str(), 2));
        EXPECT_STRNE(halvern_last_error(), "");
    }
    EXPECT_FALSE(displayloadpic(1, nullptr, 2));
    EXPECT_FALSE(displayloadpic(99, file("short.pic").c_str(), 2));
    // None of the failed loads (short file, missing file, empty path, null path, track 99) touched
    // frame 2.
    EXPECT_EQ(rawFrame(1, 2), kExtremes);
    EXPECT_FALSE(displaysavepic(1, file("no/folder/x.pic").c_str(), 2));
}

TEST_F(FilesTest, OtherProgramsFormatsImportWhenTheyHoldIldaOrACatalogue)
{
    writeBytes(file("show.qrb"), IldaFile().section(5, {{1, 1, 0, 1, 1, 1}}).end().data);
    // A .qrb file that holds ILDA bytes imports. Its one-point section lands in frame 20.
    EXPECT_TRUE(displayimportqrb(1, file("show.qrb").c_str(), 20));
    EXPECT_EQ(displaygetpic(1, 20), 1);

    putRaw(2, 5, kExtremes);
    putRaw(2, 9, {kExtremes[0]});
    ASSERT_TRUE(savecat(2, file("show.kvt").c_str()));
    EXPECT_TRUE(displayimportkvt(1, file("show.kvt").c_str(), 30));
    // Catalogue frames 5 and 9 are stored in consecutive frames from the given start, 30 and 31,
    // not under their own numbers.
    EXPECT_EQ(rawFrame(1, 30), rawFrame(2, 5)); // stored one after another
    EXPECT_EQ(rawFrame(1, 31), rawFrame(2, 9));

    writeBytes(file("other.kvt"), {'K', 'V', 'T', 0, 1, 2, 3, 4});
    EXPECT_FALSE(displayimportkvt(1, file("other.kvt").c_str(), 40));
    EXPECT_FALSE(displayimportqrb(1, file("other.kvt").c_str(), 40));
    EXPECT_STREQ(halvern_last_error(), "The format of this file is not supported.");
    // tracks[0] is track 1. Its three frames are 20, 30 and 31; the refused imports added none.
    EXPECT_EQ(halvernState().tracks[0].frames.size(), 3u);
}

// A file of another kind is told by its signature, before the rest of it
// is read: a large one does not hold the program.
TEST_F(FilesTest, ImportsLookAtTheSignatureBeforeReadingTheFile)
{
    const std::string other = file("large.zip");
    {
        std::ofstream out(other, std::ios::binary);
        out << "PK\x03\x04";
    }
    // 64 MiB with a zip signature at the start. Every import below must refuse it after reading no
    // more than 64 KiB through pread.
    std::filesystem::resize_file(other, 64 << 20); // sparse: costs no disk
    const std::vector<std::pair<const char*, std::function<bool()>>> imports = {
        {"ILDA", [&] { return displayimportilda(1, other.c_str(), 0); }},
        {"ILDA, counted", [&] { return countdisplayimportilda(1, other.c_str(), 0) > 0; }},
        {"QRB", [&] { return displayimportqrb(1, other.c_str(), 0); }},
        {"KVT", [&] { return displayimportkvt(1, other.c_str(), 0); }},
        {"catalogue", [&] { return loadcat(1, other.c_str()); }},
    };
    for (const auto& [what, import] : imports) {
        SCOPED_TRACE(what);
        // Reset for each import, so the limit applies to each one on its own.
        g_bytesRead = 0;
        EXPECT_FALSE(import());
        EXPECT_LE(g_bytesRead, 1u << 16);
        EXPECT_THAT(halvern_last_error(), ::testing::HasSubstr("not"));
    }
}

TEST_F(FilesTest, SavesKeepThePermissionsOfTheFileTheyReplace)
{
    putRaw(1, 4, kExtremes);
    const std::vector<std::pair<const char*, std::function<bool(const char*)>>> saves = {
        {"catalogue", [](const char* p) { return savecat(1, p); }},
        {"picture", [](const char* p) { return displaysavepic(1, p, 4); }},
        {"palette", [](const char* p) { return displaysavepal(1, 0, p); }},
        {"ILDA", [](const char* p) { return displayexportilda(1, p, 4, 4); }},
    };
    namespace fs = std::filesystem;
    auto mode = [](const std::string& path) { return fs::status(path).permissions(); };
    // umask returns the previous mask, which is put back after the loop.
    const mode_t oldMask = ::umask(027);
    for (const auto& [what, save] : saves) {
        SCOPED_TRACE(what);
        const std::string path = file(what);
        ASSERT_TRUE(save(path.c_str()));
        // With umask 027 a new file gets 0666 & ~027 = 0640.
        EXPECT_EQ(mode(path), fs::perms(0640)); // a new file: 0666 less the umask
        fs::permissions(path, fs::perms(0600));
        // Each later save must keep the mode just set (0600, then 0664), whatever the umask is.
        ASSERT_TRUE(save(path.c_str()));
        EXPECT_EQ(mode(path), fs::perms(0600));
        fs::permissions(path, fs::perms(0664));
        ASSERT_TRUE(save(path.c_str()));
        EXPECT_EQ(mode(path), fs::perms(0664));
        // An administrator's save leaves another user's file owned by them.
        if (::geteuid() == 0) {
            // A uid and gid other than root's. The save must keep the owner, the group and the
            // mode 0664.
            ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
            ASSERT_TRUE(save(path.c_str()));
            struct stat st {};
            ASSERT_EQ(::stat(path.c_str(), &st), 0);
            EXPECT_EQ(st.st_uid, 65534u);
            EXPECT_EQ(st.st_gid, 65534u);
            EXPECT_EQ(st.st_mode & 07777, 0664u);
        }
    }
    ::umask(oldMask);
}

TEST_F(FilesTest, LaserFontGlyphPaths)
{
    std::filesystem::create_directories(file("font/mir.outl"));
    writeBytes(file("font/mir.outl/065.pic"), {});
    writeBytes(file("font/mir.outl/066.PIC"), {});

    char buffer[256];
    // The folder is copied into `buffer`, and DisplayCharToFont writes the glyph path back into
    // that same buffer.
    auto ask = [&](std::uint8_t code, const std::string& folder) {
        std::snprintf(buffer, sizeof buffer, "%s", folder.c_str());
        return DisplayCharToFont(code, buffer);
    };
    // 'A' is code 65, so the glyph name is the three-digit decimal "065.pic". The path is built
    // the same way with or without a trailing slash.
    EXPECT_TRUE(ask('A', file("font/mir.outl/")));
    EXPECT_EQ(std::string(buffer), file("font/mir.outl/065.pic"));
    EXPECT_TRUE(ask('B', file("font/mir.outl")));
    // The file on disk is 066.PIC, and the returned path uses that upper-case name as it exists.
    EXPECT_EQ(std::string(buffer), file("font/mir.outl/066.PIC"));
    // 0xE9 is 233. No such file exists, so the call returns false but still leaves the path it
    // built.
    EXPECT_FALSE(ask(0xE9, file("font/mir.outl/")));
    EXPECT_EQ(std::string(buffer), file("font/mir.outl/233.pic"));
    EXPECT_FALSE(ask('A', ""));
    EXPECT_STREQ(buffer, "065.pic");

    // 250 characters plus "/065.pic" cannot fit in 256 bytes, so the call fails and empties the
    // buffer.
    EXPECT_FALSE(ask('A', std::string(250, 'a')));
    EXPECT_STREQ(buffer, "");
    // An input without a terminator is refused, and the first byte is set to '\0'.
    std::memset(buffer, 'x', sizeof buffer); // no terminator
    EXPECT_FALSE(DisplayCharToFont('A', buffer));
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_FALSE(DisplayCharToFont('A', nullptr));
}

} // namespace

namespace {

// Shared by the three tests below. Each save works on track 1 frame 4 (palette buffer 0), so every
// caller must fill that frame first.
const std::vector<std::pair<const char*, std::function<bool(const char*)>>>& everySave()
{
    static const std::vector<std::pair<const char*, std::function<bool(const char*)>>> saves = {
        {"catalogue", [](const char* p) { return savecat(1, p); }},
        {"picture", [](const char* p) { return displaysavepic(1, p, 4); }},
        {"palette", [](const char* p) { return displaysavepal(1, 0, p); }},
        {"ILDA", [](const char* p) { return displayexportilda(1, p, 4, 4); }},
    };
    return saves;
}

// The names in a folder.
std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Sorted, so comparisons do not depend on the order the directory lists its entries.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// Every save reaches the disk before it replaces the old file, and a save
// over a symbolic link writes the link's target and keeps the link.
TEST_F(FilesTest, SavesAreDurableAndWriteThroughSymbolicLinks)
{
    namespace fs = std::filesystem;
    putRaw(1, 4, kExtremes);
    for (const auto& [what, save] : everySave()) {
        SCOPED_TRACE(what);
        const std::string folder = file(what);
        fs::create_directories(folder + "/real");
        const std::string target = folder + "/real/target";
        const std::string link = folder + "/link";
        writeBytes(target, {1, 2, 3});
        // A relative link, which resolves from `folder` to real/target.
        fs::create_symlink("real/target", link);

        // Cleared just before the save, so only this save's calls are compared.
        g_fileCalls.clear();
        ASSERT_TRUE(save(link.c_str()));
        // The file, then the folder that holds its new name.
        EXPECT_EQ(g_fileCalls, (std::vector<std::string>{"fsync", "rename", "fsync"}));
        EXPECT_TRUE(fs::is_symlink(link));
        // The target grew past its 3 old bytes, so the save went through the link.
        EXPECT_GT(fs::file_size(target), 3u);
        // No temporary name is left beside the target.
        EXPECT_EQ(namesIn(folder + "/real"), std::vector<std::string>{"target"});
    }
}

// A file marked read-only is refused in the editor's words, not replaced
// through the writable folder it lies in; a named pipe is left as it is,
// without waiting for a reader.
TEST_F(FilesTest, SavesRefuseAFileMarkedReadOnlyAndAPipe)
{
    putRaw(1, 4, kExtremes);
    for (const auto& [what, save] : everySave()) {
        SCOPED_TRACE(what);
        const std::string folder = file(what);
        std::filesystem::create_directories(folder);
        const std::string path = folder + "/old";
        writeBytes(path, {7});
        // Only read-only by mode. The folder stays writable, so the save must refuse the file
        // rather than rename a new one over it.
        std::filesystem::permissions(path, std::filesystem::perms(0444));
        EXPECT_FALSE(save(path.c_str()));
        EXPECT_EQ(std::string(halvern_last_error()), "The existing file is not writable.");
        EXPECT_EQ(readBytes(path), std::vector<std::uint8_t>{7});
        // No temporary was left behind in the folder.
        EXPECT_EQ(namesIn(folder), std::vector<std::string>{"old"});

        const std::string pipe = folder + "/pipe";
        // The save must return without waiting for a reader, and the fifo must stay a fifo.
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
        EXPECT_FALSE(save(pipe.c_str()));
        EXPECT_STREQ(halvern_last_error(),
                     "This is a named pipe, not a file, so nothing was saved there.");
        EXPECT_TRUE(std::filesystem::is_fifo(pipe));
        EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"old", "pipe"}));
    }
}

// A save that fails on the way (here: the file grows past the process's size
// limit) keeps the old file, leaves no temporary behind and names the
// system's reason.
TEST_F(FilesTest, FailedSavesKeepTheOldFileAndSayWhy)
{
    putRaw(1, 4, kExtremes);
    for (const auto& [what, save] : everySave()) {
        SCOPED_TRACE(what);
        const std::string folder = file(what);
        std::filesystem::create_directories(folder);
        const std::string path = folder + "/out";
        writeBytes(path, {7});
        bool saved;
        {
            FileSizeLimit full;
            saved = save(path.c_str());
        }
        EXPECT_FALSE(saved);
        EXPECT_THAT(halvern_last_error(), ::testing::HasSubstr("File too large"));
        EXPECT_EQ(readBytes(path), std::vector<std::uint8_t>{7});
        // Only "out" remains: the failed save left no temporary behind.
        EXPECT_EQ(namesIn(folder), std::vector<std::string>{"out"});

        const std::string folderAsFile = folder + "/sub";
        std::filesystem::create_directories(folderAsFile);
        EXPECT_FALSE(save(folderAsFile.c_str()));
        EXPECT_STREQ(halvern_last_error(),
                     "This is a folder, not a file, so nothing was saved there.");
        EXPECT_FALSE(save((folder + "/missing/x").c_str()));
        // The message names the missing folder by its full path.
        EXPECT_THAT(halvern_last_error(),
                    ::testing::HasSubstr("Its folder " + folder + "/missing does not exist"));
    }
    // Opening says why too.
    const std::vector<std::pair<const char*, std::function<bool(const char*)>>> loads = {
        {"catalogue", [](const char* p) { return loadcat(1, p); }},
        {"picture", [](const char* p) { return displayloadpic(1, p, 4); }},
        {"palette", [](const char* p) { return displayloadpal(1, 0, p); }},
    };
    for (const auto& [what, load] : loads) {
        SCOPED_TRACE(what);
        // Depends on the save loop above having made this folder, so loading from it fails with
        // the system's "Is a directory".
        EXPECT_FALSE(load(file(what).c_str())); // the folder of the saves above
        EXPECT_THAT(halvern_last_error(), ::testing::HasSubstr("Is a directory"));
        // "none" was never made, so the load fails with the system's "No such file or directory".
        EXPECT_FALSE(load(file("none").c_str()));
        EXPECT_THAT(halvern_last_error(), ::testing::HasSubstr("No such file or directory"));
    }
}
