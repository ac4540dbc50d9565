// The preview's cameras in the profile and its OpenGL settings record with the
// OGL file, byte for byte.

#include "ArchiveBytes.h"
#include "TestSupport.h"

#include "laser/OpenGLSetting.h"
#include "laser/PreviewCamera.h"
#include "platform/Archive.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// ---- Cameras --------------------------------------------------------------

TEST(PreviewCameraTest, DefaultsAndSectionNames)
{
    // Every field is first set to 7, so each expectation below proves that SetDefaults writes that
    // field itself rather than relying on the constructor; Z is among the fields it resets.
    PreviewCamera c;
    c.X = c.Y = c.ToX = c.ToY = c.AngX = c.AngY = c.Z = 7;
    c.SetDefaults();
    EXPECT_EQ(c.X, 0.5);
    EXPECT_EQ(c.Y, 0.5);
    EXPECT_EQ(c.ToX, 0.5);
    EXPECT_EQ(c.ToY, 0.5);
    EXPECT_EQ(c.AngX, 180.0);
    EXPECT_EQ(c.AngY, 0.0);
    EXPECT_EQ(c.Z, 0.0);
    EXPECT_EQ(PreviewSectionName(0), "Preview0");
    EXPECT_EQ(PreviewSectionName(15), "Preview15");
}

TEST(PreviewCameraTest, SavesSixValuesWithTenDigitsAndReadsThemBack)
{
    PreviewCamera c;
    c.X = 0.123456789012;
    c.Y = -2.5;
    c.ToX = 1e-7;
    c.ToY = 98765.4321098;
    c.AngX = 190;
    c.AngY = -45.25;
    c.Z = 0.3;
    // Save writes into section "Preview3" with ten significant digits: 0.123456789012 becomes
    // "0.123456789" and 98765.4321098 becomes "98765.43211". Z gets no key, so its lookup falls
    // back to "none".
    c.Save(3);
    EXPECT_EQ(Profile::getString("Preview3", "X", ""), "0.123456789");
    EXPECT_EQ(Profile::getString("Preview3", "Y", ""), "-2.5");
    EXPECT_EQ(Profile::getString("Preview3", "ToX", ""), "1e-07");
    EXPECT_EQ(Profile::getString("Preview3", "ToY", ""), "98765.43211");
    EXPECT_EQ(Profile::getString("Preview3", "AngX", ""), "190");
    EXPECT_EQ(Profile::getString("Preview3", "AngY", ""), "-45.25");
    EXPECT_EQ(Profile::getString("Preview3", "Z", "none"), "none");

    PreviewCamera back;
    // Z is preset to -0.4 so the last check can show that Load leaves it untouched.
    back.Z = -0.4;
    back.Load(3);
    // The loaded values equal the rounded texts exactly, since the profile keeps only the
    // ten-digit strings.
    EXPECT_EQ(back.X, 0.123456789);
    EXPECT_EQ(back.Y, -2.5);
    EXPECT_EQ(back.ToX, 1e-7);
    EXPECT_EQ(back.ToY, 98765.43211);
    EXPECT_EQ(back.AngX, 190);
    EXPECT_EQ(back.AngY, -45.25);
    EXPECT_EQ(back.Z, -0.4); // not stored, not loaded
}

TEST(PreviewCameraTest, MissingSectionLoadsTheDefaults)
{
    PreviewCamera c;
    c.X = c.Y = c.ToX = c.ToY = c.AngX = c.AngY = 3;
    // Section 9 holds no keys here, so each field falls back to its SetDefaults value and the
    // preset 3s are all overwritten.
    c.Load(9);
    EXPECT_EQ(c.X, 0.5);
    EXPECT_EQ(c.ToY, 0.5);
    EXPECT_EQ(c.AngX, 180.0);
    EXPECT_EQ(c.AngY, 0.0);
}

// Hand-edited texts: the number at their start, as a C runtime would read it,
// and values no window could give are held within bounds so that they cannot
// overflow the overlay's position text.
TEST(PreviewCameraTest, HandEditedTextsReadTheirLeadingNumber)
{
    // Parsing stops at the first character that cannot extend the number. "0,75" therefore gives 0
    // and "2e" gives 2. Magnitudes above 1e6, such as 1e7, 1e400 and -1e300, are clamped to plus
    // or minus 1e6. "nan" loads as 0, not NaN.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"letters", 0.0},   {" 0.25abc", 0.25}, {"\t-3", -3.0}, {"+.5", 0.5},
        {"7.", 7.0},        {"1e3x", 1000.0},   {"2e", 2.0},    {"-", 0.0},
        {".", 0.0},         {"", 0.0},          {"0,75", 0.0},  {"1e400", 1.0e6},
        {"-1e300", -1.0e6}, {"1e7", 1.0e6},     {"nan", 0.0},   {"4.5e-1 ", 0.45},
    };
    for (const auto& c : cases) {
        Profile::writeString("Preview1", "X", c.text);
        PreviewCamera camera;
        camera.Load(1);
        // Streaming the text names the failing input in the message.
        EXPECT_EQ(camera.X, c.value) << '"' << c.text << '"';
    }
    // Angles are bounded too.
    Profile::writeString("Preview1", "AngY", "9e99");
    PreviewCamera camera;
    camera.Load(1);
    EXPECT_EQ(camera.AngY, 36000.0);
}

// ---- OpenGL settings ------------------------------------------------------

std::vector<unsigned char> bytesOf(const QByteArray& a)
{
    // Copying into a vector makes a mismatch print as two byte lists that can be compared element
    // by element.
    return {a.begin(), a.end()};
}

QByteArray written(const OpenGLSetting& s)
{
    // The result is what storedArchive collects while WriteOglFile writes into the archive.
    return storedArchive([&](Archive& ar) { s.WriteOglFile(ar); });
}

OpenGLSetting defaults()
{
    OpenGLSetting s;
    s.SetOglDefaults();
    return s;
}

// Little-endian writers for the expected bytes.
struct Bytes {
    QByteArray data;
    Bytes& i32(std::int32_t v)
    {
        // The value's bytes are appended in the order they lie in memory. Each writer returns
        // *this so calls can be chained.
        data.append(reinterpret_cast<const char*>(&v), 4);
        return *this;
    }
    Bytes& f64(double v)
    {
        data.append(reinterpret_cast<const char*>(&v), 8);
        return *this;
    }
};

TEST(OpenGLSettingTest, DefaultsWriteTheDocumentedBytes)
{
    Bytes expected;
    // the marked UTF-16 form: FF 'U' 'N' 'I', FF FE FF, the length, the characters
    expected.data = QByteArray("\xFF"
                               "UNI"
                               "\xFF\xFE\xFF\x07",
                               8);
    // Each character is followed by a zero byte, which gives the UTF-16 form of an ASCII name. The
    // loop runs over the seven characters only, without the terminator.
    for (char c : QByteArray("Default")) {
        expected.data.append(c);
        expected.data.append('\0');
    }
    // After the name come 15 ints and 13 doubles in this order. The three ints here start at
    // offset 0, and the eight doubles span offsets 12 to 75.
    expected.i32(1).i32(1).i32(1);
    for (double v : {0.0, 0.0, 1.0, -1.0, 0.0, 0.0, 1.0, 0.05})
        expected.f64(v);
    expected.i32(770).i32(1).i32(0).i32(0).i32(0).i32(0);
    expected.f64(0.03).i32(770).i32(1).f64(0.9).f64(1.5).i32(1).i32(1).f64(0.9).f64(1.5);
    expected.i32(770).i32(1);

    const QByteArray bytes = written(defaults());
    EXPECT_EQ(bytesOf(bytes), bytesOf(expected.data));
    // Subtracting the 8 header bytes and the 14 name bytes leaves 15 × 4 + 13 × 8 = 164 bytes of
    // fields.
    EXPECT_EQ(bytes.size() - 8 - 14, 164);
}

TEST(OpenGLSettingTest, EveryFieldHasItsOwnPlaceInTheFile)
{
    // Distinct values in every field: a field written in the wrong place or
    // read into the wrong member shows up in the comparison.
    OpenGLSetting s = defaults();
    // The non-ASCII characters force the name through the UTF-16 form.
    s.m_strName = QStringLiteral("Bühne ✓");
    int k = 100;
    // k starts at 100, so the ints receive 101 to 115, and every value differs from its neighbours
    // and from the defaults.
    for (int* v : {&s.m_bBestQuality, &s.m_bBeamOn, &s.m_bScreenOn, &s.m_nBeamLineSrc,
                   &s.m_nBeamLineDst, &s.m_nTriangleSrc, &s.m_nTriangleDst, &s.m_nScreenSrc,
                   &s.m_nScreenDst, &s.m_bTriangleFog, &s.m_bBeamLineFog, &s.m_bScreenLineSmooth,
                   &s.m_bPointSmooth, &s.m_bBeamLineSmooth, &s.m_bTriangleSmooth})
        *v = ++k;
    double d = 0.5;
    for (double* v :
         {&s.m_dScaleX, &s.m_dScaleY, &s.m_dDragX, &s.m_dDragY, &s.m_dReserved1, &s.m_dReserved2,
          &s.m_dScreenLineWidth, &s.m_dBeamLineWidth, &s.m_dPointSize, &s.m_dScreenLineAlpha,
          &s.m_dBeamLineAlpha, &s.m_dPointAlpha, &s.m_dTriangleAlpha})
        *v = (d += 1.25);
    s.m_nScreenDst = 0x7777; // not a blend factor the dialog lists: kept as it is

    const QByteArray bytes = written(s);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // Starting from the defaults means any field the reader skips stays visibly different from s.
    OpenGLSetting back = defaults();
    {
        Archive ar(&buffer, Archive::Load);
        back.ReadOglFile(ar);
        // atEnd shows that the reader consumed every byte the writer produced.
        EXPECT_TRUE(ar.atEnd());
    }
    EXPECT_EQ(back, s);
    // Writing the record that was read back yields identical bytes.
    EXPECT_EQ(written(back), bytes);

    // Spot checks against the offsets after the name.
    const int name = 8 + 2 * int(s.m_strName.size());
    auto i32At = [&](int offset) {
        std::int32_t v;
        // memcpy reads at offsets that may not be aligned for int32 or double.
        std::memcpy(&v, bytes.constData() + name + offset, 4);
        return v;
    };
    auto f64At = [&](int offset) {
        double v;
        std::memcpy(&v, bytes.constData() + name + offset, 8);
        return v;
    };
    EXPECT_EQ(i32At(0), s.m_bBestQuality);
    EXPECT_EQ(f64At(12), s.m_dDragX);
    EXPECT_EQ(f64At(28), s.m_dScaleX);
    EXPECT_EQ(f64At(60), s.m_dBeamLineWidth);
    EXPECT_EQ(i32At(84), s.m_bBeamLineFog);
    EXPECT_EQ(i32At(96), s.m_bTriangleSmooth);
    EXPECT_EQ(f64At(124), s.m_dPointSize);
    EXPECT_EQ(i32At(136), s.m_bScreenLineSmooth);
    EXPECT_EQ(f64At(148), s.m_dScreenLineWidth);
    EXPECT_EQ(i32At(160), s.m_nScreenDst);
    EXPECT_EQ(bytes.size(), name + 164);
}

TEST(OpenGLSettingTest, OlderEightBitNameIsRead)
{
    QByteArray bytes = written(defaults());
    // Drops the marked UTF-16 header and "Default" (8 + 14 bytes). Prepends a single length byte
    // of 5 followed by "Stage" as 8-bit characters.
    bytes.remove(0, 8 + 14);
    bytes.prepend("\x05Stage", 6);
    TempDataFolder folder;
    QFile f(folder.file("old.ogl"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    OpenGLSetting s = defaults();
    // Presetting the name to "x" proves that it was really read from the file.
    s.m_strName = "x";
    ASSERT_TRUE(s.TryLoadOglFile(f.fileName()));
    EXPECT_EQ(s.m_strName, "Stage");
    // With the name put back, every other field must equal the defaults.
    s.m_strName = "Default";
    EXPECT_EQ(s, defaults());
}

class OglFileTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        // Every message text is recorded and answered with Ok, so tests can count messages without
        // blocking.
        MessageBox::setResponder([this](const MessageRequest& r) {
            messages.push_back(r.text);
            return MessageAnswer::Ok;
        });
    }
    void TearDown() override { MessageBox::setResponder({}); }
    QStringList messages;
};

TEST_F(OglFileTest, ConstructionLoadsTheFileNamedInTheProfile)
{
    OpenGLSetting custom = defaults();
    custom.m_strName = "Club";
    custom.m_dBeamLineWidth = 4;
    custom.m_bScreenOn = 0;
    const QString path = data.file("club.ogl");
    custom.SaveOglFile(path);

    // Not named: defaults. Named: loaded.
    EXPECT_EQ(OpenGLSetting(), defaults());
    Profile::writeString("OpenGL", "File", path);
    EXPECT_EQ(OpenGLSetting(), custom);
    // Named but missing: defaults, silently.
    Profile::writeString("OpenGL", "File", data.file("gone.ogl"));
    EXPECT_EQ(OpenGLSetting(), defaults());
    // A missing named file raises no message at all.
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(OglFileTest, WithoutAProfileEntryTheDataFoldersDefaultFileIsLoaded)
{
    OpenGLSetting custom = defaults();
    custom.m_strName = "Standard";
    custom.m_dPointSize = 7;
    ASSERT_TRUE(QDir().mkpath(data.file("OpenGL")));
    custom.SaveOglFile(data.file("OpenGL/default.ogl"));
    // defaultOglFile points at OpenGL/default.ogl inside the data folder. Construction loads it
    // when the profile names no file.
    EXPECT_EQ(defaultOglFile(), data.file("OpenGL/default.ogl"));
    EXPECT_EQ(OpenGLSetting(), custom);
}

TEST_F(OglFileTest, TruncatedFileLeavesTheRecordAndTheProfile)
{
    OpenGLSetting custom = defaults();
    custom.m_dPointSize = 9;
    custom.m_dScreenLineWidth = 8;
    const QString path = data.file("cut.ogl");
    custom.SaveOglFile(path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const qint64 full = f.size();
    f.close();

    // Cut inside the name, inside a value, and one byte short.
    for (qint64 size : {qint64(3), qint64(9), full - 20, full - 1}) {
        ASSERT_TRUE(QFile::resize(path, size));
        Profile::writeString("OpenGL", "File", path);
        OpenGLSetting live = defaults();
        live.m_dBeamLineAlpha = 0.5;
        const OpenGLSetting before = live;
        messages.clear(); // defaults() itself met the broken file
        // A failed load returns false, leaves every field as it was, shows exactly one message and
        // keeps the profile entry pointing at the broken file.
        EXPECT_FALSE(live.LoadOglFile(path)) << size;
        EXPECT_EQ(live, before) << size;
        EXPECT_EQ(messages.size(), 1) << size;
        EXPECT_EQ(Profile::getString("OpenGL", "File", ""), path);

        // A window opening with it keeps its defaults and still opens.
        messages.clear();
        // Constructing a record reads the profile's file, meets the truncated file, reports it
        // once and stays at the defaults.
        const OpenGLSetting opened;
        EXPECT_EQ(messages.size(), 1);
        EXPECT_EQ(opened, defaults());
    }
}

} // namespace
