/*
 * Tests the archive string helpers and the animation file format, and then the save and load
 * dialogs. Byte arrays are built with storedArchive and read back through loadedArchive. The
 * format tests check exact offsets and lengths of what gets written. Reading tests check that bad
 * input throws ArchiveError and leaves the target animation unchanged. The dialog fixture replaces
 * the file and message dialogs with responders, so the tests run with no user input.
 */
#include "ArchiveBytes.h"
#include "TestSupport.h"

#include "model/Animation.h"
#include "model/ArchiveString.h"
#include "model/Globals.h"

#include "platform/Archive.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"

#include <QFile>

namespace {

// Wraps the bytes in a loading archive and returns the one string read from its start; any
// ArchiveError the read raises reaches the caller.
QString readString(const QByteArray& bytes)
{
    QString s;
    loadedArchive(bytes, [&](Archive& ar) { s = ReadArchiveString(ar); });
    return s;
}

// Point k gets x = k*1000, so point 3 has x 3000, and attr[0] = k. The other fields are constant,
// so any point can be found by its offset in the written bytes.
CPicture frame(int points, const QString& name = {})
{
    CPicture p;
    p.m_nCount = points;
    p.m_strName = name;
    for (int k = 0; k < points; ++k) {
        PicPoint q;
        q.x = quint16(k * 1000);
        q.y = 7;
        q.z = 0xFFFF;
        q.attr[0] = quint8(k);
        q.attr[4] = 0xAB;
        q.reserved = 0x55; // never written
        p.m_points.push_back(q);
    }
    return p;
}

// The middle picture has no points, so writing and reading must handle a zero point count between
// two filled pictures.
CAnimation threeFrames()
{
    CAnimation a;
    a.m_pictures = {frame(10, "one"), frame(0), frame(5)};
    a.m_nCount = 3;
    return a;
}

} // namespace

TEST(ArchiveString, WritesTheMarkedSixteenBitForm)
{
    EXPECT_EQ(storedArchive([](Archive& ar) { WriteArchiveString(ar, QString()); }).toHex(' '),
              "ff 55 4e 49 ff fe ff 00");
    const QByteArray long300 =
        storedArchive([](Archive& ar) { WriteArchiveString(ar, QString(300, QChar(0x20AC))); });
    // Each of the 300 characters takes two bytes, giving 600, after a 10-byte header that ends
    // with the length 300 in two little-endian bytes.
    ASSERT_EQ(long300.size(), 10 + 600);
    EXPECT_EQ(long300.left(10).toHex(' '), "ff 55 4e 49 ff fe ff ff 2c 01");
    EXPECT_EQ(long300.mid(10, 2).toHex(' '), "ac 20");
    const QString huge(70000, QChar('x'));
    const QByteArray big = storedArchive([&](Archive& ar) { WriteArchiveString(ar, huge); });
    // A length past the 16-bit range, 70000 here, needs the longer 14-byte header, and it must
    // still read back in full.
    EXPECT_EQ(big.left(14).toHex(' '), "ff 55 4e 49 ff fe ff ff ff ff 70 11 01 00");
    EXPECT_EQ(readString(big), huge);
}

TEST(ArchiveString, ReadsEveryOlderForm)
{
    QByteArray ff300 = QByteArray::fromHex("ff 2c 01") + QByteArray(300, 'q');
    struct Case {
        QByteArray bytes;
        QString want;
    } cases[] = {
        {QByteArray::fromHex("03 41 42 43"), "ABC"},
        {QByteArray::fromHex("00"), ""},
        {ff300, QString(300, 'q')},
        {QByteArray::fromHex("ff 00 00 41"), ""}, // a length of 0 after the marker byte
        {QByteArray::fromHex("02 80 e9"), QString::fromUtf8("\u20AC\u00E9")}, // Windows-1252
        {QByteArray::fromHex("ff 55 4e 49 03 61 62 63"), "abc"}, // the framework's 8-bit form
        {QByteArray::fromHex("ff 55 4e 49 ff fe ff 02 61 00 62 00"), "ab"},
    };
    // Every form, old or new, has to come back as the same QString through the one reader.
    for (const Case& c : cases)
        EXPECT_EQ(readString(c.bytes), c.want) << c.bytes.toHex(' ').toStdString();
}

TEST(ArchiveString, LengthsBeyondTheDataAreErrors)
{
    // Each input declares more characters than follow it, or is empty, so the reader must throw
    // rather than read past the end.
    for (const char* hex : {"05 41 42", "ff 10 27 41", "ff 55 4e 49 ff fe ff ff ff ff ff ff ff 7f",
                            "ff 55 4e 49 ff fe ff ff ff ff ff ff ff ff ff ff ff ff ff ff 3f", ""})
        EXPECT_THROW(readString(QByteArray::fromHex(hex)), ArchiveError) << hex;
}

TEST(Animation, WritesTheDocumentedLayout)
{
    const CAnimation a = threeFrames();
    const QByteArray bytes = storedArchive([&](Archive& ar) { a.Write(ar); });
    // 4 + 4 + 8 + 8 + 4 + (4 + 8 + 120) + (4 + 8) + (4 + 8 + 60) plus the
    // three characters of the first frame's name.
    ASSERT_EQ(bytes.size(), 244 + 6);
    EXPECT_EQ(bytes.left(8).toHex(' '), "f3 90 32 01 03 00 00 00");
    EXPECT_EQ(bytes.mid(24, 4).toHex(' '), "00 00 00 00");
    // The second point of the first frame: x 1000, y 7, z 65535, attributes,
    // and a zero reserved byte.
    EXPECT_EQ(bytes.mid(28 + 4 + 14 + 12, 12).toHex(' '), "e8 03 07 00 ff ff 01 00 00 00 ab 00");

    CAnimation empty;
    empty.m_nCount = 4; // no array: written as 0 pictures
    EXPECT_EQ(storedArchive([&](Archive& ar) { empty.Write(ar); }).mid(4, 4).toHex(' '),
              "00 00 00 00");
}

TEST(Animation, ReadsBackAndKeepsItsOwnVersion)
{
    CAnimation a = threeFrames();
    a.m_strFirstName = "first";
    a.m_strSecondName = QString::fromUtf8("zw\u00F6lf");
    QByteArray bytes = storedArchive([&](Archive& ar) { a.Write(ar); });
    // Overwriting the version field with 1 must not change the reading. The result then shows that
    // the read sets m_nVersion to kVersion whatever the file holds.
    bytes[0] = 1, bytes[1] = bytes[2] = bytes[3] = 0; // version 1 reads all the same
    CAnimation b;
    loadedArchive(bytes, [&](Archive& ar) { b.Read(ar); });
    EXPECT_EQ(b.m_nVersion, CAnimation::kVersion);
    ASSERT_EQ(b.m_nCount, 3);
    EXPECT_EQ(b.m_strSecondName, a.m_strSecondName);
    EXPECT_EQ(b.m_pictures[0].m_strName, "one");
    EXPECT_EQ(b.m_pictures[1].m_nCount, 0);
    EXPECT_TRUE(b.m_pictures[1].m_points.empty());
    ASSERT_EQ(b.m_pictures[2].m_points.size(), 5u);
    EXPECT_EQ(b.m_pictures[2].m_points[3].x, 3000);
    EXPECT_EQ(b.m_pictures[2].m_points[3].reserved, 0);
}

TEST(Animation, CorruptFilesLeaveTheAnimationAsItWas)
{
    const CAnimation a = threeFrames();
    const QByteArray good = storedArchive([&](Archive& ar) { a.Write(ar); });
    // The picture count at offset 4 and the first picture's point count at offset 28 are set near
    // the 32-bit maximum, so each promises far more data than the file has.
    QByteArray hugeCount = good;
    hugeCount[4] = hugeCount[5] = hugeCount[6] = char(0xFF), hugeCount[7] = 0x7F;
    QByteArray hugePoints = good;
    hugePoints[28] = hugePoints[29] = hugePoints[30] = char(0xFF), hugePoints[31] = 0x7F;
    for (const QByteArray& bad :
         {good.left(good.size() - 1), good.left(3), hugeCount, hugePoints}) {
        // b starts filled and named, so every failed read can be checked for leaving all of it
        // unchanged.
        CAnimation b = threeFrames();
        b.m_strFirstName = "keep";
        EXPECT_THROW(loadedArchive(bad, [&](Archive& ar) { b.Read(ar); }), ArchiveError);
        EXPECT_EQ(b.m_strFirstName, "keep");
        EXPECT_EQ(b.m_nCount, 3);
        EXPECT_EQ(b.m_pictures[0].m_points.size(), 10u);
    }
    // Negative counts read nothing.
    QByteArray negative = good.left(28);
    // A count of -1 is not an error. Unlike the corrupt cases, it clears the pictures and sets the
    // count to 0.
    negative[4] = negative[5] = negative[6] = negative[7] = char(0xFF);
    CAnimation c = threeFrames();
    loadedArchive(negative, [&](Archive& ar) { c.Read(ar); });
    EXPECT_EQ(c.m_nCount, 0);
    EXPECT_TRUE(c.m_pictures.empty());
}

TEST(Animation, CountsBeyondTheEnginesFramesAreRefused)
{
    // Complete files at and just past the limits: a picture of 65535 points
    // and 65536 pictures fit the engine's frames; one more of either does not.
    auto onePicture = [](int points) {
        CAnimation a;
        a.m_pictures = {frame(points)};
        a.m_nCount = 1;
        return storedArchive([&](Archive& ar) { a.Write(ar); });
    };
    auto emptyPictures = [](int pictures) {
        CAnimation a;
        a.m_pictures.resize(std::size_t(pictures));
        a.m_nCount = pictures;
        return storedArchive([&](Archive& ar) { a.Write(ar); });
    };
    struct Case {
        QByteArray bytes;
        bool fits;
    } cases[] = {{onePicture(65535), true},
                 {onePicture(65536), false},
                 {emptyPictures(65536), true},
                 {emptyPictures(65537), false}};
    // A read that fits must replace the three starting pictures. A read that does not fit must
    // throw BadFormat, not a truncation error, and keep them.
    for (const Case& c : cases) {
        CAnimation b = threeFrames();
        if (c.fits) {
            loadedArchive(c.bytes, [&](Archive& ar) { b.Read(ar); });
            EXPECT_NE(b.m_nCount, 3);
            continue;
        }
        try {
            loadedArchive(c.bytes, [&](Archive& ar) { b.Read(ar); });
            ADD_FAILURE() << "read " << b.m_nCount << " pictures";
        } catch (const ArchiveError& e) {
            EXPECT_EQ(e.cause(), ArchiveError::BadFormat);
        }
        EXPECT_EQ(b.m_nCount, 3);
        EXPECT_EQ(b.m_pictures[0].m_points.size(), 10u);
    }
}

// Points the data path at the test folder and records each message box's text, answering Ok, so a
// test can check which errors were shown.
class AnimationDialogs : public DataFolderTest {
protected:
    void SetUp() override
    {
        g_strDataPath = data.path();
        MessageBox::setResponder([this](const MessageRequest& r) {
            messages << r.text;
            return MessageAnswer::Ok;
        });
    }
    void TearDown() override
    {
        // Both responders are cleared so that later tests get neither this fixture's answers nor
        // its captured lists.
        FileDialog::setResponder({});
        MessageBox::setResponder({});
    }
    void answer(const QString& path)
    {
        // Each request is recorded before it is answered. An empty path returns no file, which
        // acts as a cancelled dialog.
        FileDialog::setResponder([this, path](const FileDialogRequest& r) {
            requests.push_back(r);
            return path.isEmpty() ? QStringList() : QStringList{path};
        });
    }
    std::vector<FileDialogRequest> requests;
    QStringList messages;
};

TEST_F(AnimationDialogs, SaveAndLoadThroughTheDialogs)
{
    const CAnimation a = threeFrames();
    answer(data.file("show")); // the default extension is added
    EXPECT_TRUE(a.SaveDialog());
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].mode, FileDialogRequest::Save);
    // The save dialog opens in the Ani folder under the data path, and the chosen name without an
    // extension is saved as show.ANI.
    EXPECT_EQ(requests[0].folder, data.path() + "Ani");
    EXPECT_TRUE(requests[0].overwritePrompt);
    EXPECT_EQ(FileDialog::toQtFilter(requests[0].filter), "Laseranimation (*.ANI *.ani)");
    EXPECT_TRUE(QFile::exists(data.file("show.ANI")));

    CAnimation b;
    answer(data.file("show.ANI"));
    EXPECT_TRUE(b.LoadDialog());
    EXPECT_EQ(b.m_nCount, 3);
    EXPECT_EQ(requests[1].mode, FileDialogRequest::Open);
    // A successful load stores the folder of the loaded file under ANI/Path.
    EXPECT_EQ(Profile::getString("ANI", "Path", ""), data.path());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(AnimationDialogs, CancelAndBadFilesChangeNothing)
{
    CAnimation b = threeFrames();
    answer({});
    EXPECT_FALSE(b.LoadDialog());
    EXPECT_EQ(b.m_nCount, 3);

    QFile bad(data.file("bad.ani"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // These eight bytes hold only a header with a count of 9 and no pictures, so the load fails;
    // it then shows one message that names the file.
    bad.write("\xf3\x90\x32\x01\x09\x00\x00\x00", 8);
    bad.close();
    answer(data.file("bad.ani"));
    EXPECT_FALSE(b.LoadDialog());
    EXPECT_EQ(b.m_nCount, 3);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("bad.ani"));
}
