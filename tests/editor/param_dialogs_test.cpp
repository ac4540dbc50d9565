/*
 * Runs the operation parameter dialogs modally through the ParamDialog responder seam, which hands
 * each opened dialog to a test callback that types into its fields and presses OK or rejects it.
 * The fixture records every message box text and answers Ok, so range refusals can be asserted; it
 * clears both seams afterwards. okWith reports whether OK closed the dialog, which is how refused
 * input is detected. The tests cover field defaults, accepted ranges, arrow wrapping, what reaches
 * the profile and the caller's record, and the optimize dialog's table and pictures, as well as
 * the colour choice seam.
 */
#include "TestSupport.h"

#include "editor/dialogs/COptimizeDlg.h"
#include "editor/dialogs/OperationParamDlgs.h"
#include "model/Bspline.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/widgets/ParamDialogRun.h"
#include "platform/widgets/ParamUpDown.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

using ::testing::ElementsAre;

namespace {

class ParamDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        MessageBox::setResponder([this](const MessageRequest& r) {
            messages << r.text;
            return MessageAnswer::Ok;
        });
    }
    void TearDown() override
    {
        MessageBox::setResponder({});
        ParamDialog::setResponder({});
    }

    // The next dialogs are answered by fn, typed as the dialog it expects.
    template <typename Dlg, typename F> void answer(F fn)
    {
        // The callback runs with the dialog open; a failed cast makes ASSERT return from the
        // lambda only, leaving the result to DoModal.
        ParamDialog::setResponder([fn](QDialog& d) {
            auto* dlg = dynamic_cast<Dlg*>(&d);
            ASSERT_NE(dlg, nullptr);
            fn(*dlg);
        });
    }

    // Types text into an edit and presses OK; true when the dialog closed.
    static bool okWith(COperationParamDlg& dlg, int id, const QString& text)
    {
        dlg.edit(id)->setText(text);
        dlg.okButton()->click();
        // A dialog that refuses its input stays visible, so false means OK was rejected.
        return !dlg.isVisible();
    }

    QStringList messages;
};

} // namespace

TEST_F(ParamDialogs, RotaryBodyOpensOnItsDefaultsAndChecksTheSteps)
{
    QStringList shown;
    bool upDownWraps = false;
    answer<CRotarybodyDlg>([&](CRotarybodyDlg& dlg) {
        EXPECT_EQ(dlg.windowTitle(), "Rotarybody");
        shown << dlg.edit(CRotarybodyDlg::IDC_ANGLE)->text()
              << dlg.edit(CRotarybodyDlg::IDC_STEPS)->text()
              << dlg.comboBox(CRotarybodyDlg::IDC_AXIS)->currentText();
        // The arrows wrap from 100 to 1.
        dlg.edit(CRotarybodyDlg::IDC_STEPS)->setText("100");
        // From 100 the up arrow wraps to 1.
        dlg.upDown(CRotarybodyDlg::IDC_STEPS_SPIN)->upButton()->click();
        upDownWraps = dlg.edit(CRotarybodyDlg::IDC_STEPS)->text() == "1";
        for (const char* refused : {"0", "101"})
            EXPECT_FALSE(okWith(dlg, CRotarybodyDlg::IDC_STEPS, refused)) << refused;
        dlg.comboBox(CRotarybodyDlg::IDC_AXIS)->setCurrentIndex(2);
        dlg.edit(CRotarybodyDlg::IDC_ANGLE)->setText("-0.5");
        // The last OK, with a valid 100 for steps, closes the dialog.
        EXPECT_TRUE(okWith(dlg, CRotarybodyDlg::IDC_STEPS, "100"));
    });
    CRotarybodyDlg dlg;
    // Accepted, because the last OK in the responder closed the dialog.
    ASSERT_EQ(dlg.DoModal(), QDialog::Accepted);
    // Angle 1, steps 8 and axis Y are the defaults.
    EXPECT_THAT(shown, ElementsAre("1", "8", "Y"));
    EXPECT_TRUE(upDownWraps);
    EXPECT_THAT(messages, ElementsAre("Enter an integer between 1 and 100.",
                                      "Enter an integer between 1 and 100."));
    EXPECT_EQ(dlg.m_nSteps, 100);
    EXPECT_EQ(dlg.m_nAxis, 2);
    EXPECT_EQ(dlg.m_dAngle, -0.5);

    // Steps 1 is the lowest accepted; the next opening starts afresh.
    shown.clear();
    // A new dialog shows the defaults again, not the 100 and the axis index 2 just accepted.
    answer<CRotarybodyDlg>([&](CRotarybodyDlg& d) {
        shown << d.edit(CRotarybodyDlg::IDC_STEPS)->text()
              << d.comboBox(CRotarybodyDlg::IDC_AXIS)->currentText();
        EXPECT_TRUE(okWith(d, CRotarybodyDlg::IDC_STEPS, "1"));
    });
    CRotarybodyDlg again;
    ASSERT_EQ(again.DoModal(), QDialog::Accepted);
    EXPECT_THAT(shown, ElementsAre("8", "Y"));
    EXPECT_EQ(again.m_nSteps, 1);
}

TEST_F(ParamDialogs, ScrewTakesAnyAngle)
{
    for (const char* text : {"-2.5", "0"}) {
        QString shown;
        answer<CScrewDlg>([&](CScrewDlg& dlg) {
            shown = dlg.edit(CScrewDlg::IDC_ANGLE)->text();
            EXPECT_TRUE(okWith(dlg, CScrewDlg::IDC_ANGLE, text));
        });
        CScrewDlg dlg;
        ASSERT_EQ(dlg.DoModal(), QDialog::Accepted);
        // Each opening starts the angle at 1.
        EXPECT_EQ(shown, "1");
        EXPECT_EQ(dlg.m_dAngle, QString(text).toDouble());
    }
    // A non-number keeps the dialog open and the responder returns without closing it, so DoModal
    // reports Rejected and the angle keeps its default of 1.
    answer<CScrewDlg>([](CScrewDlg& dlg) { EXPECT_FALSE(okWith(dlg, CScrewDlg::IDC_ANGLE, "x")); });
    CScrewDlg refused;
    EXPECT_EQ(refused.DoModal(), QDialog::Rejected); // left open: cancelled
    EXPECT_EQ(refused.m_dAngle, 1.0);
    EXPECT_THAT(messages, ElementsAre("Enter a number."));
}

TEST_F(ParamDialogs, InterpolateKeepsItsRangeAndStoresTheWholeDistance)
{
    struct Case {
        const char* text;
        bool accepted;
    };
    for (const Case& c :
         {Case{"0.5", false}, Case{"4097", false}, Case{"1", true}, Case{"4096", true}}) {
        messages.clear();
        answer<CInterpolateDlg>([&](CInterpolateDlg& dlg) {
            EXPECT_EQ(okWith(dlg, CInterpolateDlg::IDC_DISTANCE, c.text), c.accepted) << c.text;
        });
        CInterpolateDlg dlg;
        dlg.m_dDistance = 100;
        EXPECT_EQ(dlg.DoModal() == QDialog::Accepted, c.accepted) << c.text;
        const QStringList expected =
            c.accepted ? QStringList{} : QStringList{"Enter a number between 1 and 4096."};
        EXPECT_EQ(messages, expected) << c.text;
    }

    // OK with 12.7: the opener gets 12.7, the profile 12.
    answer<CInterpolateDlg>([](CInterpolateDlg& dlg) {
        EXPECT_EQ(dlg.edit(CInterpolateDlg::IDC_DISTANCE)->text(), "55.5");
        EXPECT_TRUE(okWith(dlg, CInterpolateDlg::IDC_DISTANCE, "12.7"));
    });
    double distance = 55.5;
    // Opens the dialog on the caller's 55.5, then writes 12.7 back to the caller and its whole
    // part to the profile.
    EXPECT_TRUE(EditInterpolateDistance(distance));
    EXPECT_EQ(distance, 12.7);
    EXPECT_EQ(Profile::getInt("Interpolate", "Distance", 0), 12);

    // Cancel: the opener keeps its value, the profile holds its whole part,
    // and the unsigned reading of a stored -1 goes back as -1.
    ParamDialog::setResponder([](QDialog& dlg) { dlg.reject(); });
    distance = 77.9;
    EXPECT_FALSE(EditInterpolateDistance(distance));
    EXPECT_EQ(distance, 77.9);
    EXPECT_EQ(Profile::getInt("Interpolate", "Distance", 0), 77);
    // 2^32 - 1, whose 32-bit pattern reads back as -1 from the signed profile getter.
    distance = 4294967295.0;
    EXPECT_FALSE(EditInterpolateDistance(distance));
    EXPECT_EQ(Profile::getInt("Interpolate", "Distance", 0), -1);
}

TEST_F(ParamDialogs, BsplineLimitsTheOrderAndThePoints)
{
    // Profile values seed the dialog: order 4 and 30 points, while the step shows 0.05.
    Profile::writeInt("Bspline", "k", 4);
    Profile::writeInt("Bspline", "Points", 30);
    CBsplineParams params;
    QStringList shown;
    answer<CBsplineDlg>([&](CBsplineDlg& dlg) {
        for (int id : {CBsplineDlg::IDC_K, CBsplineDlg::IDC_DT, CBsplineDlg::IDC_POINTS})
            shown << dlg.edit(id)->text();
        EXPECT_FALSE(okWith(dlg, CBsplineDlg::IDC_POINTS, "1501"));
        dlg.edit(CBsplineDlg::IDC_K)->setText("5");
        dlg.edit(CBsplineDlg::IDC_DT)->setText("0.25");
        // 0 points is accepted, since the range is 0 to 1500.
        EXPECT_TRUE(okWith(dlg, CBsplineDlg::IDC_POINTS, "0"));
    });
    EXPECT_TRUE(EditBsplineParams(params));
    EXPECT_THAT(shown, ElementsAre("4", "0.05", "30"));
    EXPECT_THAT(messages, ElementsAre("Enter an integer between 0 and 1500."));
    EXPECT_EQ(params.k, 5);
    EXPECT_EQ(params.Points, 0);
    EXPECT_EQ(params.dt, 0.25);

    // The order must lie in 1..32, the orders the curves are built with; a
    // negative step passes the dialog (the record keeps it usable).
    messages.clear();
    answer<CBsplineDlg>([](CBsplineDlg& dlg) {
        dlg.edit(CBsplineDlg::IDC_DT)->setText("-1");
        // Zero, just above 32 and a negative order are each refused, giving three messages.
        for (const char* refused : {"0", "33", "-2"})
            EXPECT_FALSE(okWith(dlg, CBsplineDlg::IDC_K, refused)) << refused;
        EXPECT_TRUE(okWith(dlg, CBsplineDlg::IDC_K, "32"));
    });
    CBsplineDlg dlg;
    // Opened directly rather than through EditBsplineParams.
    ASSERT_EQ(dlg.DoModal(), QDialog::Accepted);
    EXPECT_EQ(messages.size(), 3);
    EXPECT_EQ(messages.value(0), "Enter an integer between 1 and 32.");
    EXPECT_EQ(dlg.m_nK, 32);
    EXPECT_EQ(dlg.m_dDt, -1);
    answer<CBsplineDlg>(
        [](CBsplineDlg& dlg) { EXPECT_TRUE(okWith(dlg, CBsplineDlg::IDC_K, "1")); });
    // The lower bound of 1 is accepted for the order.
    ASSERT_TRUE(EditBsplineParams(params));
    EXPECT_EQ(params.k, 1);

    // Cancel leaves the record alone.
    ParamDialog::setResponder([](QDialog& d) { d.reject(); });
    EXPECT_FALSE(EditBsplineParams(params));
    EXPECT_EQ(params.k, 1);
    EXPECT_EQ(params.dt, 0.25);
}

TEST_F(ParamDialogs, OptimizeTableTakesTypedNumbersAndStepsWithin0To15)
{
    QStringList titles;
    answer<COptimizeDlg>([&](COptimizeDlg& dlg) {
        for (QGroupBox* group : dlg.findChildren<QGroupBox*>())
            titles << group->title();
        // Edit 1183 shows band 0's value and edit 1192 band 8's.
        EXPECT_EQ(dlg.edit(1183)->text(), "0");
        EXPECT_EQ(dlg.edit(1192)->text(), "8");
        // Arrows and keys step within 0..15 and wrap.
        dlg.upDown(1193)->downButton()->click();
        EXPECT_EQ(dlg.edit(1183)->text(), "15");
        dlg.edit(1185)->setText("15");
        // An Up key sent to the edit itself steps too, wrapping 15 to 0.
        QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
        QApplication::sendEvent(dlg.edit(1185), &up);
        EXPECT_EQ(dlg.edit(1185)->text(), "0");
        dlg.edit(1188)->setText("40"); // typed numbers are taken as they are
        dlg.okButton()->click();
    });
    COptimizeDlg dlg;
    for (int k = 0; k < COptimizeDlg::kBands; ++k)
        dlg.m_nAngle[k] = k;
    ASSERT_EQ(dlg.DoModal(), QDialog::Accepted);
    // Band 0 took 15, band 1 wrapped to 0 and band 4 kept the typed 40; the rest are as set.
    EXPECT_THAT(dlg.m_nAngle, ElementsAre(15, 0, 2, 3, 40, 5, 6, 7, 8));
    EXPECT_EQ(titles.size(), 9);
    // Nine groups of twenty degrees, from 180-160 down to 20-0.
    EXPECT_EQ(titles.front(), QString::fromUtf8("180°-160°"));
    EXPECT_EQ(titles.back(), QString::fromUtf8("20°-0°"));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ParamDialogs, OptimizePicturesShowTheAngleOfTheirBand)
{
    // How many rows of the corner picture the legs cover: a corner of nearly
    // 180 degrees is a tall, nearly straight line; one of nearly 0 a flat spike.
    auto inkRows = [](const QLabel* label) {
        const QImage image = label->pixmap().toImage();
        int rows = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > 128) {
                    ++rows;
                    break;
                }
        return rows;
    };
    COptimizeDlg dlg;
    std::vector<int> heights;
    // Pictures are named bitmap180 to bitmap188, one for each band.
    for (int id = 180; id <= 188; ++id) {
        const auto* picture = dlg.findChild<QLabel*>(QStringLiteral("bitmap%1").arg(id));
        ASSERT_NE(picture, nullptr);
        heights.push_back(inkRows(picture));
    }
    EXPECT_GE(heights.front(), 24);
    EXPECT_LE(heights.back(), 10);
    // Sorting checked on the reversed order, so heights must not increase from the first band to
    // the last.
    EXPECT_TRUE(std::is_sorted(heights.rbegin(), heights.rend()));
}

TEST_F(ParamDialogs, ColourChoiceSeam)
{
    // Returns a darker initial for the title Pick and nothing for any other title, so chooseColor
    // must pass both through and yield an empty optional on cancel.
    ParamDialog::setColorResponder([](const QString& title, const QColor& initial) {
        return title == "Pick" ? std::optional<QColor>(initial.darker()) : std::nullopt;
    });
    EXPECT_EQ(ParamDialog::chooseColor("Pick", QColor(200, 100, 50)),
              QColor(200, 100, 50).darker());
    EXPECT_FALSE(ParamDialog::chooseColor("Other", Qt::red));
    // Cleared so later tests use no responder.
    ParamDialog::setColorResponder({});
}
