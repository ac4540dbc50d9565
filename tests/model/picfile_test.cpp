#include "ModelTestUtil.h"
#include "TestSupport.h"

#include "engine/PicCodec.h"
#include "platform/Archive.h"

#include <QFile>
#include <QImage>
#include <QImageWriter>

#include <cmath>

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray header(int version, int format, int count, quint32 extra = 0)
{
    QByteArray h;
    for (int w : {version, format, 0, count, 1})
        h += char(w >> 8), h += char(w);
    for (int s : {24, 16, 8, 0})
        h += char(extra >> s);
    return h;
}

// An 8-byte record of the older layouts.
QByteArray oldRecord(int repeats, int part, int color, bool blank, bool flag, int x, int y, int z)
{
    QByteArray r;
    r += char((repeats << 1) | (part << 5));
    r += char(color | (blank ? 0x40 : 0) | (flag ? 0x80 : 0));
    for (int w : {x, y, z})
        r += char(w >> 8), r += char(w);
    return r;
}

class PicFile : public DataFolderTest {};

} // namespace

TEST_F(PicFile, SavesTheNativeLayoutByteForByte)
{
    auto o = newPicture();
    C3DPoint a(0.5, 1.0, 0.0);
    a.Color = 5;
    a.Blank = true;
    a.Flag = true;
    a.Repeats = 3;
    a.Part = 2;
    a.SetRGB(10, 20, 30);
    o->AppendPoint(a);
    C3DPoint b(1.3, -0.2, 0.25);
    b.Flag = false;
    b.Color = 200; // only the low six bits are stored
    o->AppendPoint(b);
    o->AppendPoint(C3DPoint(std::nan(""), 0.75, 0.5));
    o->m_points[2].Color = 71;

    o->SaveFile(data.file("three.pic"));
    const QByteArray bytes = readAll(data.file("three.pic"));
    ASSERT_EQ(bytes.size(), 47);
    EXPECT_EQ(bytes.left(14).toHex(' '), "04 00 00 00 00 00 00 03 00 01 00 00 00 00");
    EXPECT_EQ(bytes.mid(14, 11).toHex(' '), "00 00 ff 7f 00 80 c5 23 0a 14 1e");
    // x = 1.3 is limited to 32767; y = -0.2 to the lowest word; z = 0.25 is
    // trunc(-16384.25) = -16384, the word the engine gets for it too.
    EXPECT_EQ(bytes.mid(25, 11).toHex(' '), "ff 7f 00 80 00 c0 07 00 ff ff ff");
    // A coordinate that is not a number is stored as the centre.
    EXPECT_EQ(bytes.mid(36, 2).toHex(' '), "00 00");
}

TEST_F(PicFile, RoundTripKeepsEveryFieldAndEveryWord)
{
    auto o = newPicture();
    for (int i = 0; i < 500; ++i) {
        C3DPoint p(std::fmod(i * 0.6180339887, 1.0), std::fmod(i * 0.31, 1.0), i / 499.0);
        p.Color = i % 64;
        p.Blank = i % 3 == 0;
        p.Flag = i % 5 != 0;
        p.Repeats = i % 16;
        p.Part = i % 8;
        p.SetRGB(quint8(i), quint8(i * 3), quint8(i * 7));
        o->AppendPoint(p);
    }
    o->SaveFile(data.file("a.pic"));
    auto back = newPicture();
    back->LoadFile(data.file("a.pic"));
    ASSERT_EQ(back->GetPointCount(), 500);
    for (int i = 1; i <= 500; ++i) {
        const C3DPoint &p = o->m_points[i], &q = back->m_points[i];
        EXPECT_TRUE(q.Active);
        EXPECT_EQ(q.Color, p.Color);
        EXPECT_EQ(q.Blank, p.Blank);
        EXPECT_EQ(q.Flag, p.Flag);
        EXPECT_EQ(q.Repeats, p.Repeats);
        EXPECT_EQ(q.Part, p.Part);
        EXPECT_EQ(q.R, p.R);
        EXPECT_NEAR(q.X, p.X, 1.0 / 65535);
    }
    back->SaveFile(data.file("b.pic"));
    EXPECT_EQ(readAll(data.file("a.pic")), readAll(data.file("b.pic")));
}

TEST_F(PicFile, EveryWordSurvivesLoadAndSave)
{
    // All 65536 words on x; the file keeps them through a load-save cycle.
    QByteArray bytes = header(1024, 0, 10000);
    for (int i = 0; i < 10000; ++i) {
        const int w = i < 5000 ? -32768 + i : 32767 - (i - 5000);
        bytes += char(w), bytes += char(w >> 8);
        bytes += QByteArray(4, '\0');
        bytes += QByteArray::fromHex("c0 f0 01 02 03"); // part nibble 15
    }
    writeAll(data.file("words.pic"), bytes);
    auto o = newPicture();
    o->LoadFile(data.file("words.pic"));
    EXPECT_EQ(o->GetX(1), 0.0);
    EXPECT_EQ(o->GetX(5001), 1.0);
    EXPECT_EQ(o->GetPart(1), 7);
    o->SaveFile(data.file("again.pic"));
    QByteArray again = readAll(data.file("again.pic"));
    // Only the part nibble differs: 15 was read as 7.
    for (int i = 0; i < 10000; ++i)
        bytes[14 + 11 * i + 7] = char(0x70);
    EXPECT_EQ(again, bytes);
}

TEST_F(PicFile, ReadsTheOlderLayouts)
{
    // Layout B: the colour, blank, flag and repeats of record i go to point i + 1.
    QByteArray b = header(1000, 0, 3, 4) + QByteArray(4, 'x');
    b += oldRecord(3, 5, 10, false, true, 0, 0, 0);
    b += oldRecord(4, 6, 20, true, false, 32767, 32767, -32767);
    b += oldRecord(5, 7, 30, false, true, 0, 0, 0);
    writeAll(data.file("b.pic"), b);
    auto o = newPicture();
    o->LoadFile(data.file("b.pic"));
    ASSERT_EQ(o->GetPointCount(), 3);
    EXPECT_EQ(o->GetColor(1), 10);
    EXPECT_EQ(o->GetRepeats(1), 3);
    EXPECT_EQ(o->GetColor(2), 10);
    EXPECT_EQ(o->GetRepeats(2), 3);
    EXPECT_EQ(o->GetColor(3), 20);
    EXPECT_TRUE(o->IsBlank(3));
    EXPECT_FALSE(o->GetFlag(3));
    EXPECT_EQ(o->GetRGB(3), 0xFFFFFF);
    EXPECT_EQ(o->GetPart(2), 0);
    EXPECT_FALSE(o->IsActive(2));
    EXPECT_DOUBLE_EQ(o->GetY(2), 0.0); // y points up in these files
    EXPECT_DOUBLE_EQ(o->GetX(2), 1.0);
    EXPECT_DOUBLE_EQ(o->GetZ(2), 1.0 / 65535);

    // Layout D: point 1 starts blanked with colour 0; repeats, part and the
    // selection come from each point's own record.
    QByteArray d = header(1023, 3, 2);
    d += oldRecord(2, 3, 40, false, false, 0, 0, 0);
    d += oldRecord(9, 4, 50, false, false, 0, 0, 0);
    writeAll(data.file("d.pic"), d);
    o->LoadFile(data.file("d.pic"));
    EXPECT_EQ(o->GetColor(1), 0);
    EXPECT_TRUE(o->IsBlank(1));
    EXPECT_TRUE(o->GetFlag(1));
    EXPECT_EQ(o->GetRepeats(1), 2);
    EXPECT_EQ(o->GetPart(1), 3);
    EXPECT_EQ(o->GetColor(2), 40);
    EXPECT_EQ(o->GetRepeats(2), 9);
    EXPECT_TRUE(o->IsActive(1) && o->IsActive(2));

    // Layout A: an HSV table colours the point after each entry; a hue byte of
    // 240 is 360 degrees, taken as 0: red.
    QByteArray a = header(900, 8, 3) + QByteArray(8, '\0');
    a += QByteArray::fromHex("00 f0 ff ff"); // entry 1 -> point 2
    a += QByteArray::fromHex("00 50 ff 80"); // hue 120: green at half value -> point 3
    a += QByteArray::fromHex("00 00 00 00");
    a += oldRecord(6, 0, 1, false, true, 0, 0, 0);
    a += oldRecord(0, 0, 2, false, true, 0, 0, 0);
    a += oldRecord(0, 0, 3, false, true, 0, 0, 0);
    writeAll(data.file("a.pic"), a);
    o->LoadFile(data.file("a.pic"));
    EXPECT_EQ(o->GetRGB(1), 0xFFFFFF);
    EXPECT_EQ(o->GetRGB(2), 255);
    EXPECT_EQ(o->GetR(3), 0);
    EXPECT_EQ(o->GetG(3), 128);
    EXPECT_EQ(o->GetRepeats(1), 6);
    EXPECT_EQ(o->GetColor(3), 2);
}

TEST(PicCodec, HsvToRgb)
{
    struct Case {
        double h, s, v, r, g, b;
    } cases[] = {{0, 1, 1, 1, 0, 0},
                 {120, 1, 1, 0, 1, 0},
                 {240, 1, 1, 0, 0, 1},
                 {360, 1, 1, 1, 0, 0},
                 {300, 1, 1, 1, 0, 1},
                 {77, 0, 0.4, 0.4, 0.4, 0.4},
                 // A quarter into every sector (s 0.5, v 0.8): the rising and
                 // falling channels (0.5 and 0.7) tell the sectors apart.
                 {15, 0.5, 0.8, 0.8, 0.5, 0.4},
                 {75, 0.5, 0.8, 0.7, 0.8, 0.4},
                 {135, 0.5, 0.8, 0.4, 0.8, 0.5},
                 {195, 0.5, 0.8, 0.4, 0.7, 0.8},
                 {255, 0.5, 0.8, 0.5, 0.4, 0.8},
                 {315, 0.5, 0.8, 0.8, 0.4, 0.7}};
    for (const Case& c : cases) {
        double r, g, b;
        piccodec::HsvToRgb(c.h, c.s, c.v, r, g, b);
        EXPECT_NEAR(r, c.r, 1e-12) << c.h;
        EXPECT_NEAR(g, c.g, 1e-12) << c.h;
        EXPECT_NEAR(b, c.b, 1e-12) << c.h;
    }
}

TEST_F(PicFile, BadFilesLeaveThePictureAsItWas)
{
    QByteArray full = header(1024, 0, 2) + QByteArray(22, '\0');
    struct Case {
        const char* name;
        QByteArray bytes;
        ArchiveError::Cause cause;
    } cases[] = {
        {"empty", QByteArray(), ArchiveError::EndOfFile},
        {"short header", full.left(9), ArchiveError::EndOfFile},
        {"short records", full.left(30), ArchiveError::EndOfFile},
        {"newer version", header(1025, 0, 2) + QByteArray(22, '\0'), ArchiveError::BadFormat},
        {"count beyond the data", header(1024, 0, 30000) + QByteArray(22, '\0'),
         ArchiveError::EndOfFile},
        {"huge extra block", header(5, 0, 1, 0xFFFFFFF0u) + QByteArray(8, '\0'),
         ArchiveError::EndOfFile},
        {"short colour table", header(5, 8, 3) + QByteArray(12, '\0'), ArchiveError::EndOfFile},
    };
    auto o = blankedAt(7, {2});
    const C3DObject before = *o;
    for (const Case& c : cases) {
        writeAll(data.file("bad.pic"), c.bytes);
        try {
            o->LoadFile(data.file("bad.pic"));
            ADD_FAILURE() << c.name << ": no error";
        } catch (const ArchiveError& e) {
            EXPECT_EQ(e.cause(), c.cause) << c.name;
            EXPECT_FALSE(e.message().isEmpty());
        }
        EXPECT_EQ(o->GetPointCount(), 7) << c.name;
        EXPECT_EQ(0, memcmp(before.m_points, o->m_points, sizeof before.m_points)) << c.name;
    }
    EXPECT_THROW(o->LoadFile(data.file("missing.pic")), ArchiveError);
}

TEST_F(PicFile, TextAndImageFilesAreNotPictures)
{
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    for (const char* format : {"PNG", "JPG", "BMP", "GIF"})
        if (QImageWriter::supportedImageFormats().contains(QByteArray(format).toLower()))
            image.save(data.file(QStringLiteral("image.") + format), format);
    writeAll(data.file("notes.txt"), "Show list for Friday\nOpening: logo, tunnel\n");
    const QStringList files = {"notes.txt", "image.PNG", "image.JPG", "image.BMP", "image.GIF"};
    auto o = blankedAt(3, {});
    for (const QString& name : files) {
        if (!QFile::exists(data.file(name)))
            continue;
        try {
            o->LoadFile(data.file(name));
            ADD_FAILURE() << name.toStdString() << ": read as a picture";
        } catch (const ArchiveError& e) {
            EXPECT_THAT(e.message().toStdString(), ::testing::HasSubstr("not a picture file"))
                << name.toStdString();
        }
        EXPECT_EQ(o->GetPointCount(), 3);
    }
    // A header of our own with a later version is what a newer version wrote.
    writeAll(data.file("newer.pic"), header(1025, 0, 2) + QByteArray(22, '\0'));
    try {
        o->LoadFile(data.file("newer.pic"));
        ADD_FAILURE() << "newer.pic: read as a picture";
    } catch (const ArchiveError& e) {
        EXPECT_THAT(e.message().toStdString(), ::testing::HasSubstr("newer version"));
    }
}

// A count the file cannot hold (negative as read, as 60000 is, or more than
// the records that follow) is refused and the picture stays as it was; more
// than 10000 records that are all there read 10000.
TEST_F(PicFile, ImpossibleCountsAreRefusedAndLargeOnesLimited)
{
    struct Case {
        const char* name;
        int version, count, records, recordSize;
        const char* says;
    };
    const Case refused[] = {
        {"neg.pic", 1024, -5, 1, 11, "impossible number of points"},
        {"60000.pic", 1024, 60000 - 65536, 200, 11, "impossible number of points"},
        {"old60000.pic", 1000, 60000 - 65536, 200, 8, "impossible number of points"},
        {"short.pic", 1024, 10002, 10001, 11, "read past the end"},
        {"oldshort.pic", 1000, 10005, 10000, 8, "read past the end"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        writeAll(data.file(c.name),
                 header(c.version, 1, c.count) + QByteArray(c.recordSize * c.records, '\0'));
        auto o = blankedAt(3, {});
        try {
            o->LoadFile(data.file(c.name));
            ADD_FAILURE() << "read as a picture";
        } catch (const ArchiveError& e) {
            EXPECT_THAT(e.message().toStdString(), ::testing::HasSubstr(c.says));
        }
        EXPECT_EQ(o->GetPointCount(), 3);
    }

    auto o = blankedAt(3, {});
    writeAll(data.file("many.pic"), header(1024, 0, 10001) + QByteArray(11 * 10001, '\0'));
    o->LoadFile(data.file("many.pic"));
    EXPECT_EQ(o->GetPointCount(), 10000);
}
