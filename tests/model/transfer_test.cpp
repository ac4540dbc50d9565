/*
 * Tests how pictures move between the editor's C3DObject and the display engine's frames: through
 * direct frame writes and reads, through the engine's and the editor's picture files, through
 * animation export and import, and into thumbnails drawn with QPainter. Each test starts from a
 * freshly reset and initialised engine with the data path set to the test's own folder. TearDown
 * removes the scripted dialog and message responders so their answers cannot reach a later test.
 * The thumbnail tests compare DrawThumbnail pixel for pixel with a simple per-point reference
 * drawing. They also count paint-engine calls to check that a run of one colour goes out in a
 * single batch.
 */
#include "ModelTestUtil.h"
#include "TestSupport.h"

#include "model/Animation.h"
#include "model/Globals.h"

#include "engine/PicCodec.h"
#include "engine/halvern.h"
#include "engine/halvern_trace.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/Raster.h"

#include <QFile>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>

#include <cmath>
#include <random>

using ::testing::ElementsAre;

namespace {

// Returns an empty array when the file cannot be opened, so a comparison with saved bytes then
// fails instead of throwing.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class Transfer : public DataFolderTest {
protected:
    // The reset comes before DisplayInit so every test sees an engine with no frames left from
    // earlier tests.
    void SetUp() override
    {
        halvern_reset_for_tests();
        DisplayInit();
        g_strDataPath = data.path();
    }
    void TearDown() override
    {
        FileDialog::setResponder({});
        MessageBox::setResponder({});
        halvern_reset_for_tests();
    }
};

} // namespace

// Each point becomes one displaysetpicstruct call, followed by one displaysetpic that stores the
// point count of frame 1.
TEST_F(Transfer, PictureToEngineConvertsCoordinatesAndAttributes)
{
    auto o = picture({{0.5, 0.0, 1.0}, {1.2, -0.1, 0.25}});
    o->SetColor(1, 63);
    o->SetBlank(1, true);
    o->SetRepeats(1, 15);
    o->SetPart(1, 7);
    o->SetPointRGB(1, 1, 2, 3);
    o->SetFlag(2, false);
    halvern_trace_enable(true);
    // Coordinates map 0..1 onto -32768..32767 and are clamped: 0.5 gives 0, 1.2 gives 32767, -0.1
    // gives -32768, and 0.25 gives -16384. Point 2 keeps the defaults: flag 0 and white.
    o->ToEngine(1, 1);
    EXPECT_THAT(halvernTraceLines(),
                ElementsAre("displaysetpicstruct(1, 0, 0, -32768, 32767, 63, 1, 1, 15, 7, 1, 2, 3)",
                            "displaysetpicstruct(1, 1, 32767, -32768, -16384, 0, 0, 0, 0, 0, 255, "
                            "255, 255)",
                            "displaysetpic(1, 1, 2)"));
    halvern_trace_enable(false);

    auto back = newPicture();
    back->m_nCurrent = 2;
    back->m_nAngle[3] = 9;
    // FromEngine replaces the points but, as the last two checks show, leaves m_nCurrent and the
    // corner table alone, and every point comes back inactive.
    back->FromEngine(1, 1);
    ASSERT_EQ(back->GetPointCount(), 2);
    // Word 0 decodes to 32768/65535, slightly above 0.5, so the round trip is exact on words but
    // not on doubles.
    EXPECT_EQ(back->GetX(1), 0.5 * 0 + 32768 / 65535.0);
    EXPECT_EQ(back->GetY(1), 0.0);
    EXPECT_EQ(back->GetZ(1), 1.0);
    EXPECT_EQ(back->GetColor(1), 63);
    EXPECT_TRUE(back->IsBlank(1));
    EXPECT_EQ(back->GetRepeats(1), 15);
    EXPECT_EQ(back->GetPart(1), 7);
    EXPECT_EQ(back->GetRGB(1), 1 + 2 * 256 + 3 * 65536);
    EXPECT_FALSE(back->GetFlag(2));
    EXPECT_FALSE(back->IsActive(1));
    EXPECT_EQ(back->m_nCurrent, 2);
    EXPECT_EQ(back->m_nAngle[3], 9);
}

// Every seventh word goes out, comes back, and is sent to a second frame. The raw CPicture words
// of frames 9 and 10 must then match one for one.
TEST_F(Transfer, WordsSurviveEngineRoundTrips)
{
    auto o = newPicture();
    for (int w = -32768; w <= 32767; w += 7)
        o->AppendPoint(C3DPoint((w + 32768) / 65535.0, 0.5, 0.5));
    o->ToEngine(1, 9);
    auto back = newPicture();
    back->FromEngine(1, 9);
    ASSERT_EQ(back->GetPointCount(), o->GetPointCount());
    back->ToEngine(1, 10);
    CPicture a, b;
    a.FromEngine(1, 9);
    b.FromEngine(1, 10);
    ASSERT_EQ(a.m_nCount, b.m_nCount);
    for (int k = 0; k < a.m_nCount; ++k)
        ASSERT_EQ(a.m_points[std::size_t(k)].x, b.m_points[std::size_t(k)].x) << k;
}

TEST_F(Transfer, WordsSurviveCyclesThroughTheEnginesPictureFiles)
{
    // Every word on x and z (y runs the other way), in pictures of 10000
    // points, sent round both ways three times.
    const QByteArray pic = QFile::encodeName(data.file("cycle.pic"));
    // Steps of 10000 make layers of at most 10000 points that together cover all 65536 words; the
    // last layer, from 27232, holds only 5536 points.
    for (int base = -32768; base <= 32767; base += 10000) {
        SCOPED_TRACE(base);
        auto layer = newPicture();
        // For y, -1 - w walks the same words in reverse order, so each point carries three
        // different coordinate values.
        for (int w = base; w < base + 10000 && w <= 32767; ++w)
            layer->AppendPoint(C3DPoint(piccodec::coordFromEngineWord(std::int16_t(w)),
                                        piccodec::coordFromEngineWord(std::int16_t(-1 - w)),
                                        piccodec::coordFromEngineWord(std::int16_t(w))));

        // Layer -> frame -> engine's picture file -> editor -> frame.
        layer->ToEngine(1, 2);
        CPicture first;
        first.FromEngine(1, 2);
        for (int cycle = 0; cycle < 3; ++cycle) {
            // Each cycle saves frame 2 as an engine picture file, loads it into the editor and
            // sends it back to frame 2. After three cycles the words must equal those of the first
            // send.
            ASSERT_TRUE(displaysavepic(1, pic.constData(), 2));
            auto loaded = newPicture();
            loaded->LoadFile(data.file("cycle.pic"));
            loaded->ToEngine(1, 2);
        }
        CPicture last;
        last.FromEngine(1, 2);
        ASSERT_EQ(last.m_nCount, first.m_nCount);
        for (int k = 0; k < first.m_nCount; ++k) {
            const PicPoint &a = first.m_points[std::size_t(k)], &b = last.m_points[std::size_t(k)];
            ASSERT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z) << "point " << k;
        }

        // Editor's file -> engine -> layer -> editor's file.
        layer->SaveFile(data.file("editor.pic"));
        const QByteArray saved = readFile(data.file("editor.pic"));
        // Each cycle loads the editor's file into frame 3, reads it back and saves it again. After
        // three cycles the file must match the first save byte for byte.
        for (int cycle = 0; cycle < 3; ++cycle) {
            ASSERT_TRUE(
                displayloadpic(1, QFile::encodeName(data.file("editor.pic")).constData(), 3));
            auto fromFrame = newPicture();
            fromFrame->FromEngine(1, 3);
            fromFrame->SaveFile(data.file("editor.pic"));
        }
        ASSERT_EQ(readFile(data.file("editor.pic")), saved);
    }
}

// Sending an empty picture and reading it back clears a four-point picture to zero points.
TEST_F(Transfer, EmptyPicturesAndLargeValuesFromTheEngine)
{
    auto o = blankedAt(4, {});
    auto empty = newPicture();
    empty->ToEngine(1, 3);
    o->FromEngine(1, 3);
    EXPECT_EQ(o->GetPointCount(), 0);

    // Raw engine points with values beyond the editor's ranges are limited.
    DisplaySetPicPoint(1, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0,
                       0); // colour 63, blank, flag, repeats 15, part 15
    displaysetpic(1, 4, 1);
    o->FromEngine(1, 4);
    ASSERT_EQ(o->GetPointCount(), 1);
    EXPECT_EQ(o->GetColor(1), 63);
    EXPECT_EQ(o->GetRepeats(1), 15);
    EXPECT_EQ(o->GetPart(1), 7);
}

// Frames 3 to 7 get 3 to 7 points, with point 1 blanked, so each frame's count tells the frames
// apart.
TEST_F(Transfer, AnimationsMoveFramesUnchanged)
{
    for (int f = 3; f <= 7; ++f) {
        auto o = blankedAt(f, {1});
        o->ToEngine(1, std::uint16_t(f));
    }
    CAnimation a;
    a.FromEngine(1, 7, 3);
    ASSERT_EQ(a.m_nCount, 5);
    EXPECT_EQ(a.m_pictures[0].m_nCount, 3);
    EXPECT_EQ(a.m_pictures[4].m_nCount, 7);
    EXPECT_TRUE(a.m_pictures[0].m_strName.isEmpty());

    // Export saves through the dialog; ToEngine reads it back to other frames.
    FileDialog::setResponder(
        [this](const FileDialogRequest&) { return QStringList{data.file("five.ANI")}; });
    // Export writes frames 3 to 7 to the file the dialog names. Loading it at frame 100 puts the
    // fifth picture, with 7 points, in frame 104.
    CAnimation out;
    out.Export(1, 3, 7, false);
    CAnimation in;
    in.ToEngine(1, 100);
    CPicture p;
    p.FromEngine(1, 104);
    EXPECT_EQ(p.m_nCount, 7);
    EXPECT_EQ(p.m_points[2].x, a.m_pictures[4].m_points[2].x);

    // A cancelled load writes no frame.
    FileDialog::setResponder([](const FileDialogRequest&) { return QStringList(); });
    // With the dialog cancelled the trace must stay empty: not a single engine call is made.
    CAnimation none;
    halvern_trace_enable(true);
    none.ToEngine(1, 200);
    EXPECT_TRUE(halvernTraceLines().empty());
}

// Five frames of 1 to 5 points are exported. Frames 0 to 2 are then overwritten with 9 points so
// that any frame number wrapping past 65535 would show up.
TEST_F(Transfer, AnimationsStopAtTheLastFrameNumber)
{
    for (int f = 0; f < 5; ++f)
        blankedAt(f + 1, {})->ToEngine(1, std::uint16_t(f));
    FileDialog::setResponder(
        [this](const FileDialogRequest&) { return QStringList{data.file("five.ANI")}; });
    CAnimation out;
    out.Export(1, 0, 4, false);
    for (int f = 0; f < 3; ++f)
        blankedAt(9, {})->ToEngine(1, std::uint16_t(f));

    QStringList messages;
    MessageBox::setResponder([&](const MessageRequest& r) {
        messages << r.text;
        return MessageAnswer::Ok;
    });
    CAnimation in;
    // The library ends at 65531; the program's own frames above it stay.
    in.ToEngine(1, 65529);
    // Only 65529 to 65531 are written, with 1, 2 and 3 points. The two pictures left over are
    // reported in one message, and frame 65532 keeps no points.
    EXPECT_EQ(displaygetpic(1, 65529), 1);
    EXPECT_EQ(displaygetpic(1, 65531), 3);
    EXPECT_EQ(displaygetpic(1, 65532), 0);
    for (int f = 0; f < 3; ++f)
        EXPECT_EQ(displaygetpic(1, std::uint16_t(f)), 9) << "frame " << f << " was overwritten";
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("2 of its 5 pictures were not stored"))
        << messages[0].toStdString();

    // A picture never writes more points than a frame's 16-bit count holds.
    CPicture big;
    // 65537 points exceed the 16-bit frame count, so only 65535 are written.
    big.m_points.resize(65537);
    big.m_nCount = 65537;
    big.ToEngine(1, 20);
    EXPECT_EQ(displaygetpic(1, 20), 65535);
}

// An empty picture is filled with grey 127. The etched edge leaves grey 128 at the corner and
// white just inside it.
TEST_F(Transfer, ThumbnailDrawsLinesInThePointColours)
{
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::blue);
    {
        QPainter dc(&img);
        newPicture()->DrawThumbnail(dc, 0, 0, 40, 30);
    }
    EXPECT_EQ(img.pixel(20, 15), qRgb(127, 127, 127));
    EXPECT_EQ(img.pixel(0, 0), qRgb(128, 128, 128)); // the etched edge
    EXPECT_EQ(img.pixel(1, 1), qRgb(255, 255, 255));

    // Point 1 and every blanked point only move the pen; a lit point after a
    // blanked one draws from the blanked point's position.
    auto o = picture({{0.1, 0.5, 0.5}, {0.9, 0.5, 0.5, true}, {0.9, 0.9, 0.5}});
    // With width 40 and height 30, point 2 lands at (0.9·39, 0.5·29) → (35, 14) and point 3 at
    // (35, 26). The red line is therefore vertical at x 35, and (20, 14), on the way from point 1,
    // stays black.
    o->SetPointRGB(3, 255, 0, 0);
    img.fill(Qt::blue);
    {
        QPainter dc(&img);
        o->DrawThumbnail(dc, 0, 0, 40, 30);
    }
    EXPECT_EQ(img.pixel(20, 14), qRgb(0, 0, 0)); // no line from point 1 to point 2
    EXPECT_EQ(img.pixel(35, 20), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(35, 26), qRgb(255, 0, 0)); // the end pixel is set too
}

namespace {

// Counts the drawing calls that reach a paint engine.
class CountingEngine : public QPaintEngine {
public:
    // Only line, point and polygon calls are counted; pixmap and rectangle calls are accepted and
    // ignored.
    CountingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawRects(const QRect*, int) override {}
    void drawRects(const QRectF*, int) override {}
    void drawLines(const QLine*, int) override { ++calls; }
    void drawLines(const QLineF*, int) override { ++calls; }
    void drawPoints(const QPoint*, int) override { ++calls; }
    void drawPoints(const QPointF*, int) override { ++calls; }
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override { ++calls; }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override { ++calls; }
    Type type() const override { return QPaintEngine::User; }
    int calls = 0;
};

class CountingDevice : public QPaintDevice {
public:
    // The engine is mutable so this const override can hand out a pointer to it.
    QPaintEngine* paintEngine() const override { return &engine; }
    // Reports a 100 by 100 device, 32 bits deep at 96 dpi, which is enough for QPainter to begin
    // on it.
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
        case PdmHeight: return 100;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 1;
        }
    }
    mutable CountingEngine engine;
};

// The thumbnail as a line and an end dot per drawn point, each with a pen of
// its own: what the grid must keep showing.
void referenceThumbnail(const C3DObject& o, QPainter& dc, int left, int top, int width, int height)
{
    // Black background for a picture with points, grey 127 for an empty one, matching the check at
    // the start of the thumbnail tests.
    const QRect rect(left, top, width, height);
    dc.fillRect(rect, o.m_nCount > 0 ? QColor(Qt::black) : QColor(127, 127, 127));
    drawEtchedEdge(dc, rect);
    QPoint pos;
    for (int i = 1; i <= o.m_nCount; ++i) {
        const C3DPoint& p = o.m_points[i];
        // Coordinates scale by width - 1 and height - 1 and are then truncated, so 1.0 lands on
        // the last pixel column or row.
        const QPoint at(truncToPixel(p.X * (width - 1) + left),
                        truncToPixel(p.Y * (height - 1) + top));
        if (p.Blank || i == 1) {
            pos = at;
            continue;
        }
        // A separate pen, line and end dot for every lit point is the slow form that the batched
        // drawing must reproduce exactly.
        dc.setPen(QPen(QColor(p.R, p.G, p.B), 1));
        dc.drawLine(pos, at);
        dc.drawPoint(at);
        pos = at;
    }
}

} // namespace

TEST_F(Transfer, ThumbnailDrawsColourRunsAtOnceWithTheSamePixels)
{
    // Random pictures: colour runs of 1 to 40 points over a few colours (so
    // a run may meet an earlier run of its colour), blanked moves, points
    // repeated, points outside the unit square.
    std::mt19937 random(29);
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(255, 255, 0), qRgb(10, 20, 200)};
    for (int round = 0; round < 40; ++round) {
        auto o = std::make_unique<C3DObject>();
        const int n = 1 + int(random() % 3000);
        const int runLength = 1 + int(random() % 40);
        QRgb colour = colours[0];
        for (int i = 1; i <= n; ++i) {
            // The colour may change every runLength points, and the new colour may equal the old
            // one, so runs of one colour can join.
            if (i % runLength == 0)
                colour = colours[random() % 4];
            // Every fifth round spreads coordinates over -0.3 to 1.3, putting points outside the
            // thumbnail's square.
            const double spread = round % 5 == 4 ? 1.6 : 1.0;
            C3DPoint p((random() % 1000) / 1000.0 * spread - (spread - 1) / 2,
                       (random() % 1000) / 1000.0 * spread - (spread - 1) / 2, 0.5);
            // About one point in seven repeats the previous one, giving lines of zero length; the
            // blank flag is then drawn again on its own.
            if (random() % 7 == 0 && i > 1)
                p = o->m_points[i - 1];
            p.Blank = random() % 13 == 0;
            p.SetRGB(quint8(qRed(colour)), quint8(qGreen(colour)), quint8(qBlue(colour)));
            o->AppendPoint(p);
        }
        // Rounds 0 to 5 use sides 1 to 6 pixels, and later rounds use 38 up to 137.
        const int side = round < 6 ? 1 + round : 20 + round * 3;
        QImage expected(side + 10, side + 10, QImage::Format_RGB32);
        expected.fill(Qt::darkCyan);
        QImage actual = expected;
        {
            QPainter dc(&expected);
            referenceThumbnail(*o, dc, 5, 5, side, side);
        }
        {
            QPainter dc(&actual);
            o->DrawThumbnail(dc, 5, 5, side, side);
        }
        // Whole images are compared, so any pixel drawn into the five-pixel margin also fails.
        ASSERT_EQ(actual, expected) << "round " << round << ", " << n << " points";
    }

    // One colour is one call of lines, beside the eight lines of the edge.
    auto o = std::make_unique<C3DObject>();
    // 1000 points on a circle, all green and lit, make one single-colour path.
    for (int i = 0; i < 1000; ++i) {
        C3DPoint p(0.5 + 0.4 * std::cos(i * 0.1), 0.5 + 0.4 * std::sin(i * 0.1), 0.5);
        p.SetRGB(0, 255, 0);
        o->AppendPoint(p);
    }
    CountingDevice device;
    {
        QPainter dc(&device);
        o->DrawThumbnail(dc, 0, 0, 90, 90);
    }
    // No more than one call beyond the edge's, so the whole path, end dots included, must go out
    // in one batch.
    EXPECT_LE(device.engine.calls, 8 + 1);
}
