#include "TestSupport.h"

#include "platform/PrivateProfile.h"
#include "platform/WindowPlacement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <array>
#include <limits>

namespace {

QByteArray readIniFile()
{
    QFile f(PrivateProfile::fileName());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeIniFile(const QByteArray& text)
{
    QDir().mkpath(QFileInfo(PrivateProfile::fileName()).absolutePath());
    QFile f(PrivateProfile::fileName());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

} // namespace

TEST(PrivateProfile, StoresUppercaseHexWithAChecksumByteBesideTheProfile)
{
    EXPECT_TRUE(PrivateProfile::fileName().endsWith("/Zantrel/Vextor.ini"));
    const unsigned char bytes[] = {0x01, 0xAB, 0xFF};
    ASSERT_TRUE(PrivateProfile::writeStruct("Vextor", "Window", bytes, 3));
    // 0x01 + 0xAB + 0xFF = 0x1AB, checksum 0xAB.
    EXPECT_EQ(readIniFile(), "[Vextor]\nWindow=01ABFFAB\n");

    unsigned char back[3] = {};
    ASSERT_TRUE(PrivateProfile::getStruct("vextor", "WINDOW", back, 3));
    EXPECT_EQ(0, memcmp(back, bytes, 3));
}

TEST(PrivateProfile, WritingKeepsEveryOtherLineOfTheFile)
{
    writeIniFile("; settings\r\n[Other]\r\nWindow=1234\r\n\r\n[VEXTOR]\r\nwindow=00\r\n"
                 "Keep=yes\r\n\r\n[Last]\r\nA=1\r\n");
    const unsigned char one = 0x10;
    ASSERT_TRUE(PrivateProfile::writeStruct("Vextor", "Window", &one, 1));
    ASSERT_TRUE(PrivateProfile::writeStruct("Vextor", "Size", &one, 1));
    ASSERT_TRUE(PrivateProfile::writeStruct("New", "K", &one, 1));
    EXPECT_EQ(readIniFile(),
              "; settings\r\n[Other]\r\nWindow=1234\r\n\r\n[VEXTOR]\r\nWindow=1010\r\n"
              "Keep=yes\r\nSize=1010\r\n\r\n[Last]\r\nA=1\r\n[New]\r\nK=1010\r\n");
}

// An editor may put a second byte-order mark before the first section: the
// reader and the writer both see the section, and the file keeps one mark.
TEST(PrivateProfile, ByteOrderMarksBeforeTheFirstSectionHideNothing)
{
    writeIniFile("\xEF\xBB\xBF\xEF\xBB\xBF[Vextor]\nWindow=00\n");
    const unsigned char one = 0x10;
    ASSERT_TRUE(PrivateProfile::writeStruct("Vextor", "Window", &one, 1));
    EXPECT_EQ(readIniFile(), "\xEF\xBB\xBF[Vextor]\nWindow=1010\n");
    unsigned char back = 0;
    ASSERT_TRUE(PrivateProfile::getStruct("Vextor", "Window", &back, 1));
    EXPECT_EQ(back, one);
}

TEST(PrivateProfile, ReadsOnlyAStructureOfTheRightLengthAndChecksum)
{
    struct Case {
        const char* value;
        bool ok;
    };
    // The structure asked for is two bytes, 0x12 0x34 (checksum 0x46).
    const Case cases[] = {
        {"123446", true},   {"  123446  ", true}, {"1234aB", false}, {"12344a", false},
        {"1234", false},    {"12344600", false},  {"12G446", false}, {"", false},
        {"12 3446", false}, {"123447", false},
    };
    for (const Case& c : cases) {
        writeIniFile(QByteArray("[Vextor]\nWindow=") + c.value + "\n");
        unsigned char data[2] = {0xEE, 0xEE};
        EXPECT_EQ(PrivateProfile::getStruct("Vextor", "Window", data, 2), c.ok) << c.value;
        if (c.ok) {
            EXPECT_EQ(data[0], 0x12);
            EXPECT_EQ(data[1], 0x34);
        } else {
            EXPECT_EQ(data[0], 0xEE) << c.value;
            EXPECT_EQ(data[1], 0xEE) << c.value;
        }
    }
    // Lowercase digits read too.
    writeIniFile("[Vextor]\nWindow=abcd78\n");
    unsigned char data[2] = {};
    EXPECT_TRUE(PrivateProfile::getStruct("Vextor", "Window", data, 2));
    EXPECT_EQ(data[0], 0xAB);

    // Missing file, section or key, and unusable names or sizes.
    QFile::remove(PrivateProfile::fileName());
    EXPECT_FALSE(PrivateProfile::getStruct("Vextor", "Window", data, 2));
    writeIniFile("[Other]\nWindow=123446\n[Vextor]\nWindowX=123446\n");
    EXPECT_FALSE(PrivateProfile::getStruct("Vextor", "Window", data, 2));
    EXPECT_FALSE(PrivateProfile::writeStruct("Vex]tor", "Window", data, 2));
    EXPECT_FALSE(PrivateProfile::writeStruct("Vextor", "Win=dow", data, 2));
    EXPECT_FALSE(PrivateProfile::writeStruct("Vextor", "Win\ndow", data, 2));
    EXPECT_FALSE(PrivateProfile::writeStruct("Vextor", "Window", data, -1));
    EXPECT_FALSE(PrivateProfile::writeStruct("Vextor", "Window", nullptr, 2));
    EXPECT_EQ(readIniFile(), "[Other]\nWindow=123446\n[Vextor]\nWindowX=123446\n");
}

TEST(WindowPlacement, IsFortyFourLittleEndianBytesThroughTheIniFile)
{
    WindowPlacement p;
    p.showCmd = WindowPlacement::ShowMaximized;
    p.setNormalRect(QRect(-8, 20, 300, 0x1000));
    const QByteArray bytes = p.toBytes();
    ASSERT_EQ(bytes.size(), 44);
    EXPECT_EQ(bytes.left(12), QByteArray::fromHex("2C000000"
                                                  "00000000"
                                                  "03000000"));
    EXPECT_EQ(bytes.mid(28), QByteArray::fromHex("F8FFFFFF"
                                                 "14000000"
                                                 "24010000"
                                                 "14100000"));
    EXPECT_FALSE(WindowPlacement::fromBytes(bytes.left(43)));

    ASSERT_TRUE(PrivateProfile::writePlacement("Vextor", "Window", p));
    WindowPlacement back;
    back.showCmd = 0;
    ASSERT_TRUE(PrivateProfile::getPlacement("Vextor", "Window", &back));
    EXPECT_EQ(back, p);
    EXPECT_EQ(back.normalRect(), QRect(-8, 20, 300, 0x1000));
    // A structure of another size under the same key does not read back.
    const unsigned char small[4] = {1, 2, 3, 4};
    ASSERT_TRUE(PrivateProfile::writeStruct("Vextor", "Window", small, 4));
    EXPECT_FALSE(PrivateProfile::getPlacement("Vextor", "Window", &back));
    EXPECT_EQ(back, p);
}

TEST(WindowPlacement, NormalRectangleOfExtremeEdgesStaysWithinTheIntegers)
{
    WindowPlacement p;
    p.normalLeft = std::numeric_limits<qint32>::min();
    p.normalRight = std::numeric_limits<qint32>::min();
    p.normalBottom = std::numeric_limits<qint32>::max();
    const QRect r = p.normalRect();
    EXPECT_EQ(r.right(), std::numeric_limits<int>::min());
    EXPECT_EQ(r.bottom(), std::numeric_limits<int>::max() - 1);
}

TEST(WindowPlacement, TakenFromAWidgetAndGivenBack)
{
    QWidget w;
    w.setGeometry(40, 50, 320, 240);
    WindowPlacement p = placementOf(w);
    EXPECT_EQ(p.showCmd, WindowPlacement::ShowNormal);
    EXPECT_EQ(p.length, 44);
    EXPECT_EQ(p.normalRect(), QRect(40, 50, 320, 240));
    EXPECT_EQ(p.normalRight, 360);
    EXPECT_EQ(p.normalBottom, 290);

    w.setWindowState(Qt::WindowMaximized);
    EXPECT_EQ(placementOf(w).showCmd, WindowPlacement::ShowMaximized);
    w.setWindowState(Qt::WindowMinimized | Qt::WindowMaximized);
    p = placementOf(w);
    EXPECT_EQ(p.showCmd, WindowPlacement::ShowMinimized);
    EXPECT_EQ(p.flags, WindowPlacement::RestoreToMaximized);

    QWidget other;
    ASSERT_TRUE(applyPlacement(other, p, QRect(0, 0, 1920, 1080)));
    EXPECT_EQ(other.windowState(), Qt::WindowMaximized);
    p.showCmd = WindowPlacement::ShowNormal;
    ASSERT_TRUE(applyPlacement(other, p, QRect(0, 0, 1920, 1080)));
    EXPECT_EQ(other.windowState(), Qt::WindowNoState);
    EXPECT_EQ(other.geometry(), QRect(40, 50, 320, 240));
}

TEST(WindowPlacement, AWindowOffTheScreenComesBackMaximisedAtTheCorner)
{
    const QRect screen(0, 0, 1920, 1080);
    struct Case {
        QRect normal;
        qint32 showCmd;
        qint32 flags;
        QRect expected;
        Qt::WindowStates state;
    };
    const Case cases[] = {
        // On screen: kept as it is.
        {{100, 100, 800, 600}, 1, 0, {100, 100, 800, 600}, Qt::WindowNoState},
        {{1820, 980, 800, 600}, 1, 0, {1820, 980, 800, 600}, Qt::WindowNoState},
        {{100, 100, 800, 600}, 3, 0, {100, 100, 800, 600}, Qt::WindowMaximized},
        // Minimised comes back normal, or maximised when it was so before.
        {{100, 100, 800, 600}, 2, 0, {100, 100, 800, 600}, Qt::WindowNoState},
        {{100, 100, 800, 600}, 2, 2, {100, 100, 800, 600}, Qt::WindowMaximized},
        // Left edge 5000 on a 1920-pixel screen, top past the bottom, and
        // (the other way round) wholly off to the left or above.
        {{5000, 10, 800, 600}, 1, 0, {0, 0, 800, 600}, Qt::WindowMaximized},
        {{1821, 10, 800, 600}, 1, 0, {0, 0, 800, 600}, Qt::WindowMaximized},
        {{10, 981, 800, 600}, 1, 0, {0, 0, 800, 600}, Qt::WindowMaximized},
        {{-3000, 10, 800, 600}, 1, 0, {0, 0, 800, 600}, Qt::WindowMaximized},
        {{10, -700, 800, 600}, 1, 0, {0, 0, 800, 600}, Qt::WindowMaximized},
        // A huge window off screen is kept within the screen.
        {{6000, 6000, 5000, 4000}, 1, 0, {0, 0, 1920, 1080}, Qt::WindowMaximized},
    };
    for (const Case& c : cases) {
        WindowPlacement p;
        p.setNormalRect(c.normal);
        p.showCmd = c.showCmd;
        p.flags = c.flags;
        QWidget w;
        ASSERT_TRUE(applyPlacement(w, p, screen));
        EXPECT_EQ(w.windowState(), c.state) << c.normal.x() << "," << c.normal.y();
        EXPECT_EQ(placementOf(w).normalRect(), c.expected) << c.normal.x() << "," << c.normal.y();
    }
    // A screen that does not start at the origin.
    WindowPlacement p;
    p.setNormalRect(QRect(5000, 10, 800, 600));
    QWidget w;
    ASSERT_TRUE(applyPlacement(w, p, QRect(1920, 0, 1280, 1024)));
    EXPECT_EQ(placementOf(w).normalRect(), QRect(1920, 0, 800, 600));
}

TEST(WindowPlacement, AWindowOnASecondMonitorReopensThere)
{
    // The primary screen and one to its right, less high.
    const QList<QRect> desktop{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    struct Case {
        QRect normal;
        QRect expected;
        Qt::WindowStates state;
    };
    const Case cases[] = {
        {{2200, 100, 800, 600}, {2200, 100, 800, 600}, Qt::WindowNoState},
        {{3100, 924, 800, 600}, {3100, 924, 800, 600}, Qt::WindowNoState},
        // Across both.
        {{1500, 100, 800, 600}, {1500, 100, 800, 600}, Qt::WindowNoState},
        // Right of the second, and below it where the primary is higher.
        {{3101, 100, 800, 600}, {0, 0, 800, 600}, Qt::WindowMaximized},
        {{2200, 925, 800, 600}, {0, 0, 800, 600}, Qt::WindowMaximized},
    };
    for (const Case& c : cases) {
        WindowPlacement p;
        p.setNormalRect(c.normal);
        QWidget w;
        ASSERT_TRUE(applyPlacement(w, p, desktop));
        EXPECT_EQ(w.windowState(), c.state) << c.normal.x() << "," << c.normal.y();
        EXPECT_EQ(placementOf(w).normalRect(), c.expected) << c.normal.x() << "," << c.normal.y();
    }
    // The desktop as the program sees it: the primary screen first.
    const QList<QRect> screens = desktopScreens();
    ASSERT_FALSE(screens.isEmpty());
    EXPECT_EQ(screens.front(), QGuiApplication::primaryScreen()->geometry());
    EXPECT_EQ(screens.size(), QGuiApplication::screens().size());
}

TEST(WindowPlacement, ARecordThatCannotBeAPlacementLeavesTheWindowAlone)
{
    std::array<WindowPlacement, 4> bad;
    bad[0].length = 40;
    bad[0].setNormalRect(QRect(10, 10, 100, 100));
    bad[1].setNormalRect(QRect(10, 10, 100, 100));
    bad[1].normalRight = 10; // zero width
    bad[2].normalLeft = 500;
    bad[2].normalRight = 100; // right of the right edge
    bad[2].normalBottom = 100;
    bad[3].normalLeft = INT32_MIN;
    bad[3].normalRight = INT32_MAX;
    bad[3].normalBottom = 100;
    for (const WindowPlacement& p : bad) {
        QWidget w;
        w.setGeometry(1, 2, 30, 40);
        EXPECT_FALSE(applyPlacement(w, p, QRect(0, 0, 1920, 1080)));
        EXPECT_EQ(w.geometry(), QRect(1, 2, 30, 40));
        EXPECT_EQ(w.windowState(), Qt::WindowNoState);
    }
}
