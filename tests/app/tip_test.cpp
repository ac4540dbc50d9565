/*
 * Tests the tips dialog CTipDlg: where it finds its tips file, which lines it takes as tips, how
 * Next steps through them and wraps, and how a new dialog goes on from where the last one stopped
 * through the profile's Tip/FilePos. It also checks that Tip/StartUp is written only when the
 * dialog is accepted, the text shown when no tip can be read, and the drawing of the area above
 * the tip. The fixture points the program files folder at a temporary folder for each test, so
 * only tips a test writes, or a folder it sets itself, are ever found.
 */
#include "AppTestSupport.h"

#include "app/CTipDlg.h"
#include "platform/Paths.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The tips file of the data folder, or else the program's own, which each
// test keeps in a folder of its own.
class Tips : public AppTest {
protected:
    // Each test gets its own empty program files folder, so no installed tips file is found by
    // accident.
    void SetUp() override
    {
        AppTest::SetUp();
        setProgramFilesFolder(programFiles.path());
    }
    void TearDown() override
    {
        // The setting is cleared because the temporary folder is deleted with the fixture.
        setProgramFilesFolder({});
        AppTest::TearDown();
    }
    void writeTips(const QByteArray& text, const QString& folder = {})
    {
        // With no folder given, the file goes to the data folder, which the dialog reads in
        // preference to the program files folder.
        QFile f(folder.isEmpty() ? data.file("tips.txt") : folder + "/tips.txt");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QTemporaryDir programFiles;
};

} // namespace

TEST_F(Tips, StepsThroughTheTipsAndGoesOnWhereItStopped)
{
    // Lines starting with ';', empty lines and lines starting with a space or tab are not tips;
    // each CRLF ending comes out as a single "\n".
    writeTips(
        "; comment\r\n\r\n  indented\r\nFirst tip\r\nSecond tip\r\n\tskipped\r\nThird tip\r\n");
    {
        CTipDlg dlg;
        EXPECT_EQ(dlg.m_strTip, "First tip\n");
        QTest::mouseClick(dlg.NextButton(), Qt::LeftButton);
        EXPECT_EQ(dlg.TipLabel()->text(), "Second tip\n");
    }
    {
        // The second dialog starts after the last tip the first one showed, so the position
        // outlives the dialog.
        CTipDlg dlg;
        EXPECT_EQ(dlg.m_strTip, "Third tip\n");
        QTest::mouseClick(dlg.NextButton(), Qt::LeftButton);
        EXPECT_EQ(dlg.TipLabel()->text(), "First tip\n"); // round to the start
    }
}

TEST_F(Tips, APositionEditedBelowTheStartBeginsAtTheFirstTip)
{
    writeTips("First tip\nSecond tip\n");
    {
        // A first dialog reads the file once before the stored position is set below zero.
        CTipDlg stampsTheFile;
    }
    Profile::writeInt("Tip", "FilePos", -5);
    CTipDlg dlg;
    EXPECT_EQ(dlg.m_strTip, "First tip\n");
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(Tips, StartUpChoiceIsStoredOnlyByClose)
{
    writeTips("Tip\n");
    {
        CTipDlg dlg;
        EXPECT_TRUE(dlg.StartupBox()->isChecked());
        dlg.StartupBox()->setChecked(false);
        // reject drops the cleared box, so the key stays absent and the default -1 comes back.
        dlg.reject();
    }
    EXPECT_EQ(Profile::getInt("Tip", "StartUp", -1), -1);
    {
        CTipDlg dlg;
        dlg.StartupBox()->setChecked(false);
        // accept writes the key; with the box cleared the stored value is 1.
        dlg.accept();
    }
    EXPECT_EQ(Profile::getInt("Tip", "StartUp", -1), 1);
}

TEST_F(Tips, MissingOrTiplessFilesStillShowSomething)
{
    {
        CTipDlg dlg;
        EXPECT_EQ(
            dlg.m_strTip,
            QString::fromUtf8("Tips-Datei ist im vorgeschriebenen Verzeichnis nicht vorhanden"));
        EXPECT_FALSE(dlg.NextButton()->isEnabled());
    }
    // With no file, no position is stored.
    EXPECT_EQ(Profile::getInt("Tip", "FilePos", -1), -1);

    writeTips("; only comments\n\n");
    CTipDlg dlg;
    EXPECT_EQ(dlg.m_strTip, QString::fromUtf8("Probleme beim Lesen der Tips-Datei"));
    EXPECT_FALSE(dlg.NextButton()->isEnabled());
}

TEST_F(Tips, HeadingAndBulbShowAboveTheTip)
{
    writeTips("A tip\n");
    CTipDlg dlg;
    dlg.resize(500, 300);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    const QWidget* area = dlg.findChild<QWidget*>("tipArea");
    ASSERT_TRUE(area);
    const QImage shot = dlg.grab().toImage();
    const QRect r = area->geometry();
    // The bulb's yellow glass at the top left, the heading's dark letters
    // to its right, above the tip text.
    const QRect tip = dlg.TipLabel()->geometry().translated(area->pos());
    int yellow = 0, letters = 0;
    // Only rows above the tip label are scanned, two pixels inside the area's edges.
    for (int y = r.top() + 2; y < tip.top(); ++y) // inside the black frame
        for (int x = r.left() + 2; x < r.right() - 2; ++x) {
            const QColor c = shot.pixelColor(x, y);
            // Bright red and green with little blue count as the bulb's yellow; dark pixels more
            // than 50 px from the left edge count as the heading's letters, which keeps the bulb's
            // outline out of that count.
            if (c.red() > 200 && c.green() > 180 && c.blue() < 120)
                ++yellow;
            else if (x > r.left() + 50 && qGray(c.rgb()) < 100)
                ++letters;
        }
    EXPECT_GT(yellow, 200);
    EXPECT_GT(letters, 30);
}

TEST_F(Tips, TheDataFoldersTipsComeBeforeThoseOfTheProgram)
{
    writeTips("A tip of the program\n", programFiles.path());
    {
        CTipDlg dlg;
        EXPECT_EQ(dlg.m_strTip, "A tip of the program\n");
        EXPECT_TRUE(dlg.NextButton()->isEnabled());
    }
    writeTips("My own tip\n");
    CTipDlg dlg;
    EXPECT_EQ(dlg.m_strTip, "My own tip\n");
}

TEST_F(Tips, TheProgramComesWithTwentyToThirtyShortTips)
{
    setProgramFilesFolder(QStringLiteral(VEXTOR_PROGRAM_FILES_DIR));
    CTipDlg dlg;
    QStringList tips{dlg.TipLabel()->text()};
    // Next wraps round, so the loop ends when the first tip comes back; the limit of 30 also stops
    // it if that never happens.
    for (;;) {
        QTest::mouseClick(dlg.NextButton(), Qt::LeftButton);
        if (dlg.TipLabel()->text() == tips.first())
            break;
        tips << dlg.TipLabel()->text();
        ASSERT_LE(tips.size(), 30);
    }
    EXPECT_GE(tips.size(), 20);
    for (const QString& tip : tips) {
        EXPECT_LT(tip.size(), 300) << tip.toStdString();
        EXPECT_TRUE(tip.endsWith("\n"));
        // In the 8-bit set the dialog reads: UTF-8 would show as "Ã¤" for "ä".
        EXPECT_FALSE(tip.contains(QChar(0xC3))) << tip.toStdString();
    }
}
