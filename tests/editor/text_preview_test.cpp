// The text dialog's preview of laser-font text, driven through the text
// tool's own run of the dialog: what is typed is drawn glyph by glyph as the
// tool would set it.

#include "editor/dialogs/CImageStatic.h"
#include "editor/dialogs/CTextDlg.h"
#include "editor/tools/CTextTool.h"
#include "model/Globals.h"
#include "platform/widgets/ParamDialogRun.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <TestSupport.h>

#include <functional>

namespace {

const QString kFont = QStringLiteral(VEXTOR_LASER_FONT_DIR "/");

bool lit(QRgb p)
{
    return qRed(p) > 60 || qGreen(p) > 60 || qBlue(p) > 60;
}
bool red(QRgb p)
{
    return qRed(p) > 150 && qGreen(p) < 80 && qBlue(p) < 80;
}

// The smallest rectangle around the lit pixels.
QRect litArea(const QImage& image)
{
    QRect area;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (lit(image.pixel(x, y)))
                area |= QRect(x, y, 1, 1);
    return area;
}

class TextPreviewTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        savedDataPath = g_strDataPath;
        g_strDataPath = data.path();
        tool = std::make_unique<CTextTool>();
        tool->m_nTTF = 0;
        tool->m_strText.clear();
    }
    void TearDown() override
    {
        ParamDialog::setResponder({});
        tool.reset();
        g_strDataPath = savedDataPath;
    }

    // Runs the tool's dialog with the program's laser font chosen; drive
    // works it as a user would, then OK is pressed.
    bool run(std::function<void(CTextDlg&)> drive)
    {
        ParamDialog::setResponder([drive](QDialog& d) {
            auto& dlg = dynamic_cast<CTextDlg&>(d);
            dlg.edit(CTextDlg::IDC_FONT)->setText(kFont);
            drive(dlg);
            dlg.okButton()->click();
        });
        return tool->RunTextDialog();
    }
    static QImage shown(CTextDlg& dlg) { return dlg.preview()->grab().toImage(); }
    static void typeText(CTextDlg& dlg, const QString& text)
    {
        QTest::keyClicks(dlg.edit(CTextDlg::IDC_TEXT), text);
    }

    QString savedDataPath;
    std::unique_ptr<CTextTool> tool;
};

// "Hello 123" appears as the tool sets it: every glyph point of its layout
// is marked where the layout puts it, centred in the preview at the tool's
// pixel size, and nothing is lit beyond the glyphs.
TEST_F(TextPreviewTest, TypedTextIsDrawnInTheLaserFontWhereTheToolSetsIt)
{
    ASSERT_TRUE(run([](CTextDlg& dlg) {
        EXPECT_FALSE(dlg.ttfCheck()->isChecked());
        EXPECT_TRUE(dlg.preview()->isVisible());
        EXPECT_FALSE(dlg.previewNote()->isVisible());
        EXPECT_EQ(countPixels(shown(dlg), lit), 0); // nothing typed yet
        typeText(dlg, "Hello 123");
        EXPECT_TRUE(dlg.preview()->IsShowingLaserFont());
        EXPECT_EQ(dlg.preview()->LaserNote(), "");
        const QImage image = shown(dlg);

        const LaserTextLayout layout =
            CTextTool::LayOutLaserFont("Hello 123", kFont, 0.1, 1, 1, 0, 0);
        ASSERT_TRUE(layout.error.isEmpty());
        ASSERT_GT(layout.points.size(), 30u);
        QRectF bounds(QPointF(layout.points[0].x, layout.points[0].y), QSizeF(0, 0));
        for (const LaserTextPoint& q : layout.points)
            bounds |= QRectF(q.x, q.y, 0.001, 0.001);
        ASSERT_LT(bounds.width(), image.width() - 20); // fits: drawn at the tool's size
        const QPointF shift = QRectF(image.rect()).center() - bounds.center();
        for (const LaserTextPoint& q : layout.points) {
            const QPoint at = (QPointF(q.x, q.y) + shift).toPoint();
            SCOPED_TRACE(QStringLiteral("%1,%2").arg(at.x()).arg(at.y()).toStdString());
            // The point's red mark lies 3 pixels about it.
            const QImage around = image.copy(at.x() - 4, at.y() - 4, 9, 9);
            EXPECT_GT(countPixels(around, red), 8);
        }
        const QRect area = litArea(image);
        const QRect expected = bounds.translated(shift).toAlignedRect();
        EXPECT_LE((area.center() - expected.center()).manhattanLength(), 3);
        EXPECT_NEAR(area.width(), expected.width() + 6, 3);
        EXPECT_NEAR(area.height(), expected.height() + 6, 3);
    }));
    // With "Use TTF" off, OK hands over the laser-font text and no outline.
    EXPECT_EQ(tool->m_nTTF, 0);
    EXPECT_EQ(tool->m_strText, "Hello 123");
    EXPECT_EQ(tool->OutlineCount(), 0);
}

// Every change of the text, the letter space or the font folder repaints the
// preview; a folder without a laser font, or a character without a glyph,
// is said in the preview itself.
TEST_F(TextPreviewTest, ThePreviewFollowsEveryChange)
{
    const QString empty = data.path() + "nofont/";
    ASSERT_TRUE(QDir().mkpath(empty));
    run([&empty](CTextDlg& dlg) {
        typeText(dlg, "Hi");
        const QImage hi = shown(dlg);
        const int width = litArea(hi).width();
        ASSERT_GT(width, 20);
        typeText(dlg, "!");
        EXPECT_GT(litArea(shown(dlg)).width(), width + 5);
        QTest::keyClick(dlg.edit(CTextDlg::IDC_TEXT), Qt::Key_Backspace);
        EXPECT_EQ(shown(dlg), hi);

        dlg.edit(CTextDlg::IDC_SPACING)->setText("1");
        EXPECT_GT(litArea(shown(dlg)).width(), width + 50);
        dlg.edit(CTextDlg::IDC_SPACING)->setText("0.1");
        EXPECT_EQ(shown(dlg), hi);

        // A character the font has no glyph for: the glyphs before it stay.
        dlg.edit(CTextDlg::IDC_TEXT)->insert(QStringLiteral("\u00E9")); // no key of its own
        EXPECT_EQ(dlg.preview()->LaserNote(), QStringLiteral("No glyph for \"\u00E9\""));
        EXPECT_GT(countPixels(shown(dlg), red), 20);
        QTest::keyClick(dlg.edit(CTextDlg::IDC_TEXT), Qt::Key_Backspace);

        dlg.edit(CTextDlg::IDC_FONT)->setText(empty);
        EXPECT_EQ(dlg.preview()->LaserNote(), "No laser font in this folder");
        const QImage none = shown(dlg);
        EXPECT_EQ(countPixels(none, red), 0);
        EXPECT_GT(countPixels(none, lit), 20); // the note
        EXPECT_FALSE(dlg.previewNote()->isVisible());

        // TrueType and back: each preview shows its own kind.
        dlg.ttfCheck()->setChecked(true);
        EXPECT_FALSE(dlg.preview()->IsShowingLaserFont());
        dlg.edit(CTextDlg::IDC_FONT)->setText(kFont);
        dlg.ttfCheck()->setChecked(false);
        EXPECT_TRUE(dlg.preview()->IsShowingLaserFont());
        EXPECT_EQ(shown(dlg), hi);
    });
}

} // namespace
