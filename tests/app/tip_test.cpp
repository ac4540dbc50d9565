#include "AppTestSupport.h"

#include "app/CTipDlg.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// The tips file lives in the current folder: each test works in its data folder.
class Tips : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        old = QDir::currentPath();
        QDir::setCurrent(data.path());
    }
    void TearDown() override
    {
        QDir::setCurrent(old);
        AppTest::TearDown();
    }
    void writeTips(const QByteArray& text)
    {
        QFile f(data.file("tips.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QString old;
};

} // namespace

TEST_F(Tips, StepsThroughTheTipsAndGoesOnWhereItStopped)
{
    writeTips(
        "; comment\r\n\r\n  indented\r\nFirst tip\r\nSecond tip\r\n\tskipped\r\nThird tip\r\n");
    {
        CTipDlg dlg;
        EXPECT_EQ(dlg.m_strTip, "First tip\n");
        QTest::mouseClick(dlg.NextButton(), Qt::LeftButton);
        EXPECT_EQ(dlg.TipLabel()->text(), "Second tip\n");
    }
    {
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
        dlg.reject();
    }
    EXPECT_EQ(Profile::getInt("Tip", "StartUp", -1), -1);
    {
        CTipDlg dlg;
        dlg.StartupBox()->setChecked(false);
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
    for (int y = r.top() + 2; y < tip.top(); ++y) // inside the black frame
        for (int x = r.left() + 2; x < r.right() - 2; ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (c.red() > 200 && c.green() > 180 && c.blue() < 120)
                ++yellow;
            else if (x > r.left() + 50 && qGray(c.rgb()) < 100)
                ++letters;
        }
    EXPECT_GT(yellow, 200);
    EXPECT_GT(letters, 30);
}
