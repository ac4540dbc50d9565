/*
 * Checks CTOLVANView, the editor's view widget, through the ViewTest fixture: makeView builds a
 * view of a given client size over the test document doc, and rendered() paints and returns the
 * image, whose sampled pixels or colour counts check the drawing. Other cases send mouse, wheel
 * and key events through QTest or QApplication::sendEvent, then read what reached a RecordingTool,
 * the document's layers, undo stack and counters, the scroll bars, the Profile settings or the
 * halvern trace. Several cases write Profile keys before building a view, because the view reads
 * them when it is constructed or started.
 */
#include "EditorTestSupport.h"

#include "editor/HardwareManagerDialog.h"
#include "engine/halvern.h"
#include "platform/Profile.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSlider>

#include <cmath>

namespace {

// Appends a two-point stroke at z 0.5 to o, with both points given the colour's red, green and
// blue parts, so that only the segment from the first point to the second is drawn in that colour.
void line(C3DObject& o, double x0, double y0, double x1, double y1, QRgb colour)
{
    C3DPoint a(x0, y0, 0.5), b(x1, y1, 0.5);
    // A blank flag marks the move leading into that point as blanked, so the jump from the layer's
    // previous point to the stroke's start is not drawn in the stroke's colour.
    a.Blank = true;
    a.SetRGB(qRed(colour), qGreen(colour), qBlue(colour));
    b.SetRGB(qRed(colour), qGreen(colour), qBlue(colour));
    o.AppendPoint(a);
    o.AppendPoint(b);
}

} // namespace

TEST_F(ViewTest, PaintsSquareGridAndCrossOfTheSettings)
{
    makeView({500, 500});
    view->m_bShowCrosshair = false;
    // Document colours are read blue-green-red, as the active-point case notes, and 0x00FF00 is
    // green in either order.
    doc->m_clrGrid = 0x00FF00; // green
    const QImage img = rendered();
    EXPECT_EQ(view->GetViewSize(), QSize(500, 500));
    // With the grid counts the view starts with, a 500-pixel square holds 14 x 14 one-pixel dots
    // in the grid colour, and the crosshair is off, so every green pixel is a grid dot.
    EXPECT_EQ(pixelsOfColour(img, qRgb(0, 255, 0)), 14 * 14);
    EXPECT_EQ(img.pixel(0, 0) & 0xFFFFFF, qRgb(200, 200, 200) & 0xFFFFFF); // border

    view->m_nGridX = 1; // one grid count on an axis: no dots
    EXPECT_EQ(pixelsOfColour(rendered(), qRgb(0, 255, 0)), 0);
    view->m_nGridX = 0; // a count of 0 is accepted without harm
    EXPECT_EQ(pixelsOfColour(rendered(), qRgb(0, 255, 0)), 0);

    // The grid count is still 0 from the step before, so the green pixels counted now all come
    // from the crosshair, which is drawn in the grid colour.
    view->m_bShowCrosshair = true;
    EXPECT_GT(pixelsOfColour(rendered(), qRgb(0, 255, 0)), 300); // the dotted cross
}

TEST_F(ViewTest, LayersMergeAndTheCurrentOneLiesOnTop)
{
    makeView({400, 400});
    view->m_bShowPoints = false;
    view->m_bShowCrosshair = false;
    view->m_bRGBDisplay = true;
    // A grid colour of 0 matches the black background, so grid dots cannot change any of the
    // pixels sampled below.
    doc->m_clrGrid = 0;
    line(doc->Layer(0), 0.1, 0.5, 0.9, 0.5, qRgb(255, 0, 0)); // current layer, red
    line(doc->Layer(3), 0.5, 0.1, 0.5, 0.9, qRgb(0, 0, 255)); // another layer: grey
    const QImage img = rendered();
    // In a 400-pixel square, (100, 200) is (0.25, 0.5), on the red line of the current layer;
    // (200, 100) is on the other layer's line, drawn grey whatever its own colour.
    EXPECT_EQ(img.pixel(100, 200) & 0xFFFFFF, qRgb(255, 0, 0) & 0xFFFFFF);
    EXPECT_EQ(img.pixel(200, 100) & 0xFFFFFF, qRgb(192, 192, 192) & 0xFFFFFF);
    // Where they cross the pens merge: red | grey.
    EXPECT_EQ(img.pixel(200, 200) & 0xFFFFFF, qRgb(255, 192, 192) & 0xFFFFFF);
    // The end pixel of a line is left out.
    EXPECT_EQ(img.pixel(360, 200) & 0xFFFFFF, 0u);
    // The red line ends at 0.9 x 400 = 360, so 360 stays black and 359 is the last red pixel.
    EXPECT_EQ(img.pixel(359, 200) & 0xFFFFFF, qRgb(255, 0, 0) & 0xFFFFFF);
    // The blanked move into the first point is grey while blanked moves show.
    doc->Layer(0).InsertPoint(1, C3DPoint(0.1, 0.1, 0.5));
    doc->Layer(0).SetBlank(1, false);
    EXPECT_EQ(rendered().pixel(40, 120) & 0xFFFFFF, qRgb(127, 127, 127) & 0xFFFFFF);
    // With this flag cleared the blanked move is no longer drawn, leaving the black background at
    // the same pixel.
    doc->m_bShowBlanked[0] = 0;
    EXPECT_EQ(rendered().pixel(40, 120) & 0xFFFFFF, 0u);
}

TEST_F(ViewTest, DotsMarkActivePointsOfTheCurrentLayerOnly)
{
    makeView({400, 400});
    view->m_bRGBDisplay = true;
    // Read blue-green-red, 0x00FFFF has red and green full and blue 0, which is qRgb(255, 255, 0)
    // below.
    doc->m_clrActivePoint = 0x00FFFF; // yellow as a colour reference (blue-green-red)
    doc->Layer(0).AppendPoint(C3DPoint(0.25, 0.25, 0.5));
    doc->Layer(0).SetActive(1, true);
    doc->Layer(1).AppendPoint(C3DPoint(0.75, 0.75, 0.5));
    doc->Layer(1).SetActive(1, true);
    doc->Layer(0).m_nCurrent = 5; // no marker
    const QImage img = rendered();
    // The active point of the current layer at (0.25, 0.25) gets a dot in the active-point colour
    // at (100, 100); the active point of layer 1 at (300, 300) only shows in the grey used for
    // other layers.
    EXPECT_EQ(img.pixel(100, 100) & 0xFFFFFF, qRgb(255, 255, 0) & 0xFFFFFF);
    EXPECT_EQ(img.pixel(300, 300) & 0xFFFFFF, qRgb(192, 192, 192) & 0xFFFFFF);
}

TEST_F(ViewTest, XorPreviewDrawnTwiceLeavesTheImage)
{
    makeView({400, 400});
    line(doc->Layer(0), 0.1, 0.2, 0.8, 0.7, qRgb(255, 255, 255));
    // Called for its painting only, so that Image() holds the finished picture as the baseline.
    rendered();
    const QImage before = view->Image();
    auto preview = std::make_unique<C3DObject>();
    line(*preview, 0.0, 0.0, 1.0, 1.0, qRgb(10, 200, 30));
    // A third point makes the preview three points long, which the rubber band's count of 3 below
    // checks.
    preview->AppendPoint(C3DPoint(0.1, 0.9, 0.5));
    view->DrawXorPicture(*preview);
    EXPECT_NE(view->Image(), before);
    view->DrawXorPicture(*preview);
    // Drawing the same preview a second time inverts the same pixels back, restoring the image
    // exactly.
    EXPECT_EQ(view->Image(), before);

    RecordingTool tool;
    tool.ShowInViews(doc.get(), *preview);
    EXPECT_EQ(tool.m_rubberBand->GetPointCount(), 3);
    // Handing the tool's own rubber band back ends with the picture as it was, so the preview the
    // first call showed is gone from the view.
    tool.ShowInViews(doc.get(), tool.m_rubberBand);
    EXPECT_EQ(view->Image(), before);
}

TEST_F(ViewTest, APaintKeepsTheXorPreviewUntilTheViewIsInvalidated)
{
    makeView({400, 400});
    view->repaint();
    const QImage clean = view->Image();
    auto preview = std::make_unique<C3DObject>();
    line(*preview, 0.1, 0.1, 0.9, 0.9, qRgb(255, 255, 255));
    view->DrawXorPicture(*preview);
    view->repaint();
    EXPECT_NE(view->Image(), clean); // still on screen after a paint
    // RedrawAllViews marks the picture stale, so the next paint rebuilds it from the document and
    // the preview that survived the earlier repaint is lost.
    doc->RedrawAllViews();
    view->repaint();
    EXPECT_EQ(view->Image(), clean);
}

TEST_F(ViewTest, MouseButtonsReachTheToolAsItExpectsThem)
{
    makeView({400, 400});
    RecordingTool tool;
    doc->m_pTool = &tool;
    QWidget* vp = view->viewport();
    QTest::mousePress(vp, Qt::LeftButton, Qt::ShiftModifier, QPoint(100, 200));
    QTest::mouseRelease(vp, Qt::LeftButton, Qt::ShiftModifier, QPoint(100, 200));
    QTest::mousePress(vp, Qt::RightButton, Qt::NoModifier, QPoint(10, 20));
    QTest::mouseRelease(vp, Qt::RightButton, Qt::NoModifier, QPoint(10, 20));
    QTest::mousePress(vp, Qt::MiddleButton, Qt::NoModifier, QPoint(30, 30));
    QTest::mouseRelease(vp, Qt::MiddleButton, Qt::NoModifier, QPoint(30, 30));
    // Six button events give five calls: the middle press is held back from the tool, while its
    // release is passed on.
    ASSERT_EQ(tool.calls.size(), 5u);
    EXPECT_EQ(tool.calls[0].kind, 'd');
    // The release still reports the left button and Shift, as the press did; (100, 200) in a
    // 400-pixel square is (0.25, 0.5).
    EXPECT_EQ(tool.calls[0].flags, MK_LBUTTON | MK_SHIFT);
    EXPECT_DOUBLE_EQ(tool.calls[0].point.X, 0.25);
    EXPECT_DOUBLE_EQ(tool.calls[0].point.Y, 0.5);
    EXPECT_EQ(tool.calls[1].kind, 'u');
    EXPECT_EQ(tool.calls[1].flags, MK_LBUTTON | MK_SHIFT);
    EXPECT_EQ(tool.calls[2].flags, MK_RBUTTON);
    EXPECT_EQ(tool.calls[3].kind, 'u');
    EXPECT_EQ(tool.calls[4].kind, 'u'); // the middle release, never the press
    EXPECT_EQ(tool.calls[4].flags, MK_MBUTTON);
    // The last event was at x = 30, so the shared cursor point ends at 30 / 400 = 0.075.
    EXPECT_DOUBLE_EQ(g_cursorPoint.X, 30 / 400.0);
}

TEST_F(ViewTest, WheelZoomKeepsThePointUnderTheMouse)
{
    makeView({400, 400});
    // Enlarging the square to 450 in a 400-pixel client makes it scroll, so keeping the point
    // under the mouse needs a change of scroll position.
    view->SetViewSize(450, 450);
    ASSERT_EQ(view->GetViewSize(), QSize(450, 450));
    moveMouse(view->viewport(), QPoint(200, 200));
    double u0, v0;
    view->PixelToNormalized(200, 200, u0, v0);
    QWheelEvent up(QPointF(200, 200), view->mapToGlobal(QPointF(200, 200)), QPoint(),
                   QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &up);
    // One wheel notch up adds 50 pixels, 450 to 500, and the normalized point under (200, 200)
    // moves by less than 3 pixels' worth.
    EXPECT_EQ(view->GetViewSize(), QSize(500, 500));
    double u1, v1;
    view->PixelToNormalized(200, 200, u1, v1);
    EXPECT_NEAR(u1, u0, 3.0 / 500);
    for (int k = 0; k < 10; ++k) {
        QWheelEvent down(QPointF(200, 200), view->mapToGlobal(QPointF(200, 200)), QPoint(),
                         QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &down);
    }
    // Ten notches down would take 500 below zero in steps of 50, but the square stops at 200 after
    // six of them and stays there.
    EXPECT_EQ(view->GetViewSize(), QSize(200, 200));
}

TEST_F(ViewTest, MiddleDragPansOnlyWhenTheSquareCanScroll)
{
    makeView({400, 400});
    RecordingTool tool;
    doc->m_pTool = &tool;
    QWidget* vp = view->viewport();
    // The square fits: nothing at all happens during the drag.
    QTest::mousePress(vp, Qt::MiddleButton, Qt::NoModifier, QPoint(100, 100));
    QMouseEvent move(QEvent::MouseMove, QPointF(200, 200), QPointF(200, 200), Qt::NoButton,
                     Qt::MiddleButton, Qt::NoModifier);
    const C3DPoint before = g_cursorPoint;
    QApplication::sendEvent(vp, &move);
    // With the 400-pixel square fitting its 400-pixel client, the middle drag neither reaches the
    // tool nor moves the cursor point.
    EXPECT_TRUE(tool.calls.empty());
    EXPECT_EQ(g_cursorPoint.X, before.X);

    // The middle button is still held; growing the square now makes the same move scroll, so
    // whether to pan is settled at the move, since the press came while the square still fit.
    view->SetViewSize(1400, 1400);
    const int h = view->horizontalScrollBar()->value();
    const int v = view->verticalScrollBar()->value();
    QApplication::sendEvent(vp, &move);
    // Dragging right and down scrolls left and up, as a hand pulls paper.
    EXPECT_LT(view->horizontalScrollBar()->value(), h);
    EXPECT_LT(view->verticalScrollBar()->value(), v);
    // Dragging back scrolls back.
    QMouseEvent back(QEvent::MouseMove, QPointF(100, 100), QPointF(100, 100), Qt::NoButton,
                     Qt::MiddleButton, Qt::NoModifier);
    // Moving back to the press position restores both scroll values exactly, so the pan follows
    // the mouse offset and does not build up.
    QApplication::sendEvent(vp, &back);
    EXPECT_EQ(view->horizontalScrollBar()->value(), h);
    EXPECT_EQ(view->verticalScrollBar()->value(), v);
    QTest::mouseRelease(vp, Qt::MiddleButton, Qt::NoModifier, QPoint(100, 100));
}

TEST_F(ViewTest, ScrollBarArrowsStepTenPixelsAndPagesFifty)
{
    makeView({400, 400});
    view->SetViewSize(1400, 1400);
    for (QScrollBar* bar : {view->horizontalScrollBar(), view->verticalScrollBar()}) {
        // The bars show once the event loop has seen their new ranges.
        ASSERT_TRUE(QTest::qWaitFor([bar] { return bar->isVisible(); }, 2000));
        // From 300 the expected clicks are arrow add to 310, arrow back to 300, page add to 350
        // and page back to 300: steps of 10 and 50.
        bar->setValue(300);
        // The style option is rebuilt from the bar so the style gives the arrow and page areas
        // where this bar actually draws them.
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = bar->orientation();
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = option.sliderValue = bar->value();
        option.pageStep = bar->pageStep();
        option.singleStep = bar->singleStep();
        auto centreOf = [&](QStyle::SubControl part) {
            return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar).center();
        };
        const struct {
            QStyle::SubControl part;
            int value;
        } clicks[] = {{QStyle::SC_ScrollBarAddLine, 310},
                      {QStyle::SC_ScrollBarSubLine, 300},
                      {QStyle::SC_ScrollBarAddPage, 350},
                      {QStyle::SC_ScrollBarSubPage, 300}};
        for (const auto& c : clicks) {
            // The page areas lie on either side of the slider, so the option follows the bar's
            // value before each click, otherwise a page click could land on the slider itself.
            option.sliderPosition = option.sliderValue = bar->value();
            QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, centreOf(c.part));
            EXPECT_EQ(bar->value(), c.value) << c.part;
        }
        // The view scrolled with its bar.
        const QPoint scroll = view->GetScrollPosition();
        // After the last click the bar is back at 300, and the view's scroll position on that axis
        // must match it.
        EXPECT_EQ(bar->orientation() == Qt::Horizontal ? scroll.x() : scroll.y(), 300);
    }
}

TEST_F(ViewTest, ArrowKeysNudgeTheSelectionWithAnUndoCopy)
{
    makeView({400, 400});
    doc->Layer(0).AppendPoint(C3DPoint(0.5, 0.5, 0.5));
    doc->Layer(0).SetActive(1, true);
    doc->m_pTool = &doc->m_moveTool;
    view->setFocus();
    const int top = doc->m_undo.Count();
    QTest::keyClick(view.get(), Qt::Key_Up);
    // One Up press with the move tool moves the selected point up by 0.1, from 0.5 to 0.4.
    EXPECT_DOUBLE_EQ(doc->Layer(0).GetY(1), 0.4);
    QTest::keyClick(view.get(), Qt::Key_Up, Qt::ShiftModifier | Qt::ControlModifier);
    // With Shift and Control the step is 0.001: 0.4 to 0.399.
    EXPECT_NEAR(doc->Layer(0).GetY(1), 0.399, 1e-12);
    EXPECT_EQ(doc->m_undo.Count(), top + 2);
    // Every key reaching the view with the move tool updates the laser,
    // the modifier keys included; only arrows take undo copies.
    EXPECT_EQ(doc->updates, 4);
    // One Undo takes back only the fine step, returning y to 0.4.
    doc->Undo();
    EXPECT_DOUBLE_EQ(doc->Layer(0).GetY(1), 0.4);
    // Each arrow acts its own way along its own axis of the front view, for
    // each nudging tool, and Shift makes each step finer: the point starts at
    // (0.7, 0.6), off the view's centre by different amounts in x and y.
    const auto turned = [](double degrees) { // Up and Left turn x toward y
        const double r = degrees * M_PI / 180;
        return QPointF(0.5 + 0.2 * std::cos(r) - 0.1 * std::sin(r),
                       0.5 + 0.2 * std::sin(r) + 0.1 * std::cos(r));
    };
    const auto shift = Qt::ShiftModifier;
    const struct {
        CTool* tool;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        QPointF to;
    } arrows[] = {
        {&doc->m_moveTool, Qt::Key_Up, {}, {0.7, 0.5}},
        {&doc->m_moveTool, Qt::Key_Down, {}, {0.7, 0.7}},
        {&doc->m_moveTool, Qt::Key_Left, {}, {0.6, 0.6}},
        {&doc->m_moveTool, Qt::Key_Right, {}, {0.8, 0.6}},
        {&doc->m_moveTool, Qt::Key_Up, shift, {0.7, 0.59}},
        {&doc->m_moveTool, Qt::Key_Right, shift, {0.71, 0.6}},
        {&doc->m_moveTool, Qt::Key_Left, Qt::ControlModifier, {0.699, 0.6}},
        {&doc->m_rotateTool, Qt::Key_Up, {}, turned(5)},
        {&doc->m_rotateTool, Qt::Key_Left, {}, turned(5)},
        {&doc->m_rotateTool, Qt::Key_Down, {}, turned(-5)},
        {&doc->m_rotateTool, Qt::Key_Right, {}, turned(-5)},
        {&doc->m_rotateTool, Qt::Key_Up, shift, turned(1)},
        {&doc->m_rotateTool, Qt::Key_Down, shift, turned(-1)},
        {&doc->m_scaleTool, Qt::Key_Up, {}, {0.7, 0.61}},
        {&doc->m_scaleTool, Qt::Key_Down, {}, {0.7, 0.59}},
        {&doc->m_scaleTool, Qt::Key_Left, {}, {0.68, 0.6}},
        {&doc->m_scaleTool, Qt::Key_Right, {}, {0.72, 0.6}},
        {&doc->m_scaleTool, Qt::Key_Up, shift, {0.7, 0.601}},
        {&doc->m_scaleTool, Qt::Key_Down, shift, {0.7, 0.599}},
        {&doc->m_scaleTool, Qt::Key_Left, shift, {0.698, 0.6}},
        {&doc->m_scaleTool, Qt::Key_Right, shift, {0.702, 0.6}},
    };
    for (const auto& a : arrows) {
        SCOPED_TRACE(testing::Message() << a.key << " " << a.mods);
        doc->m_pTool = a.tool;
        // The point is put back at (0.7, 0.6) before each case, so every expected position is
        // measured from the same start.
        doc->Layer(0).SetX(1, 0.7);
        doc->Layer(0).SetY(1, 0.6);
        QTest::keyClick(view.get(), a.key, a.mods);
        EXPECT_NEAR(doc->Layer(0).GetX(1), a.to.x(), 1e-6);
        EXPECT_NEAR(doc->Layer(0).GetY(1), a.to.y(), 1e-6);
        // Front-view arrows act only on x and y; z must stay at 0.5.
        EXPECT_DOUBLE_EQ(doc->Layer(0).GetZ(1), 0.5);
    }
    doc->m_pTool = &doc->m_moveTool;
    doc->Layer(0).SetX(1, 0.5);
    // Puts the point back where the first part left it, at (0.5, 0.4).
    doc->Layer(0).SetY(1, 0.4);

    // Holding an arrow key: the auto-repeats nudge on, and the whole hold is
    // one undo step for each of the nudging tools.
    const auto hold = [&](Qt::Key key, int repeats) {
        // Sends repeats + 1 presses, every one after the first flagged as auto-repeat, then a
        // single release.
        for (int i = 0; i <= repeats; ++i) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), i > 0);
            QApplication::sendEvent(view.get(), &press);
        }
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(view.get(), &release);
    };
    // Scaling along x about the centre leaves a point at x = 0.5 where it is, so x is moved off to
    // 0.3 so that every tool's Right nudge must change it.
    doc->Layer(0).SetX(1, 0.3);
    for (CTool* nudging :
         std::initializer_list<CTool*>{&doc->m_moveTool, &doc->m_rotateTool, &doc->m_scaleTool}) {
        doc->m_pTool = nudging;
        const C3DObject before = doc->Layer(0);
        const int held = doc->m_undo.Count();
        hold(Qt::Key_Right, 3);
        EXPECT_NE(doc->Layer(0).GetX(1), before.GetX(1));
        // Four presses of one hold give a single undo copy; the lone press that follows gives a
        // second one, and two undos restore the point.
        EXPECT_EQ(doc->m_undo.Count(), held + 1);
        hold(Qt::Key_Right, 0); // a new press is a new step
        EXPECT_EQ(doc->m_undo.Count(), held + 2);
        doc->Undo();
        doc->Undo();
        EXPECT_DOUBLE_EQ(doc->Layer(0).GetX(1), before.GetX(1));
        EXPECT_DOUBLE_EQ(doc->Layer(0).GetY(1), before.GetY(1));
    }

    // The copy tool is not the move tool: no nudge.
    doc->m_pTool = &doc->m_copyTool;
    QTest::keyClick(view.get(), Qt::Key_Up);
    // With the copy tool, Up leaves y at 0.4.
    EXPECT_DOUBLE_EQ(doc->Layer(0).GetY(1), 0.4);
}

TEST_F(ViewTest, ViewKeysForBlankedMovesPreviewSegmentsAndEscape)
{
    makeView({400, 400});
    RecordingTool tool;
    doc->m_pTool = &tool;
    for (int i = 1; i <= 6; ++i)
        doc->Layer(0).AppendPoint(C3DPoint(i / 10.0, 0.5, 0.5));
    doc->Layer(0).SetBlank(1, true);
    doc->Layer(0).SetBlank(4, true);
    view->setFocus();
    QTest::keyClick(view.get(), Qt::Key_H);
    // H switches the blanked moves off for layer 0; they start shown.
    EXPECT_EQ(doc->m_bShowBlanked[0], 0);
    QTest::keyClick(view.get(), Qt::Key_O);
    EXPECT_EQ(doc->previewToggles, 1);
    QTest::keyClick(view.get(), Qt::Key_F1, Qt::ControlModifier);
    EXPECT_EQ(doc->outputToggles, 1);
    QTest::keyClick(view.get(), Qt::Key_Plus, Qt::KeypadModifier);
    // Keypad plus selects the run that starts at blanked point 1 and stops before the next blanked
    // point 4: 1 and 3 are active, 4 is not.
    EXPECT_TRUE(doc->Layer(0).IsActive(1) && doc->Layer(0).IsActive(3));
    EXPECT_FALSE(doc->Layer(0).IsActive(4));
    ASSERT_FALSE(tool.calls.empty());
    EXPECT_EQ(tool.calls.back().flags, 0x6Bu); // the tool gets the key code too
    QTest::keyClick(view.get(), Qt::Key_Escape);
    // Escape returns to tool number 0, which is the select tool.
    EXPECT_EQ(doc->m_nTool, 0);
    EXPECT_EQ(doc->m_pTool, &doc->m_selectTool);
}

TEST_F(ViewTest, MouseToLaserNeverTakesPointsOfAFullPicture)
{
    makeView({400, 400});
    C3DObject& layer = doc->Layer(0);
    for (int i = 0; i < C3DObject::kMaxPoints; ++i)
        layer.AppendPoint(C3DPoint(0.3, 0.3, 0.5));
    // Sets the last point's x to 0.9, a marker that must survive the mouse moves below.
    layer.SetX(C3DObject::kMaxPoints, 0.9);
    doc->m_bMouseToLaser = true;
    moveMouse(view->viewport(), QPoint(100, 100));
    // With mouse-to-laser on and the layer full, the move neither adds a point nor changes the
    // last one, yet the laser is still updated at least once.
    EXPECT_EQ(layer.GetPointCount(), C3DObject::kMaxPoints);
    EXPECT_EQ(layer.GetX(C3DObject::kMaxPoints), 0.9);
    EXPECT_GE(doc->updates, 1);

    layer.SetPointCount(3);
    moveMouse(view->viewport(), QPoint(120, 100));
    // With only three points the move still adds none, so the cursor position is never written
    // into the layer.
    EXPECT_EQ(layer.GetPointCount(), 3);
}

TEST_F(ViewTest, StartTimerOpensThePreviewOnceAndControlCenterNeedsATestPicture)
{
    // A first start, with nothing stored, opens the preview as a stored 1
    // does; a stored 0 keeps it closed.
    for (const auto& [stored, opens] : {std::pair{-1, 1}, {0, 0}, {1, 1}}) {
        // -1 stands for no stored value: the key is removed rather than written.
        SCOPED_TRACE(stored);
        if (stored < 0)
            Profile::remove("LaserPreview", "Mode");
        else
            Profile::writeInt("LaserPreview", "Mode", stored);
        // A fresh document per case, so previewOpens counts only this view's start.
        TestDocument fresh;
        CTOLVANView first(&fresh);
        first.show();
        // Waits up to two seconds for timer 5 to stop before previewOpens is read.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !first.IsTimerRunning(5); }, 2000));
        EXPECT_EQ(fresh.previewOpens, opens);
    }

    Profile::writeInt("LaserPreview", "Mode", 1);
    makeView({300, 300});
    CTOLVANView second(doc.get());
    second.show();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !view->IsTimerRunning(5) && !second.IsTimerRunning(5); }, 2000));
    // A second view over the same document does not open the preview again: the count stays at 1.
    EXPECT_EQ(doc->previewOpens, 1);

    Profile::writeInt("ScanningParameter", "ShowTestPic", 1);
    view->OnControlCenter();
    for (int id : {1, 2, 3})
        EXPECT_FALSE(view->IsTimerRunning(id)) << id;
    Profile::writeInt("ScanningParameter", "ShowTestPic", 0);
    view->OnControlCenter();
    EXPECT_TRUE(view->IsTimerRunning(1));
}

TEST_F(ViewTest, ATestPictureRunsUntilTheHardwareManagerCloses)
{
    makeView({300, 300});
    installHardwareManager(nullptr);
    Profile::writeInt("ScanningParameter", "ShowTestPic", 1);
    // The path names no existing file; the timers and the hardware status below are still expected
    // to start.
    Profile::writeString("Setting", "TestPicture", "/nowhere/test.pic");
    view->OnControlCenter();
    EXPECT_TRUE(view->IsTimerRunning(2));
    EXPECT_TRUE(view->IsTimerRunning(3));
    // The low byte of status 1 reads 1 while the test picture runs and 0 once the dialog closes.
    EXPECT_EQ(HWManagerGetStatus(1) & 0xFF, 1);
    auto* dialog = qobject_cast<HardwareManagerDialog*>(QApplication::activeModalWidget());
    // The dialog may be shown without being modal, so top-level widgets are searched too, and a
    // dialog found there replaces the modal-widget result.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<HardwareManagerDialog*>(w))
            dialog = d;
    ASSERT_NE(dialog, nullptr);
    dialog->close();
    EXPECT_EQ(HWManagerGetStatus(1) & 0xFF, 0);
    // Closing the dialog stops timer 3, timer 1 runs again within two seconds, and the laser is
    // updated at least once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->IsTimerRunning(1); }, 2000));
    EXPECT_FALSE(view->IsTimerRunning(3));
    EXPECT_GE(doc->updates, 1);
}

TEST_F(ViewTest, StatusTextsFollowTheCursor)
{
    makeView({400, 400});
    QSignalSpy spy(view.get(), &CTOLVANView::statusText);
    doc->Layer(0).AppendPoint(C3DPoint());
    // (100, 300) in a 400-pixel square is (0.25, 0.75), the X and Y texts expected below.
    moveMouse(view->viewport(), QPoint(100, 300));
    ASSERT_GE(spy.size(), 5);
    QStringList texts;
    for (const auto& args : spy)
        texts << args.at(1).toString();
    EXPECT_TRUE(texts.contains("CAT Index: 0 Front, Layer: 0"));
    EXPECT_TRUE(texts.contains("X 0.25"));
    EXPECT_TRUE(texts.contains("Y 0.75"));
    EXPECT_TRUE(texts.contains("Count 1"));
}

TEST_F(ViewTest, ConstructionSendsTheScanningParametersToTrack1)
{
    halvern_trace_enable(true);
    // Taking the trace before construction empties what was recorded earlier, so only the
    // constructor's calls are compared.
    halvern_trace_take();
    CTOLVANView v(doc.get());
    halvern_trace_enable(false);
    EXPECT_THAT(halvernTraceLines(),
                ::testing::ElementsAre(
                    "displaydynamicint(1, 0, 5, 2, 2, 5, 1500, 1200)", "displaytostartpoint(1, 10)",
                    "displayopt2dval(1, 5, 10, 5, 5)", "displaypicpersec(1, 10)",
                    "displaypointrate(1, 25)", "displayworld(1, 0, 0)", "displayupdate(1)"));
}

TEST_F(ViewTest, AFreshViewShowsThePointsOwnColours)
{
    // No laser update has run: the point's colour index must not decide.
    makeView({400, 400});
    view->m_bShowPoints = false;
    view->m_bShowCrosshair = false;
    doc->m_clrGrid = 0;
    line(doc->Layer(0), 0.1, 0.5, 0.9, 0.5, qRgb(10, 200, 30));
    // Gives the second point colour index 5; the pixel must still show the RGB set on it by
    // line(), since no laser update has yet given the index a meaning.
    doc->Layer(0).SetColor(2, 5);
    EXPECT_EQ(rendered().pixel(200, 200) & 0xFFFFFF, qRgb(10, 200, 30) & 0xFFFFFF);
}

TEST_F(ViewTest, KeysReleasedInAnotherWindowDoNotStayHeld)
{
    makeView({400, 400});
    for (int i = 1; i <= 6; ++i)
        doc->Layer(0).AppendPoint(C3DPoint(i / 10.0, 0.5, 0.5));
    doc->Layer(0).SetBlank(1, true);
    doc->Layer(0).SetBlank(4, true);
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    view->setFocus();

    // Keypad plus goes down in the view; the user then works in another
    // window, where the key comes up.
    QTest::keyPress(view.get(), Qt::Key_Plus, Qt::KeypadModifier);
    // The selection made by the keypad plus press, kept to compare against after returning to the
    // view.
    const C3DObject selected = doc->Layer(0);
    QLineEdit other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // The release goes to the other window, so the view never sees it.
    QTest::keyRelease(&other, Qt::Key_Plus, Qt::KeypadModifier);
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    view->setFocus();

    // Back in the view, H only shows or hides the blanked moves.
    QTest::keyClick(view.get(), Qt::Key_H);
    EXPECT_EQ(doc->m_bShowBlanked[0], 0);
    // The selection must match the copy taken right after the press, so H changed nothing but the
    // blanked-move flag.
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(doc->Layer(0).IsActive(i), selected.IsActive(i)) << i;
}

TEST_F(ViewTest, WheelZoomKeepsThePointUnderTheMouseWhenAScrollBarComesOrGoes)
{
    // A wide client: a 400-pixel square needs only the vertical bar, a
    // 450-pixel one both.
    makeView({450, 300});
    // In the 450 x 300 client a 400 square is narrower than the client but taller, so only the
    // vertical bar is needed.
    view->SetViewSize(400, 400);
    QApplication::processEvents(); // the scroll bars show or hide
    QScrollBar* h = view->horizontalScrollBar();
    ASSERT_FALSE(h->isVisible());
    ASSERT_TRUE(view->verticalScrollBar()->isVisible());
    const QPoint at(100, 250); // where both ranges allow keeping it
    const auto underMouse = [&] {
        double u, v;
        view->PixelToNormalized(at.x(), at.y(), u, v);
        return QPointF(u, v);
    };
    const auto wheel = [&](int delta) {
        moveMouse(view->viewport(), at);
        QWheelEvent e(QPointF(at), view->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &e);
        QApplication::processEvents();
        // The scroll position is whole pixels.
        return 1.0 / view->GetViewSize().width() + 1e-9;
    };

    QPointF before = underMouse();
    double pixel = wheel(120);
    // One notch up makes the square 450, which with the vertical bar taking width no longer fits
    // across, so the horizontal bar appears.
    ASSERT_TRUE(h->isVisible());
    EXPECT_NEAR(underMouse().x(), before.x(), pixel);
    EXPECT_NEAR(underMouse().y(), before.y(), pixel);

    // Back out: the horizontal bar goes, the square fits across and only
    // the vertical position can keep the point.
    before = underMouse();
    pixel = wheel(-120);
    ASSERT_FALSE(h->isVisible());
    EXPECT_NEAR(underMouse().y(), before.y(), pixel);
}

// Without a size of the user's the square is as large as its pane shows
// whole, and follows the pane; a size the user sets (here with the wheel)
// is kept and is what the next start shows.
TEST_F(ViewTest, WithoutAStoredSizeTheSquareFitsItsPaneUntilTheUserSetsOne)
{
    // Settings group the view reads its stored square size from.
    const QString v = QStringLiteral("TOLVANView");
    const struct {
        const char* what;
        int storedX, storedY; // 0: not stored
        bool fits;
        int side; // in a 400 x 300 pane
    } cases[] = {
        {"first start", 0, 0, true, 300},
        {"half a stored size", 600, 0, true, 300},
        {"a stored size", 500, 500, false, 450},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Profile::remove(v, "VIEWSIZEX");
        Profile::remove(v, "VIEWSIZEY");
        if (c.storedX)
            Profile::writeInt(v, "VIEWSIZEX", c.storedX);
        if (c.storedY)
            Profile::writeInt(v, "VIEWSIZEY", c.storedY);
        // A new view for each case, so its constructor reads the keys just written or removed.
        view = std::make_unique<CTOLVANView>(doc.get());
        view->resize(400, 300);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        EXPECT_EQ(view->FitsPane(), c.fits);
        // In a 400 x 300 pane a fitting square takes the smaller side, 300; a stored 500 x 500
        // size gives a 450 square that needs scroll bars.
        EXPECT_EQ(view->GetViewSize(), QSize(c.side, c.side));
        EXPECT_EQ(view->horizontalScrollBar()->isVisibleTo(view.get()), !c.fits);
        // The visible part equals the whole square only when the square fits its pane.
        EXPECT_EQ(view->VisibleSquare() == QRect(0, 0, c.side, c.side), c.fits);
        // Destroying the view is when a size would be written; only the case that wrote a key
        // itself has one afterwards.
        view.reset();
        // A size that only followed the pane is not stored.
        EXPECT_EQ(Profile::contains(v, "VIEWSIZEX"), c.storedX != 0);
    }

    Profile::remove(v, "VIEWSIZEX");
    Profile::remove(v, "VIEWSIZEY");
    view = std::make_unique<CTOLVANView>(doc.get());
    view->resize(400, 300);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    view->resize(520, 460);
    // A fitting square follows the pane's smaller side: 460 for 520 x 460, the floor of 200 for
    // 150 x 120, and 300 again for 400 x 300.
    EXPECT_EQ(view->GetViewSize(), QSize(460, 460));
    view->resize(150, 120); // never below 200: scroll bars then
    EXPECT_EQ(view->GetViewSize(), QSize(200, 200));
    view->resize(400, 300);
    EXPECT_EQ(view->GetViewSize(), QSize(300, 300));

    QWheelEvent up(QPointF(100, 100), view->mapToGlobal(QPointF(100, 100)), QPoint(),
                   QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &up);
    // One notch up grows the 300 square by 50 to 350 and makes it the user's size, so it stops
    // fitting and no longer follows the pane.
    EXPECT_EQ(view->GetViewSize(), QSize(350, 350));
    EXPECT_FALSE(view->FitsPane());
    view->resize(520, 460);
    EXPECT_EQ(view->GetViewSize(), QSize(350, 350));
    view.reset();
    // The user's 350 is stored with kStoredSizeMargin added on each axis.
    EXPECT_EQ(Profile::getInt(v, "VIEWSIZEX", 0), 350 + CTOLVANView::kStoredSizeMargin);
    EXPECT_EQ(Profile::getInt(v, "VIEWSIZEY", 0), 350 + CTOLVANView::kStoredSizeMargin);
}
