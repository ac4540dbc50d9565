// The output pipeline: from the output frame to the preview buffer, the
// visualiser buffer and the output point count.

#include "EngineTestUtil.h"
#include "IldaReference.h"

#include <gmock/gmock.h>

#include <algorithm>

using ::testing::ElementsAre;

namespace {

constexpr std::uint16_t kTrueColor = 0x0400;
constexpr std::uint16_t kOptimize = 0x0200;

class PipelineTest : public EngineTest {
protected:
    // Outputs frame 1 of track 1 with the flags; gives the frame's own
    // outputs in the preview buffer. A frame that starts lit is led in by
    // its first point put out dark (the move back from the end of the
    // stream): that lead-in is left out here.
    std::vector<Preview> show(const std::vector<TestPoint>& points,
                              std::uint16_t flags = kTrueColor)
    {
        std::vector<Preview> p = showAll(points, flags);
        if (!points.empty() && !points[0].blank && p.size() >= 2 && !p[0].lit && p[1].lit &&
            p[0].x == p[1].x && p[0].y == p[1].y)
            p.erase(p.begin());
        return p;
    }
    // The same with the whole preview buffer.
    std::vector<Preview> showAll(const std::vector<TestPoint>& points,
                                 std::uint16_t flags = kTrueColor)
    {
        putFrame(1, 1, points);
        displayflags(1, 0, flags);
        displayframe(1, 0, 1);
        return previewOf(1);
    }
};

Preview lit(int x, int y, int r = 255, int g = 255, int b = 255)
{
    return {x + 32768, 32767 - y, 1, r, g, b};
}

Preview dark(int x, int y)
{
    return {x + 32768, 32767 - y, 0, 0, 0, 0};
}

// A straight lit line of the output, in engine coordinates.
struct Stroke {
    int x0, y0, x1, y1;
    bool operator==(const Stroke&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Stroke& s)
{
    return os << "(" << s.x0 << ", " << s.y0 << ")-(" << s.x1 << ", " << s.y1 << ")";
}

struct Beam {
    int x, y;
    bool lit;
};

// The lines drawn by a beam that moves lit into each lit position from the
// position before it, as the preview draws its buffer: straight runs of lit
// moves joined into one line, dwells (moves of no length) left out.
std::vector<Stroke> strokesOf(const std::vector<Beam>& beam)
{
    std::vector<Stroke> out;
    bool open = false; // the last line ends at the previous position
    for (std::size_t i = 1; i < beam.size(); ++i) {
        const Beam &a = beam[i - 1], &b = beam[i];
        if (!b.lit) {
            open = false;
            continue;
        }
        if (a.x == b.x && a.y == b.y)
            continue;
        if (open) {
            Stroke& s = out.back();
            const long long cross =
                (long long)(s.x1 - s.x0) * (b.y - a.y) - (long long)(s.y1 - s.y0) * (b.x - a.x);
            const long long dot =
                (long long)(s.x1 - s.x0) * (b.x - a.x) + (long long)(s.y1 - s.y0) * (b.y - a.y);
            if (cross == 0 && dot > 0) {
                s.x1 = b.x, s.y1 = b.y;
                continue;
            }
        }
        out.push_back({a.x, a.y, b.x, b.y});
        open = true;
    }
    return out;
}

std::vector<Beam> previewBeam(int scanner)
{
    std::vector<Beam> beam;
    for (const Preview& p : previewOf(scanner))
        beam.push_back({p.x - 32768, 32767 - p.y, p.lit != 0});
    return beam;
}

std::vector<Beam> visualiserBeam(int track)
{
    std::uint16_t count = 0;
    displaygetvistrelbuffercnt(track, &count);
    std::vector<Beam> beam;
    for (int k = 0; k < count; ++k) {
        int x = 0, y = 0;
        std::uint8_t c[4] = {};
        displaygetvistrelbuffervector(track, std::uint16_t(k), &x, &y, &c[0], &c[1], &c[2], &c[3]);
        beam.push_back({x, y, (c[0] & 0x40) == 0});
    }
    return beam;
}

// The values the scanning-parameter window shows at the first start:
// blanking 5, 2, 2, 5 (post off, post on, pre off, pre on), longest moves
// 1500 blanked and 1200 drawn, corners 5, 10, 5, 5, 10 moves to the start
// point, point rate 25.
void sendFirstStartValues(int track)
{
    displaydynamicint(track, 0, 5, 2, 2, 5, 1500, 1200);
    displayopt2dval(track, 5, 10, 5, 5);
    displaytostartpoint(track, 10);
    displaypointrate(track, 25);
}

// The global settings of a scanner, neutral unless changed.
struct Global {
    double zone[2][5] = {{0, 0, 1, 1, 1}, {0, 0, 1, 1, 1}}; // x1, y1, x2, y2, intensity
    double moveX = 0, moveY = 0, sizeX = 1, sizeY = 1;
    double weight[4][6] = {
        {1, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0}, {0, 0, 1, 0, 0, 0}, {1, 1, 1, 1, 1, 1}};
    std::uint8_t invertColours = 0, analogBlanking = 0, invertX = 0, invertY = 0, swapXY = 0;
    double minimum[4] = {0, 0, 0, 0}, maximum[4] = {1, 1, 1, 1};
    double pointRateFactor = 1, intensity = 1;
    std::uint8_t repeatMap[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

    void send(int scanner) const
    {
        const auto& w = weight;
        displayglobal(scanner, zone[0][0], zone[0][1], zone[0][2], zone[0][3], zone[0][4],
                      zone[1][0], zone[1][1], zone[1][2], zone[1][3], zone[1][4], moveX, moveY,
                      sizeX, sizeY, w[0][0], w[0][1], w[0][2], w[0][3], w[0][4], w[0][5], w[1][0],
                      w[1][1], w[1][2], w[1][3], w[1][4], w[1][5], w[2][0], w[2][1], w[2][2],
                      w[2][3], w[2][4], w[2][5], w[3][0], w[3][1], w[3][2], w[3][3], w[3][4],
                      w[3][5], invertColours, analogBlanking, invertX, invertY, swapXY, minimum[0],
                      maximum[0], minimum[1], maximum[1], minimum[2], maximum[2], minimum[3],
                      maximum[3], pointRateFactor, intensity, 0, repeatMap);
    }
};

TEST_F(PipelineTest, WordsMapOntoPreviewCoordinatesWithYUpward)
{
    const auto p = show({{-32768, -32768}, {0, 0}, {32767, 32767, 0, 0, true}, {100, -200}});
    EXPECT_THAT(p, ElementsAre(Preview{0, 65535, 1, 255, 255, 255},
                               Preview{32768, 32767, 1, 255, 255, 255},
                               Preview{65535, 0, 0, 0, 0, 0}, lit(100, -200)));
    // Same state, same buffer.
    const auto all = previewOf(1);
    displayvisualupdate(1);
    EXPECT_EQ(previewOf(1), all);
}

TEST_F(PipelineTest, BlackPointsAreDarkAndColoursFollowTheFlag)
{
    EXPECT_THAT(showAll({{0, 0, 0, 16, false, 0, 0, 0}, {0, 0, 0, 16, false, 10, 20, 30}}),
                ElementsAre(dark(0, 0), lit(0, 0, 10, 20, 30)));
    // Without the true-colour flag the colour index picks the palette entry.
    EXPECT_THAT(show({{0, 0, 0, 16, false, 0, 0, 0}}, 0), ElementsAre(lit(0, 0, 255, 255, 0)));
}

TEST_F(PipelineTest, RepeatsGoThroughTheGlobalRepeatMap)
{
    // The first point is blanked: no dark lead-in.
    EXPECT_EQ(show({{0, 0, 0, 0, true, 255, 255, 255, 3}, {5, 5}}).size(), 5u);

    Global global;
    global.repeatMap[3] = 0;
    global.send(1);
    displayvisualupdate(1);
    EXPECT_EQ(previewOf(1).size(), 5u); // pending until displayupdate
    displayupdate(1);
    EXPECT_EQ(previewOf(1).size(), 2u);
}

TEST_F(PipelineTest, OptimiseInsertsBlankingWhereTheBeamTurnsOnAndOff)
{
    // preOff 1, preOn 2 at the blanked point where a stroke starts; postOn 3,
    // postOff 4 at its last point.
    displaydynamicint(1, 0, 4, 3, 1, 2, 65535, 65535);
    const std::vector<TestPoint> frame = {
        {0, 0, 0, 0, true}, {10, 0}, {20, 0}, {30, 0, 0, 0, true}};
    std::vector<Preview> expected = {dark(0, 0), dark(0, 0), lit(0, 0),
                                     lit(0, 0),  lit(10, 0), lit(20, 0)};
    for (int k = 0; k < 3; ++k)
        expected.push_back(lit(20, 0));
    for (int k = 0; k < 4; ++k)
        expected.push_back(dark(20, 0));
    expected.push_back(dark(30, 0));
    EXPECT_EQ(show(frame, kTrueColor | kOptimize), expected);

    EXPECT_THAT(show(frame, kTrueColor),
                ElementsAre(dark(0, 0), lit(10, 0), lit(20, 0), dark(30, 0)));
    // Blanking values of another sub-index do not apply.
    displaydynamicint(1, 1, 0, 0, 0, 0, 65535, 65535);
    EXPECT_EQ(show(frame, kTrueColor | kOptimize).size(), expected.size());

    // A frame that starts lit starts its stroke on its first point, where
    // the pre-blanking makes the beam arrive dark.
    EXPECT_THAT(showAll({{0, 0}, {10, 0, 0, 0, true}}, kTrueColor | kOptimize),
                ElementsAre(dark(0, 0), lit(0, 0), lit(0, 0), lit(0, 0), lit(0, 0), lit(0, 0),
                            lit(0, 0), dark(0, 0), dark(0, 0), dark(0, 0), dark(0, 0),
                            dark(10, 0)));
}

TEST_F(PipelineTest, OptimiseDwellsOnCorners)
{
    // Max 3 repeats, linear curve (exponent 20 / 20), scale 10, no length limit:
    // a right angle asks 0.9 * 10 = 9 repeats, capped at 3; a straight point none.
    displayopt2dval(1, 3, 20, 10, 0);
    const std::vector<TestPoint> square = {
        {0, 0}, {1000, 0}, {2000, 0}, {2000, 1000}, {2000, 2000}};
    auto p = show(square, kTrueColor | kOptimize);
    EXPECT_EQ(p.size(), 5u + 3u);
    EXPECT_EQ(std::count(p.begin(), p.end(), lit(2000, 0)), 4);
    EXPECT_EQ(std::count(p.begin(), p.end(), lit(1000, 0)), 1);

    // Segments shorter than the length limit (thousandths of the field) make no corner.
    displayopt2dval(1, 3, 20, 10, 16); // 16 / 1000 of the field is about 1049 units
    EXPECT_EQ(show(square, kTrueColor | kOptimize).size(), 5u);
    displayopt2dval(1, 3, 20, 10, 15);
    EXPECT_EQ(show(square, kTrueColor | kOptimize).size(), 8u);
}

// Two strokes: A blanked, B lit; C blanked, D lit, E lit. The beam arrives
// at A and C dark and draws A-B, C-D and D-E, in the preview (a line into
// each lit point) and in the visualiser feed with its interpolated moves.
TEST_F(PipelineTest, EveryStrokeOfTheFrameIsDrawn)
{
    sendFirstStartValues(1);
    SetVistrel(0, 1);
    const std::vector<TestPoint> frame = {{-20000, -10000, 0, 0, true},
                                          {-20000, 10000, 0, 0, false, 255, 0, 0},
                                          {0, -10000, 0, 0, true},
                                          {0, 10000, 0, 0, false, 0, 255, 0},
                                          {20000, 10000, 0, 0, false, 0, 0, 255}};
    const std::vector<Stroke> strokes = {
        {-20000, -10000, -20000, 10000}, {0, -10000, 0, 10000}, {0, 10000, 20000, 10000}};
    for (const bool optimise : {false, true}) {
        SCOPED_TRACE(optimise ? "optimised" : "not optimised");
        const auto preview = show(frame, kTrueColor | (optimise ? kOptimize : 0));
        EXPECT_EQ(strokesOf(previewBeam(1)), strokes);
        const auto visual = visualiserBeam(1);
        EXPECT_EQ(strokesOf(visual), strokes);
        EXPECT_EQ(int(visual.size()), GetInterpolatedPointCnt(1));
        // The moves back to the start end dark on A.
        ASSERT_FALSE(visual.empty());
        EXPECT_FALSE(visual.back().lit);
        EXPECT_EQ(visual.back().x, -20000);
        EXPECT_EQ(visual.back().y, -10000);

        // The corner at D dwells: (90 / 100) ^ (10 / 20) * 5 gives 4 more
        // outputs; the stroke starts in the colour of its first lit point.
        const auto atD = std::count(preview.begin(), preview.end(), lit(0, 10000, 0, 255, 0));
        EXPECT_EQ(atD, optimise ? 1 + 4 : 1);
        const auto atC = std::count(preview.begin(), preview.end(), lit(0, -10000, 0, 255, 0));
        EXPECT_EQ(atC, optimise ? 5 : 0);
    }
}

// Frames without a stroke, a stroke along the whole frame with the wrap to
// its start, and a second sub-index after the first: only the picture's own
// strokes are drawn.
TEST_F(PipelineTest, OnlyThePicturesOwnStrokesAreDrawn)
{
    sendFirstStartValues(1);
    displaydynamicint(1, 1, 5, 2, 2, 5, 1500, 1200);
    SetVistrel(0, 1);
    struct Case {
        const char* what;
        std::vector<TestPoint> frame, second; // second: the frame of sub-index 1
        std::vector<Stroke> strokes;
    };
    const Case cases[] = {
        {"all blanked", {{0, 0, 0, 0, true}, {10000, 0, 0, 0, true}}, {}, {}},
        {"one lit point", {{5000, 5000}}, {}, {}},
        {"one lit point after a blanked one at the same place",
         {{5000, 5000, 0, 0, true}, {5000, 5000}},
         {},
         {}},
        {"lit from the first to the last point",
         {{0, 0}, {10000, 0}, {10000, 10000}},
         {},
         {{0, 0, 10000, 0}, {10000, 0, 10000, 10000}}},
        {"a second sub-index starting lit",
         {{0, 0, 0, 0, true}, {10000, 0}},
         {{-10000, -10000}, {-10000, 10000}},
         {{0, 0, 10000, 0}, {-10000, -10000, -10000, 10000}}},
    };
    for (const Case& c : cases) {
        for (const bool optimise : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (optimise ? ", optimised" : ""));
            const std::uint16_t flags = kTrueColor | (optimise ? kOptimize : 0);
            displayflags(1, 1, flags);
            if (c.second.empty()) {
                displayreset(1, 0); // no frame on sub-index 1
            } else {
                putFrame(1, 2, c.second);
                displayframe(1, 1, 2);
            }
            show(c.frame, flags);
            EXPECT_EQ(strokesOf(previewBeam(1)), c.strokes);
            const auto visual = visualiserBeam(1);
            EXPECT_EQ(strokesOf(visual), c.strokes);
            // The stream ends on the first point; where the beam moves back
            // to it, it arrives there dark.
            ASSERT_FALSE(visual.empty());
            EXPECT_EQ(visual.back().x, c.frame.front().x);
            EXPECT_EQ(visual.back().y, c.frame.front().y);
            const TestPoint& last = c.second.empty() ? c.frame.back() : c.second.back();
            if (last.x != c.frame.front().x || last.y != c.frame.front().y) {
                EXPECT_FALSE(visual.back().lit);
            }
        }
    }
}

// A scanner repeats the stream, and a player loops its capture: the move from
// the last output back to the first draws no line of its own, whatever the
// blanking, the moves to the start point and the first point of the frame.
TEST_F(PipelineTest, TheMoveBackToTheStartOfTheFrameIsDark)
{
    SetVistrel(0, 1);
    displayopt2dval(1, 5, 10, 5, 5);
    // Appending the first position again is the start of the next repeat.
    auto looped = [](std::vector<Beam> beam) {
        if (!beam.empty())
            beam.push_back(beam.front());
        return beam;
    };
    for (const bool firstLit : {true, false}) {
        // An open path A-B-C: lit from A, or from a blanked A where the
        // beam arrives dark.
        const std::vector<TestPoint> frame = {
            {-20000, -10000, 0, 0, !firstLit}, {20000, -10000}, {20000, 10000}};
        const std::vector<Stroke> strokes = {{-20000, -10000, 20000, -10000},
                                             {20000, -10000, 20000, 10000}};
        for (const bool optimise : {false, true}) {
            for (const int preOff : {0, 4}) {
                for (const int toStart : {0, 5}) {
                    SCOPED_TRACE(testing::Message()
                                 << "first " << (firstLit ? "lit" : "blanked") << ", optimise "
                                 << optimise << ", PreBlankingOFF " << preOff << ", ToStartPoints "
                                 << toStart);
                    displaydynamicint(1, 0, 6, 0, std::uint8_t(preOff), 6, 1500, 1000);
                    displaytostartpoint(1, std::uint8_t(toStart));
                    show(frame, kTrueColor | (optimise ? kOptimize : 0));
                    const auto preview = previewBeam(1);
                    EXPECT_EQ(strokesOf(preview), strokes);
                    EXPECT_EQ(strokesOf(looped(preview)), strokes);
                    const auto visual = visualiserBeam(1);
                    EXPECT_EQ(int(visual.size()), GetInterpolatedPointCnt(1));
                    EXPECT_EQ(strokesOf(visual), strokes);
                    EXPECT_EQ(strokesOf(looped(visual)), strokes);
                }
            }
        }
    }
}

// The visualiser feed captured into a frame and written as an ILDA file, as
// the program's ILDA export does; gives the file's records.
std::vector<Beam> ildaCaptureBeam(int track, const std::string& path)
{
    std::uint16_t count = 0;
    displaygetvistrelbuffercnt(track, &count);
    for (int k = 0; k < count; ++k) {
        int x = 0, y = 0;
        std::uint8_t c[4] = {};
        displaygetvistrelbuffervector(track, std::uint16_t(k), &x, &y, &c[0], &c[1], &c[2], &c[3]);
        DisplaySetPicPoint(track, std::uint16_t(k), std::uint16_t(x), std::uint16_t(y), 0,
                           c[0] & 0x40, 0, c[1], c[2], c[3]);
    }
    displaysetpic(track, 65533, count);
    EXPECT_TRUE(displayexportilda(track, path.c_str(), 65533, 65533));
    const std::vector<std::uint8_t> bytes = readBytes(path);
    const ildaref::Result file = ildaref::parse(bytes.data(), bytes.size());
    std::vector<Beam> beam;
    if (!file.frames.empty())
        for (const ildaref::Point& p : file.frames.front())
            beam.push_back({p.x, p.y, (p.attr[0] & 0x40) == 0});
    return beam;
}

// A beam (one lit point) and a closed shape end where they start: the beam
// never moves back, so every output stays lit as the stream repeats. An open
// path that starts lit still moves back dark.
TEST_F(PipelineTest, ABeamAndAClosedShapeLoopWithoutADarkOutput)
{
    SetVistrel(0, 1);
    // No dark blanking outputs, so that any dark output is a lead-in or a
    // move back.
    displaydynamicint(1, 0, 0, 2, 0, 2, 1500, 1000);
    displayopt2dval(1, 5, 10, 5, 5);
    struct Case {
        const char* what;
        std::vector<TestPoint> frame;
        int outputs; // of a beam, not optimised; 0: not a beam
        bool closed;
    };
    const Case cases[] = {
        {"a beam", {{5000, 5000}}, 1, true},
        {"a beam with 3 repeats", {{5000, 5000, 0, 0, false, 255, 255, 255, 3}}, 4, true},
        {"a closed square",
         {{-10000, -10000}, {10000, -10000}, {10000, 10000}, {-10000, 10000}, {-10000, -10000}},
         0,
         true},
        {"an open path", {{-20000, -10000}, {20000, -10000}, {20000, 10000}}, 0, false},
    };
    auto looped = [](std::vector<Beam> beam) {
        if (!beam.empty())
            beam.push_back(beam.front());
        return beam;
    };
    auto allLit = [](const std::vector<Beam>& beam) {
        return std::all_of(beam.begin(), beam.end(), [](const Beam& b) { return b.lit; });
    };
    const std::string capture = file("capture.ild");
    for (const Case& c : cases) {
        for (const bool optimise : {false, true}) {
            for (const int toStart : {0, 5}) {
                SCOPED_TRACE(testing::Message() << c.what << ", optimise " << optimise
                                                << ", ToStartPoints " << toStart);
                displaytostartpoint(1, std::uint8_t(toStart));
                showAll(c.frame, kTrueColor | (optimise ? kOptimize : 0));
                const auto preview = previewBeam(1);
                const auto visual = visualiserBeam(1);
                EXPECT_EQ(int(visual.size()), GetInterpolatedPointCnt(1));
                const auto ilda = ildaCaptureBeam(1, capture);
                EXPECT_EQ(ilda.size(), visual.size());
                if (c.closed) {
                    EXPECT_TRUE(allLit(preview));
                    EXPECT_TRUE(allLit(visual));
                    EXPECT_TRUE(allLit(ilda));
                } else {
                    // The beam arrives at the first point dark and draws no
                    // line back to it.
                    EXPECT_FALSE(preview.front().lit);
                    EXPECT_EQ(strokesOf(looped(preview)), strokesOf(preview));
                    EXPECT_EQ(strokesOf(looped(visual)), strokesOf(visual));
                    EXPECT_EQ(strokesOf(looped(ilda)), strokesOf(ilda));
                    EXPECT_EQ(strokesOf(visual).size(), 2u);
                }
                if (c.outputs > 0) {
                    // Pre- and post-blanking add two lit outputs each.
                    const int outputs = c.outputs + (optimise ? 4 : 0);
                    EXPECT_EQ(int(preview.size()), outputs);
                    EXPECT_EQ(GetInterpolatedPointCnt(1), outputs);
                }
            }
        }
    }
}

TEST_F(PipelineTest, TransformsRotateScaleAndTranslate)
{
    const std::vector<TestPoint> frame = {{1000, 0, 0}};
    displayang(1, 0, 0, 180, 180, 270); // 90 degrees about z
    EXPECT_THAT(show(frame), ElementsAre(lit(0, 1000)));

    displayang(1, 0, 0, 180, 180, 180);
    displaypre(1, 0, 0, 100, 0, 0);
    displayscale(1, 0, 0, 2, 3, 1);
    displaypost(1, 0, 0, 0, 50, 0);
    EXPECT_THAT(show(frame), ElementsAre(lit(2200, 50)));

    // A second transform index applies after the first.
    displaypost(1, 0, 1, -200, 0, 0);
    EXPECT_THAT(show(frame), ElementsAre(lit(2000, 50)));

    // Neutral values again give the frame as it is; other sub-indexes are apart.
    displayang(1, 0, 0, 180, 180, 180);
    displaypre(1, 0, 0, 0, 0, 0);
    displaypost(1, 0, 0, 0, 0, 0);
    displaypost(1, 0, 1, 0, 0, 0);
    displayscale(1, 0, 0, 1, 1, 1);
    displaypre(1, 5, 0, 9999, 9999, 9999);
    displaypre(1, 8, 0, 1, 1, 1); // out of range
    displaypre(1, 0, 8, 1, 1, 1);
    EXPECT_THAT(show(frame), ElementsAre(lit(1000, 0)));
}

TEST_F(PipelineTest, ResultsAreClippedToTheField)
{
    displayscale(1, 0, 0, 4, 4, 1);
    EXPECT_THAT(show({{20000, -20000}}), ElementsAre(lit(32767, -32768)));
}

TEST_F(PipelineTest, PerspectiveGrowsNearPoints)
{
    displaypipeline(1, 0, 20000);
    EXPECT_THAT(show({{1000, 1000, 0}, {1000, 1000, 10000}}),
                ElementsAre(lit(1000, 1000), lit(2000, 2000)));
}

TEST_F(PipelineTest, TheSubIndexChoosesItsWorld)
{
    displayworldsetshiftsize(1, 2, 1000, -500, 0.5, 2, 0, 0, 1, 1, 0);
    displayworldsetshiftsize(1, 32, 5, 5, 5, 5, 5, 5, 5, 5, 5); // out of range
    const std::vector<TestPoint> frame = {{2000, 100}};
    EXPECT_THAT(show(frame), ElementsAre(lit(2000, 100)));
    displayworld(1, 0, 2);
    EXPECT_THAT(show(frame), ElementsAre(lit(2000, -300)));

    // Rotation by 90 degrees and half intensity.
    displayworldsetshiftsize(1, 2, 0, 0, 1, 1, 0, 0, 1, 0.5, 90);
    EXPECT_THAT(show(frame), ElementsAre(lit(-100, 2000, 128, 128, 128)));
}

TEST_F(PipelineTest, GlobalSettingsWaitForDisplayUpdate)
{
    const std::vector<TestPoint> frame = {{1000, 1000}};
    show(frame);
    Global global;
    global.sizeX = 0.5;
    global.sizeY = -0.25;
    global.moveX = 0.5;
    global.send(1);
    displayvisualupdate(1);
    EXPECT_THAT(previewOf(1), ElementsAre(lit(1000, 1000)));
    displayupdate(1);
    EXPECT_THAT(previewOf(1), ElementsAre(lit(500 + 16384, -250)));

    // Another scanner's settings leave this one alone.
    global.sizeX = global.sizeY = 0.1;
    global.send(2);
    displayupdate(2);
    displayvisualupdate(1);
    EXPECT_THAT(previewOf(1), ElementsAre(lit(500 + 16384, -250)));
}

TEST_F(PipelineTest, SwappedAndInvertedAxes)
{
    Global global;
    global.swapXY = 1;
    global.invertY = 1;
    global.send(1);
    displayupdate(1);
    EXPECT_THAT(show({{1000, 200}}), ElementsAre(lit(200, -1000)));
}

TEST_F(PipelineTest, ChannelWeightsAndLevelsShapeTheShownColour)
{
    const std::vector<TestPoint> frame = {{0, 0, 0, 0, false, 200, 100, 0}};
    struct Case {
        const char* what;
        Global global;
        Preview expected;
    };
    std::vector<Case> cases;
    cases.push_back({"defaults", {}, lit(0, 0, 200, 100, 0)});
    Global swapped;
    swapped.weight[0][0] = 0, swapped.weight[0][1] = 1; // red from C1
    swapped.weight[1][1] = 0, swapped.weight[1][0] = 1; // green from C0
    cases.push_back({"channels swapped", swapped, lit(0, 0, 100, 200, 0)});
    Global levels;
    levels.minimum[0] = 0.4; // a lit red starts at 40 %
    levels.maximum[1] = 0.5;
    cases.push_back({"minimum and maximum", levels, lit(0, 0, 102 + 120, 50, 0)});
    Global analog;
    analog.analogBlanking = 1;
    analog.weight[3][0] = 0.5, analog.weight[3][1] = 0; // intensity line at 100 / 255
    cases.push_back({"analog blanking dims", analog, lit(0, 0, 78, 39, 0)});
    Global noLine;
    for (double& w : noLine.weight[3])
        w = 0;
    cases.push_back({"no intensity line", noLine, dark(0, 0)});
    Global dim;
    dim.intensity = 0.5;
    cases.push_back({"overall intensity", dim, lit(0, 0, 100, 50, 0)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.global.send(1);
        displayupdate(1);
        EXPECT_THAT(show(frame), ElementsAre(c.expected));
    }
}

TEST_F(PipelineTest, SafetyZonesDimOrDarkenPoints)
{
    // Zone 1 covers the left half, zone 2 the left three quarters at 50 %.
    Global global;
    global.zone[0][2] = 0.5;
    global.zone[1][2] = 0.75;
    global.zone[1][4] = 0.5;
    global.send(1);
    displayupdate(1);
    EXPECT_THAT(show({{-20000, 0}, {10000, 0}, {30000, 0}}),
                ElementsAre(lit(-20000, 0), lit(10000, 0, 128, 128, 128), dark(30000, 0)));
}

TEST_F(PipelineTest, DepthCueDimsFarPoints)
{
    EXPECT_THAT(show({{0, 0, 32767}, {0, 0, -32768}}, kTrueColor | 0x0004),
                ElementsAre(lit(0, 0), lit(0, 0, 64, 64, 64)));
}

TEST_F(PipelineTest, HiddenSurfaceDarkensSurfacesFacingAway)
{
    // A marker (flag cleared) whose direction points away (-z) hides what
    // follows up to the next marker, which here faces the viewer.
    const std::vector<TestPoint> frame = {
        {0, 0, 0, 0, true},  {0, 0, -100, 0, true, 0, 0, 0, 0, false}, {10, 0}, {20, 0},
        {20, 0, 0, 0, true}, {20, 0, 100, 0, true, 0, 0, 0, 0, false}, {30, 0}};
    EXPECT_THAT(show(frame, kTrueColor | 0x0008),
                ElementsAre(dark(0, 0), dark(0, 0), dark(10, 0), dark(20, 0), dark(20, 0),
                            dark(20, 0), lit(30, 0)));
    // Without the flag the markers are plain blanked points.
    EXPECT_EQ(show(frame)[2], lit(10, 0));
}

TEST_F(PipelineTest, SoftBlankingAndSoftColour)
{
    const std::vector<TestPoint> frame = {{0, 0, 0, 0, false, 200, 0, 0},
                                          {1, 0, 0, 0, false, 200, 0, 100},
                                          {2, 0, 0, 0, false, 0, 0, 200}};
    EXPECT_THAT(show(frame, kTrueColor | 0x0020),
                ElementsAre(lit(0, 0, 100, 0, 0), lit(1, 0, 200, 0, 100), lit(2, 0, 0, 0, 100)));
    EXPECT_THAT(show(frame, kTrueColor | 0x0001),
                ElementsAre(lit(0, 0, 200, 0, 0), lit(1, 0, 200, 0, 50), lit(2, 0, 100, 0, 150)));
}

TEST_F(PipelineTest, PointRateSetsTheInterpolatedMoves)
{
    // 10000 units at 1000 per point: 9 steps between. Blanked moves use 2000.
    displaydynamicint(1, 0, 0, 0, 0, 0, 2000, 1000);
    const std::vector<TestPoint> frame = {{0, 0}, {10000, 0}, {10000, 10000, 0, 0, true}};
    // The frame starts lit: its first point is put out dark first.
    show(frame);
    EXPECT_EQ(GetInterpolatedPointCnt(1), 1 + 3 + 9 + 4);
    displaypointrate(1, 50);
    displayvisualupdate(1);
    EXPECT_EQ(GetInterpolatedPointCnt(1), 1 + 3 + 19 + 9);
    displaytostartpoint(1, 5);
    displayvisualupdate(1);
    EXPECT_EQ(GetInterpolatedPointCnt(1), 1 + 3 + 19 + 9 + 5);
    EXPECT_EQ(previewOf(1).size(), 4u); // the preview leaves the moves out
    EXPECT_EQ(GetInterpolatedPointCnt(0), 0);

    // A move is drawn when it leads to a lit point, whatever the point before.
    displaypointrate(1, 25);
    displaytostartpoint(1, 0);
    show({{0, 0, 0, 0, true}, {10000, 0}});
    EXPECT_EQ(GetInterpolatedPointCnt(1), 2 + 9);
}

TEST_F(PipelineTest, VisualiserBufferFillsOnlyWhileListening)
{
    displaydynamicint(1, 0, 0, 0, 0, 0, 65535, 500);
    show({{0, 0, 0, 0, true}, {1000, 0, 0, 0, false, 10, 20, 30}});
    std::uint16_t count = 9;
    displaygetvistrelbuffercnt(1, &count);
    EXPECT_EQ(count, 0);

    SetVistrel(2, 1);
    displayvisualupdate(1);
    displaygetvistrelbuffercnt(1, &count);
    ASSERT_EQ(count, 3);
    int x = 0, y = 0;
    std::uint8_t c[4] = {};
    displaygetvistrelbuffervector(1, 1, &x, &y, &c[0], &c[1], &c[2], &c[3]);
    EXPECT_EQ(x, 500);
    EXPECT_EQ(y, 0);
    EXPECT_THAT(c, ElementsAre(0, 10, 20, 30));

    // Blanked points carry the blank status and no colour; bad indexes zero.
    show({{0, 0, 0, 0, true}, {1000, 0}});
    displaygetvistrelbuffervector(1, 0, &x, &y, &c[0], &c[1], &c[2], &c[3]);
    EXPECT_THAT(c, ElementsAre(0x40, 0, 0, 0));
    displaygetvistrelbuffervector(1, 60000, &x, &y, &c[0], &c[1], &c[2], &c[3]);
    EXPECT_EQ(x, 0);
    EXPECT_THAT(c, ElementsAre(0, 0, 0, 0));

    SetVistrel(2, 0);
    DisplayVisualisation(0, 1);
    displayvisualupdate(1);
    displaygetvistrelbuffercnt(1, &count);
    EXPECT_GT(count, 0);
    DisplayVisualisation(0, 0);
    displayvisualupdate(1);
    displaygetvistrelbuffercnt(1, &count);
    EXPECT_EQ(count, 0);
}

TEST_F(PipelineTest, StoppingTheOutput)
{
    show({{0, 0}});
    displayreset(1, 0);
    EXPECT_EQ(previewOf(1).size(), 1u); // until the next update
    displayvisualupdate(1);
    EXPECT_TRUE(previewOf(1).empty());

    show({{0, 0}});
    displayinittrack(1);
    EXPECT_TRUE(previewOf(1).empty());
    EXPECT_EQ(GetInterpolatedPointCnt(1), 0);

    // An output frame that holds nothing, and one emptied later.
    displayframe(1, 0, 77);
    EXPECT_TRUE(previewOf(1).empty());
    show({{0, 0}});
    displaysetpic(1, 1, 0);
    displayvisualupdate(1);
    EXPECT_TRUE(previewOf(1).empty());
}

TEST_F(PipelineTest, SubIndexesAreOutputInOrder)
{
    putFrame(1, 7, {{7, 7}});
    putFrame(1, 3, {{3, 3}});
    displayframe(1, 1, 7);
    displayframe(1, 0, 3);
    // The beam reaches each frame's lit first point dark.
    EXPECT_THAT(previewOf(1), ElementsAre(dark(3, 3), lit(3, 3), dark(7, 7), lit(7, 7)));
    displayframe(1, 8, 3); // out of range
    EXPECT_EQ(previewOf(1).size(), 4u);
}

TEST_F(PipelineTest, BuffersHoldAtMost65535Points)
{
    for (int i = 0; i < 10000; ++i)
        displaysetpicstruct(1, std::uint16_t(i), 0, 0, 0, 0, 0, 1, 15, 0, 255, 255, 255);
    displaysetpic(1, 1, 10000);
    displayframe(1, 0, 1);
    std::uint16_t count = 0;
    displaygetpreviewbuffercnt(1, &count);
    EXPECT_EQ(count, 65535);
    EXPECT_EQ(GetInterpolatedPointCnt(1), 65535);
}

TEST_F(PipelineTest, PreviewGettersCheckTheirArguments)
{
    show({{0, 0}});
    std::uint16_t count = 5, x = 5, y = 5;
    std::uint8_t l = 5, r = 5, g = 5, b = 5;
    displaygetpreviewbuffercnt(0, &count);
    EXPECT_EQ(count, 0);
    displaygetpreviewbuffervector(1, 2, &x, &y, &l, &r, &g, &b);
    EXPECT_EQ(x + y + l + r + g + b, 0);
    displaygetpreviewbuffervector(20, 0, &x, &y, &l, &r, &g, &b);
    EXPECT_EQ(x + y + l + r + g + b, 0);
}

TEST_F(PipelineTest, PreviewSwitchesOfScannersOneToEight)
{
    for (int n = 1; n <= 8; ++n) {
        EXPECT_TRUE(displaygetbeamshowflag(n));
        EXPECT_TRUE(displaygetgraficflag(n));
    }
    displaysetbeamshowflag(5, false);
    displaysetgraficflag(8, false);
    displaysetbeamshowflag(9, false);
    displaysetgraficflag(0, false);
    EXPECT_FALSE(displaygetbeamshowflag(5));
    EXPECT_TRUE(displaygetbeamshowflag(4));
    EXPECT_FALSE(displaygetgraficflag(8));
    EXPECT_FALSE(displaygetbeamshowflag(9));
}

TEST_F(PipelineTest, HardwareManagerAndNullDevice)
{
    EXPECT_EQ(HWManagerGetStatus(1), 0);
    ShowHWManager(1); // no host window: nothing opens
    EXPECT_EQ(HWManagerGetStatus(1), 0);

    static int opened = 0;
    halvern_set_hwmanager_handler([](int scanner, void*) { opened = scanner; }, nullptr);
    ShowHWManager(1);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(HWManagerGetStatus(1), 1);
    halvern_set_hwmanager_status(1, 0);
    EXPECT_EQ(HWManagerGetStatus(1), 0);

    // The laser takes frames only in a session with output on and the shutter open.
    show({{0, 0}});
    EXPECT_EQ(halvernState().tracks[0].device.framesSent, 0u);
    displaybeginsession(1);
    displayoutput(1, true);
    displayshutter(1, 255);
    displayvisualupdate(1);
    EXPECT_EQ(halvernState().tracks[0].device.framesSent, 1u);
    EXPECT_EQ(halvernState().tracks[0].device.lastPointCount, 1);
    displaybeamparking(1, 1);
    displayvisualupdate(1);
    EXPECT_EQ(halvernState().tracks[0].device.framesSent, 1u);
}

} // namespace
