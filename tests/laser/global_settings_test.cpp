// The global settings record without its dialog: defaults, the GSX file,
// the engine calls, the true-colour entries and the safety-zone window.

#include "ArchiveBytes.h"
#include "global_settings_support.h"

#include "laser/CClippingWnd.h"
#include "laser/GlobalSettingRecord.h"
#include "laser/TrueColorEntry.h"
#include "platform/Archive.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <memory>

namespace {

// A record with every setting away from its default.
std::unique_ptr<GlobalSettingRecord> unusualRecord()
{
    // The record is for scanner 2, and every double gets its own value, so a field saved or read
    // in the wrong place shows up as a mismatch.
    auto s = std::make_unique<GlobalSettingRecord>(2);
    double next = 0.125;
    // Each call adds 0.25 to next before assigning it, so the first value is 0.375, the second
    // 0.625, and so on through the whole list.
    auto d = [&next](double& v) { v = (next += 0.25); };
    for (double& v : s->zone1)
        d(v);
    d(s->zone1Intensity);
    for (double& v : s->zone2)
        d(v);
    d(s->zone2Intensity);
    for (auto& channel : s->matrix)
        for (double& v : channel)
            d(v);
    // The order of this list fixes which value each setting gets; changing the order changes the
    // values but not what the tests check.
    for (double* v : {&s->delta, &s->moveX, &s->moveY, &s->sizeX, &s->sizeY, &s->pointRateFactor,
                      &s->intensity})
        d(*v);
    for (int c = 0; c < 4; ++c) {
        d(s->minimum[c]);
        d(s->maximum[c]);
    }
    // Size lock defaults to 1, so 0 is the unusual value here; the other ints get values other
    // than 0 and 1, and one is negative, so the file has to keep them as written.
    s->sizeLock = 0;
    s->invertColours = 1;
    s->invertX = 2;
    s->invertY = 3;
    s->swapXY = 4;
    s->analogBlanking = -5;
    s->outputs[6] = 1;
    // This is past 16 bits, so the round trip checks that the file keeps the whole int, even
    // though the engine is sent only 7 for 65536 + 7.
    s->colourShift = 70000;
    // The in and out maps get different values at every index, and the out map starts at the top
    // of the uint16 range.
    for (int i = 0; i < GlobalSettingRecord::kDmxChannels; ++i) {
        s->dmxIn[i] = std::uint16_t(1000 + i);
        s->dmxOut[i] = std::uint16_t(65535 - i);
    }
    for (int i = 0; i < GlobalSettingRecord::kRepeats; ++i)
        s->repeatMap[i] = std::uint8_t(15 - i);
    s->trueColorEnabled = 1;
    s->trueColors[0].name = QStringLiteral("Orange");
    // Three hundred characters outside Latin-1 force the wide form of the name with a length
    // longer than one byte, the form ArchiveForms checks with its 6-byte prefix.
    s->trueColors[28].name = QString(300, QChar(0x263A)); // a long name, not Latin-1
    s->trueColors[5].R = 1;
    s->trueColors[5].C[5] = 9;
    return s;
}

} // namespace

using GlobalSettingFile = GlobalSettingsTest;

// Traces the file layout from offset 0. The two zones take 10 doubles (0 to 79) and the 6×4 matrix
// runs from 80 to 271. Then come scalars and ints up to 451, and 512 interleaved DMX pairs of
// uint16 from 452 to 2499. The 16 repeat bytes sit at 2500, an int at 2516 and the entry count at
// 2520. Last come 29 entries of 13 bytes: 2524 + 29 × 13 = 2901.
TEST_F(GlobalSettingFile, NewScannerWritesTheDefaultsIn2901Bytes)
{
    GlobalSettingRecord s(3);
    s.SaveFile(GlobalSettingPath(3));
    EXPECT_TRUE(GlobalSettingPath(3).endsWith("/globalsetting3.gsx"));
    const QByteArray b = fileBytes(data.file("globalsetting3.gsx"));
    ASSERT_EQ(b.size(), 2901);

    // Each zone is x1, y1, x2, y2 and intensity, and by default both cover the whole field at full
    // intensity.
    const double zones[] = {0, 0, 1, 1, 1, 0, 0, 1, 1, 1};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(valueAt<double>(b, 8 * i), zones[i]) << i;
    // Channel Ck at 80 + 32k: blue, green, intensity, red.
    const double matrix[6][4] = {{0, 0, 1, 1}, {0, 1, 1, 0}, {1, 0, 1, 0},
                                 {0, 0, 1, 0}, {0, 0, 1, 0}, {0, 0, 1, 0}};
    for (int k = 0; k < 6; ++k)
        for (int w = 0; w < 4; ++w)
            EXPECT_EQ(valueAt<double>(b, 80 + 32 * k + 8 * w), matrix[k][w]) << k << w;
    EXPECT_EQ(valueAt<double>(b, 272), 0.01);
    EXPECT_EQ(valueAt<double>(b, 296), 0.25);
    EXPECT_EQ(valueAt<double>(b, 304), 0.25);
    EXPECT_EQ(valueAt<std::int32_t>(b, 312), 1); // size lock
    for (int off = 316; off < 336; off += 4)
        EXPECT_EQ(valueAt<std::int32_t>(b, off), 0) << off;
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(valueAt<double>(b, 336 + 16 * c), 0.0);
        EXPECT_EQ(valueAt<double>(b, 344 + 16 * c), 1.0);
    }
    EXPECT_EQ(valueAt<double>(b, 400), 1.0);
    // Output k sits at 408 + 4(k − 1), and only output 3 is on in a new record.
    for (int k = 1; k <= 8; ++k)
        EXPECT_EQ(valueAt<std::int32_t>(b, 408 + 4 * (k - 1)), k == 3 ? 1 : 0) << k;
    EXPECT_EQ(valueAt<double>(b, 440), 1.0);
    EXPECT_EQ(valueAt<std::int32_t>(b, 448), 1);
    // The DMX maps interleaved: in[i], out[i].
    EXPECT_EQ(valueAt<std::uint16_t>(b, 452), 1);
    EXPECT_EQ(valueAt<std::uint16_t>(b, 454), 1);
    // The last pair starts at 452 + 4 × 511 = 2496, and both maps send channel 512 to 512, so the
    // default maps are the identity 1..512.
    EXPECT_EQ(valueAt<std::uint16_t>(b, 452 + 4 * 511), 512);
    EXPECT_EQ(valueAt<std::uint16_t>(b, 454 + 4 * 511), 512);
    EXPECT_EQ(b.mid(2500, 16), QByteArray::fromHex("000102030405060708090a0b0c0d0e0f"));
    EXPECT_EQ(valueAt<std::int32_t>(b, 2516), 0);
    EXPECT_EQ(valueAt<std::int32_t>(b, 2520), 29);
    // A default entry is 13 bytes: four for the empty name and nine colour bytes of 255.
    for (int e = 0; e < 29; ++e)
        EXPECT_EQ(b.mid(2524 + 13 * e, 13), QByteArray::fromHex("fffeff00ffffffffffffffffff")) << e;
}

// The reader starts as scanner 1's record but must equal the scanner 2 original after loading.
// Saving it again must also give back the same bytes.
TEST_F(GlobalSettingFile, SavedSettingsLoadBackUnchanged)
{
    const auto original = unusualRecord();
    const QString path = GlobalSettingPath(2);
    original->SaveFile(path);
    const QByteArray first = fileBytes(path);

    auto back = std::make_unique<GlobalSettingRecord>(1);
    back->LoadFile(path);
    EXPECT_TRUE(*back == *original);
    back->SaveFile(path);
    EXPECT_EQ(fileBytes(path), first);
}

// Every damaged file must throw ArchiveError and leave the record exactly as it was, including the
// non-default name of entry 3. The cuts fall before the DMX maps (451), before the count (2519),
// inside the count (2523), inside the first entry (2530) and one byte short of the end.
TEST_F(GlobalSettingFile, DamagedFilesChangeNothing)
{
    const QString path = GlobalSettingPath(1);
    const QByteArray good = storedArchive([](Archive& ar) { unusualRecord()->Write(ar); });
    QByteArray negativeCount = good;
    const std::int32_t minusOne = -1;
    // Overwrites the 4-byte entry count at 2520 with −1.
    std::memcpy(negativeCount.data() + 2520, &minusOne, 4);
    QByteArray hugeName = good.left(2524);
    hugeName += QByteArray::fromHex("fffeffffffff00000010"); // a length far past the end

    const QByteArray cases[] = {QByteArray(),
                                good.left(1),
                                good.left(451),
                                good.left(2519),
                                good.left(2523),
                                good.left(2530),
                                good.left(good.size() - 1),
                                negativeCount,
                                hugeName};
    for (const QByteArray& bytes : cases) {
        writeBytes(path, bytes);
        GlobalSettingRecord s(1);
        s.trueColors[3].name = QStringLiteral("kept");
        const GlobalSettingRecord before = s;
        EXPECT_THROW(s.LoadFile(path), ArchiveError) << bytes.size();
        EXPECT_TRUE(s == before) << bytes.size();
    }
}

// A count of 31 is followed by two extra entries after the 29 real ones. Loading must still equal
// the source, so the extras are skipped.
TEST_F(GlobalSettingFile, EntryCountOtherThan29)
{
    auto source = unusualRecord();
    QByteArray bytes = storedArchive([&](Archive& ar) { source->Write(ar); });

    // More entries than the table holds: the first 29 are read, the rest is
    // ignored.
    QByteArray longer = bytes;
    std::int32_t count = 31;
    std::memcpy(longer.data() + 2520, &count, 4);
    longer += storedArchive([](Archive& ar) {
        TrueColorEntry extra;
        extra.name = QStringLiteral("extra");
        extra.Write(ar);
        extra.Write(ar);
    });
    writeBytes(GlobalSettingPath(1), longer);
    auto s = std::make_unique<GlobalSettingRecord>(1);
    s->LoadFile(GlobalSettingPath(1));
    EXPECT_TRUE(*s == *source);

    // Fewer: the later entries keep what they had.
    QByteArray shorter = bytes.left(2524) + storedArchive([&](Archive& ar) {
                             source->trueColors[0].Write(ar);
                             source->trueColors[1].Write(ar);
                         });
    count = 2;
    std::memcpy(shorter.data() + 2520, &count, 4);
    writeBytes(GlobalSettingPath(1), shorter);
    auto t = std::make_unique<GlobalSettingRecord>(1);
    t->trueColors[5].name = QStringLiteral("mine");
    t->LoadFile(GlobalSettingPath(1));
    EXPECT_EQ(t->trueColors[0].name, "Orange");
    EXPECT_EQ(t->trueColors[5].name, "mine");
    EXPECT_EQ(t->trueColors[28].name, "");
    EXPECT_EQ(t->dmxOut, source->dmxOut);
}

// One call produces 33 trace lines in order: the scanner mapping, displayglobal, 29
// displaysettruecolor calls, displayupdatetruecolor and displayupdate.
TEST_F(GlobalSettingFile, ToEngineSendsTheWholeSetAndCommits)
{
    GlobalSettingRecord s(3);
    s.outputs[0] = 1;
    s.outputs[7] = -2; // any non-zero value counts
    s.invertX = 5;
    s.colourShift = 65536 + 7;
    s.trueColorEnabled = 2;
    s.trueColors[4].C[2] = 12;
    s.ToEngine(3);
    const auto lines = halvernTraceLines();
    ASSERT_EQ(lines.size(), 33u);
    // Output k sets bit k, so outputs 1, 3 and 8 give 2 + 8 + 256 = 266.
    EXPECT_EQ(lines[0], "displayscannermapping(3, 266)"); // outputs 1, 3 and 8
    // The matrix is sent transposed: six red weights, one per channel, then green, blue and
    // intensity. Flags are sent as 0 or 1, so invertX = 5 arrives as 1 at argument 41. The colour
    // shift arrives as 65536 + 7 minus 65536, that is 7, and the repeat map is sent last as a
    // bracketed list.
    EXPECT_EQ(lines[1], "displayglobal(3, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 0, 0, 0.25, 0.25, "
                        "1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 1, 1, 1, "
                        "0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 1, 0, 1, 1, 1, 7, "
                        "[0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15])");
    EXPECT_EQ(lines[2], "displaysettruecolor(3, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255)");
    // The nine colour numbers follow the index in the order R, G, B, C[0..5], so C[2] = 12 is the
    // sixth.
    EXPECT_EQ(lines[6], "displaysettruecolor(3, 4, 255, 255, 255, 255, 255, 12, 255, 255, 255)");
    EXPECT_EQ(lines[30], "displaysettruecolor(3, 28, 255, 255, 255, 255, 255, 255, 255, 255, 255)");
    // A trueColorEnabled of 2 is sent as 1.
    EXPECT_EQ(lines[31], "displayupdatetruecolor(3, 1)");
    EXPECT_EQ(lines[32], "displayupdate(3)");
}

TEST(TrueColorEntry, ArchiveForms)
{
    TrueColorEntry plain;
    EXPECT_EQ(storedArchive([&](Archive& ar) { plain.Write(ar); }),
              QByteArray::fromHex("fffeff00ffffffffffffffffff"));

    TrueColorEntry e;
    e.name = QString(300, QLatin1Char('x'));
    e.R = 1;
    e.C[5] = 6;
    const QByteArray bytes = storedArchive([&](Archive& ar) { e.Write(ar); });
    // A 300-character name takes a 6-byte prefix and 600 bytes of UTF-16, followed by the nine
    // colour bytes.
    EXPECT_EQ(bytes.left(6), QByteArray::fromHex("fffeffff2c01"));
    EXPECT_EQ(bytes.size(), 6 + 600 + 9);
    TrueColorEntry back;
    loadedArchive(bytes, [&](Archive& ar) { back.Read(ar); });
    EXPECT_EQ(back, e);

    // The 8-bit form of the name is read too (Windows-1252).
    TrueColorEntry narrow;
    // A one-byte length is followed by the bytes of the name in Windows-1252. The colour bytes
    // follow in the order R, G, B, C[0..5], which B = 3 and C[5] = 9 confirm.
    loadedArchive(QByteArray::fromHex("054f72616ee9") + QByteArray::fromHex("010203040506070809"),
                  [&](Archive& ar) { narrow.Read(ar); });
    EXPECT_EQ(narrow.name, QString::fromUtf8("Oran\u00e9"));
    EXPECT_EQ(narrow.B, 3);
    EXPECT_EQ(narrow.C[5], 9);
}

TEST(TrueColorEntry, ListLineShowsIndexNameAndColour)
{
    TrueColorEntry e;
    // The index is padded to two digits, and " - name" is added only when the name is not empty.
    EXPECT_EQ(e.ListText(12), "12");
    EXPECT_EQ(e.ListText(0), "00");
    e.name = QStringLiteral("Orange");
    EXPECT_EQ(e.ListText(7), "07 - Orange");

    e.R = 10;
    e.G = 200;
    e.B = 30;
    QImage image(120, 20, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter p(&image);
        e.Draw(p, QRect(0, 0, 120, 20), 7);
    }
    // Draw fills a swatch with the entry's R, G and B near the right end of the 120-pixel rect.
    EXPECT_EQ(image.pixelColor(110, 10), QColor(10, 200, 30));
}

namespace {

// Sends only a mouse move with the left button held and the given modifiers, with no press before
// it.
void dragTo(QWidget* w, QPoint pos, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QMouseEvent e(QEvent::MouseMove, QPointF(pos), w->mapToGlobal(QPointF(pos)), Qt::NoButton,
                  Qt::LeftButton, mods);
    QApplication::sendEvent(w, &e);
}

struct Zone {
    double x1 = 0, y1 = 0, x2 = 1, y2 = 1;
};

// The window is 160 pixels square, and its corners point straight at z's fields, so assigning z
// changes what the window shows and uses. z is declared first so it outlives wnd.
class ZoneWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        wnd.resize(160, 160);
        wnd.SetCorners(&z.x1, &z.y1, &z.x2, &z.y2);
    }
    Zone z;
    CClippingWnd wnd;
};

} // namespace

// The field is 160 pixels on a 16-step grid, so each step is 10 pixels, or 0.0625. For example, 25
// falls to 20, giving 0.125. Points outside the window are held to 0..1.
TEST_F(ZoneWindow, PositionsSnapDownToTheGridAndStayInTheField)
{
    struct Case {
        int x, y;
        double zx, zy;
    } cases[] = {
        {0, 0, 0, 0},     {9, 9, 0, 0},     {10, 25, 0.0625, 0.125}, {159, 159, 0.9375, 0.9375},
        {160, 160, 1, 1}, {500, -20, 1, 0}, {-9, 80, 0, 0.5},
    };
    for (const Case& c : cases) {
        double zx = -1, zy = -1;
        wnd.PointToZone(c.x, c.y, zx, zy);
        EXPECT_EQ(zx, c.zx) << c.x;
        EXPECT_EQ(zy, c.zy) << c.y;
    }
    // The straight-line distance: √(3² + 4²) = 5.
    EXPECT_EQ(CClippingWnd::Distance(3, 4), 5);
}

TEST_F(ZoneWindow, DragMovesTheNearerCorner)
{
    // Equally far from both corners: corner 2 moves.
    wnd.MoveNearestCorner(85, 85);
    EXPECT_EQ(z.x1, 0);
    EXPECT_EQ(z.x2, 0.5);
    EXPECT_EQ(z.y2, 0.5);
    // Corner 1 is nearer; dragged right of corner 2 it continues as corner 2.
    z = {0.25, 0.25, 0.5, 0.75};
    // The point snaps to (0.5625, 0.25), nearer corner 1 at (0.25, 0.25). A new x1 of 0.5625 would
    // pass x2 = 0.5, so x1 takes the old x2 and the new x goes to x2.
    wnd.MoveNearestCorner(96, 40);
    EXPECT_EQ(z.x1, 0.5);
    EXPECT_EQ(z.y1, 0.25);
    EXPECT_EQ(z.x2, 0.5625);
    EXPECT_EQ(z.y2, 0.75);

    // Only a plain left-button drag moves a corner.
    const Zone before = z;
    dragTo(&wnd, QPoint(159, 159), Qt::ShiftModifier);
    dragTo(&wnd, QPoint(159, 159), Qt::ControlModifier);
    EXPECT_EQ(z.x2, before.x2);
    // A plain drag far outside the window moves corner 2 to the edge of the field, (1, 1).
    dragTo(&wnd, QPoint(400, 400));
    EXPECT_EQ(z.x2, 1);
    EXPECT_EQ(z.y2, 1);

    // Values from a damaged file are held to the field before they are drawn.
    z = {std::nan(""), -3, 1e300, 2};
    // NaN, negative and huge values are held to 0..1 when the rect is worked out, so the rect is
    // the whole window. After a move, all four stored values lie in 0..1.
    EXPECT_EQ(wnd.GetZoneRect(), QRect(0, 0, 160, 160));
    wnd.MoveNearestCorner(0, 0);
    for (double v : {z.x1, z.y1, z.x2, z.y2})
        EXPECT_TRUE(v >= 0 && v <= 1);
}

TEST_F(ZoneWindow, PaintsTheWholeFieldGreyAndAZoneDarkBlue)
{
    // With the default whole-field zone, this point reads grey.
    EXPECT_EQ(wnd.grab().toImage().pixelColor(45, 115), QColor(127, 127, 127));
    z = {0.25, 0.25, 0.75, 0.75};
    const QImage image = wnd.grab().toImage();
    EXPECT_EQ(image.pixelColor(45, 115), QColor(0, 0, 63));
    EXPECT_EQ(image.pixelColor(15, 135), QColor(255, 127, 0));
    // The zone 0.25..0.75 maps to the 80-pixel square at (40, 40). Inside it reads dark blue, and
    // (15, 135) outside it reads orange.
    EXPECT_EQ(wnd.GetZoneRect(), QRect(40, 40, 80, 80));
}
