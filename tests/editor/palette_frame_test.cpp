/*
 * Starts the whole application and checks that the main frame's two dock panels hold the palette
 * strip and the colour swatch. It also checks that the drawing colour begins on palette entry 0,
 * and that an editor opened by double-clicking the docked strip writes the picked colour into the
 * engine's palette entry.
 */
#include "../app/AppTestSupport.h"

#include "app/CMainFrame.h"
#include "app/CTOLVANApp.h"
#include "editor/CColorPalette.h"
#include "editor/CMyRGB.h"
#include "editor/dialogs/CColorPaletteDlg.h"
#include "engine/halvern.h"
#include "platform/widgets/ParamDialogRun.h"

#include <QDockWidget>
#include <QPushButton>
#include <QTest>

#include <memory>

TEST_F(AppTest, MainFramePanelsHoldTheStripAndTheSwatch)
{
    auto app = std::make_unique<CTOLVANApp>();
    ASSERT_TRUE(app->InitInstance({}));
    CMainFrame* frame = app->MainFrame();
    ASSERT_NE(frame, nullptr);
    // Menus are filled before the panels are read.
    frame->FillMenus();
    CColorPalette* strip = frame->PaletteStrip();
    CMyRGB* swatch = frame->ColorSwatch();
    ASSERT_NE(strip, nullptr);
    ASSERT_NE(swatch, nullptr);
    EXPECT_EQ(frame->PalettePanel()->widget(), strip);
    EXPECT_EQ(frame->RgbPanel()->widget(), swatch);
    // The swatch starts out white, whatever the palette holds.
    EXPECT_EQ(swatch->ColorText(), "R: 255 G: 255 B: 255");

    // At start the drawing colour is entry 0 of the track's palette.
    std::uint8_t r = 0, g = 0, b = 0;
    displaygetcolorbufferrgb(1, 0, 0, &r, &g, &b);
    EXPECT_EQ(g_cursorPoint.Color, 0);
    EXPECT_EQ(qRgb(g_cursorPoint.R, g_cursorPoint.G, g_cursorPoint.B), qRgb(r, g, b));

    // An editor opened from the docked strip edits that track's palette.
    const QPoint cell = strip->GetSwatchRect(2).center();
    // A click, then a double click and its release, in the order the platform delivers them; this
    // opens exactly one editor on entry 2.
    QTest::mouseClick(strip, Qt::LeftButton, {}, cell);
    QTest::mouseDClick(strip, Qt::LeftButton, {}, cell);
    QTest::mouseRelease(strip, Qt::LeftButton, {}, cell);
    ASSERT_EQ(strip->OpenEditors().size(), 1);
    // The colour dialog seam answers 3, 4, 5 for this one click and is cleared again at once, so
    // later tests inherit no responder.
    ParamDialog::setColorResponder([](const QString&, const QColor&) { return QColor(3, 4, 5); });
    strip->OpenEditors().front()->rgbButton()->click();
    ParamDialog::setColorResponder({});
    displaygetcolorbufferrgb(1, 0, 2, &r, &g, &b);
    EXPECT_EQ(qRgb(r, g, b), qRgb(3, 4, 5));
    EXPECT_EQ(g_cursorPoint.Color, 2);

    app.reset();
}
