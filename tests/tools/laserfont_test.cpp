#include "TestSupport.h"

#include "engine/PicCodec.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace {

const QString kFont = QStringLiteral(VEXTOR_LASER_FONT_DIR "/");
constexpr double kUnit = 1.0 / 64;
constexpr double kCoding = 1.0 / 65535; // a file's coordinates are whole 65535ths

std::vector<piccodec::Point> glyph(int code)
{
    std::vector<piccodec::Point> points;
    const piccodec::Result r = piccodec::readFile(
        kFont.toStdString() + QString::asprintf("%03d.pic", code).toStdString(), points);
    EXPECT_TRUE(r.ok()) << code << ": " << r.message;
    return points;
}

struct ToolRun {
    int exitCode;
    QString errors;
};

ToolRun runTool(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral(VEXTOR_LASERFONT_TOOL), arguments);
    EXPECT_TRUE(tool.waitForFinished(30000));
    return {tool.exitCode(), QString::fromLocal8Bit(tool.readAllStandardError())};
}

} // namespace

TEST(LaserFont, OneGlyphPerPrintableCharacterWithItsStrokesJoinedByDarkMoves)
{
    const QStringList files = QDir(kFont).entryList({"*.pic"}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 95);
    EXPECT_EQ(files.first(), "032.pic");
    EXPECT_EQ(files.last(), "126.pic");
    EXPECT_TRUE(glyph(' ').empty());
    double top = 1;
    for (int code = '!'; code <= '~'; ++code) {
        SCOPED_TRACE(code);
        const std::vector<piccodec::Point> points = glyph(code);
        ASSERT_FALSE(points.empty());
        EXPECT_TRUE(points.front().blank); // every stroke starts with a dark move
        double left = 1;
        for (const piccodec::Point& p : points) {
            EXPECT_GE(p.y, 0);
            EXPECT_LE(p.y, 0.5 + kCoding);
            EXPECT_LE(p.x, 0.5 + kCoding);
            left = std::min(left, p.x);
            top = std::min(top, p.y);
        }
        EXPECT_GE(left, 0);
    }
    EXPECT_EQ(top, 0); // the tallest glyph reaches the top: all share one baseline
}

TEST(LaserFont, GlyphsKeepTheHersheyShapesAtASixtyFourthOfThePicture)
{
    // "H": two uprights and the bar, from the Roman simplex record
    // "G]KFK[ RYFY[ RKPYP" (cell from x = -11; the font's top is y = -16).
    struct P {
        int x, y;
        bool blank;
    } expected[] = {{4, 4, true},    {4, 25, false}, {18, 4, true},
                    {18, 25, false}, {4, 14, true},  {18, 14, false}};
    const std::vector<piccodec::Point> h = glyph('H');
    ASSERT_EQ(h.size(), std::size(expected));
    for (std::size_t i = 0; i < h.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(h[i].x, expected[i].x * kUnit, kCoding);
        EXPECT_NEAR(h[i].y, expected[i].y * kUnit, kCoding);
        EXPECT_EQ(h[i].blank, expected[i].blank);
        EXPECT_NEAR(h[i].z, 0.5, kCoding);
    }
    // Letters share the baseline of "H" (y = 25) and descend below it.
    const auto bottom = [](const std::vector<piccodec::Point>& points) {
        double y = 0;
        for (const piccodec::Point& p : points)
            y = std::max(y, p.y);
        return y;
    };
    EXPECT_NEAR(bottom(glyph('o')), 25 * kUnit, kCoding);
    EXPECT_NEAR(bottom(glyph('g')), 32 * kUnit, kCoding);
    EXPECT_NEAR(bottom(glyph('1')), 25 * kUnit, kCoding);
}

TEST(LaserFont, ABadFontIsReportedAndWritesNothing)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("out");
    ASSERT_TRUE(QDir().mkpath(out));
    int fonts = 0;
    const auto font = [&](const QByteArray& text) {
        QFile f(dir.filePath(QStringLiteral("font%1.jhf").arg(++fonts)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        return f.fileName();
    };
    const QByteArray space = "12345  1JZ\n";
    QByteArray full;
    for (int i = 0; i < 95; ++i)
        full += space;
    const struct {
        const char* name;
        QStringList arguments;
        const char* message;
    } cases[] = {
        {"missing file", {dir.filePath("none.jhf"), out}, "cannot open"},
        {"too few glyphs", {font(space + space), out}, "holds 2 glyphs, not the 95"},
        {"record cut short", {font(space + "  508  9G]KFK[ RY\n"), out}, "ends early"},
        {"not a record", {font(space + "hello\n" + full), out}, "not a glyph record"},
        {"no folder", {font(full), dir.filePath("nowhere")}, "nowhere does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = runTool(c.arguments);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_THAT(run.errors.toStdString(), ::testing::HasSubstr(c.message));
        EXPECT_TRUE(QDir(out).isEmpty());
    }
    EXPECT_EQ(runTool({}).exitCode, 2); // usage
}
