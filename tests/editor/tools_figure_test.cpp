#include "tools_support.h"

#include <climits>
#include <cmath>
#include <numbers>

// The figure tools driven by the mouse in a 400 x 400 front view: one pixel
// is 1/400 of the picture, so (200, 200) is the picture's centre.

namespace {

constexpr double kPx = 1.0 / 400;

class FigureTest : public ToolTest {
protected:
    // Makes the tool current as the document's selection does: the spiral,
    // wave, X-corners and star tools restart on every selection.
    void select(int id)
    {
        useTool(id);
        if (id >= 20)
            doc->m_pTool->OnActivate();
    }
    void pressAt(QPoint p, Qt::MouseButton b = Qt::LeftButton,
                 Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::mousePress(vp(), b, mods, p);
    }
    void releaseAt(QPoint p, Qt::MouseButton b = Qt::LeftButton,
                   Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::mouseRelease(vp(), b, mods, p);
    }
    // Press, one move with the button held, release: a two-point figure.
    void dragFigure(QPoint from, QPoint to, Qt::MouseButton b = Qt::LeftButton,
                    Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        pressAt(from, b, mods);
        moveMouse(vp(), to, b, mods);
        releaseAt(to, b, mods);
    }
    // The three clicks of the wave and star tools: a drag, a free move, a click.
    void threeClicks(QPoint start, QPoint second, QPoint third,
                     Qt::MouseButton first = Qt::LeftButton)
    {
        dragFigure(start, second, first);
        moveMouse(vp(), third);
        pressAt(third);
        releaseAt(third);
    }
    void expectAt(int i, double x, double y, double tolerance = 1e-9)
    {
        SCOPED_TRACE(i);
        EXPECT_NEAR(layer().GetX(i), x, tolerance);
        EXPECT_NEAR(layer().GetY(i), y, tolerance);
    }
    double distanceFrom(int i, double cx, double cy)
    {
        return std::hypot(layer().GetX(i) - cx, layer().GetY(i) - cy);
    }
    int blankCount()
    {
        int n = 0;
        for (int i = 1; i <= layer().GetPointCount(); ++i)
            n += layer().IsBlank(i);
        return n;
    }
    void snapTo(int lines)
    {
        view->m_bSnap = true;
        view->m_nGridX = view->m_nGridY = lines;
    }
};

} // namespace

// ---- what all figure tools share -------------------------------------------

TEST_F(FigureTest, PreviewFollowsTheDragAndTheReleaseAppendsItInOneUndoStep)
{
    for (int id : {4, 5, 20, 22}) {
        SCOPED_TRACE(id);
        select(id);
        layer().SetPointCount(0);
        const QImage before = rendered();
        const int top = undoTop(), updates = doc->updates;
        pressAt({200, 200});
        moveMouse(vp(), {260, 150}, Qt::LeftButton);
        moveMouse(vp(), {250, 240}, Qt::LeftButton);
        CTool* tool = doc->m_pTool;
        auto shown = std::make_unique<C3DObject>(tool->m_rubberBand);
        ASSERT_GT(shown->GetPointCount(), 0);
        EXPECT_EQ(layer().GetPointCount(), 0); // the preview never touches the picture
        EXPECT_EQ(undoTop(), top);
        // Only the latest preview is on screen: drawing it again restores the view.
        EXPECT_NE(view->Image(), before);
        view->DrawXorPicture(*shown);
        EXPECT_EQ(view->Image(), before);
        view->DrawXorPicture(*shown);

        releaseAt({250, 240});
        EXPECT_FALSE(tool->m_bDown);
        ASSERT_EQ(layer().GetPointCount(), shown->GetPointCount());
        for (int i = 1; i <= shown->GetPointCount(); ++i) {
            ASSERT_EQ(layer().GetX(i), shown->GetX(i)) << i;
            ASSERT_EQ(layer().GetY(i), shown->GetY(i)) << i;
            ASSERT_EQ(layer().IsBlank(i), shown->IsBlank(i)) << i;
        }
        EXPECT_EQ(undoTop(), top + 1);
        EXPECT_EQ(doc->updates, updates + 1);
        doc->Undo();
        EXPECT_EQ(layer().GetPointCount(), 0);
    }
}

TEST_F(FigureTest, AReleaseWithoutAPressAppendsNothing)
{
    for (int id : {4, 5, 20, 21, 22, 23}) {
        SCOPED_TRACE(id);
        select(id);
        // A middle click ends a pan: only its release reaches the tool.
        pressAt({200, 200}, Qt::MiddleButton);
        releaseAt({200, 200}, Qt::MiddleButton);
        releaseAt({250, 250});
        EXPECT_EQ(layer().GetPointCount(), 0);
        EXPECT_EQ(undoTop(), 0);
        EXPECT_EQ(doc->updates, 0);
    }
}

TEST_F(FigureTest, EscapeEndsTheFigureInProgressAndItsPreview)
{
    for (int id : {4, 5, 20, 21, 22, 23}) {
        SCOPED_TRACE(id);
        select(id);
        const QImage clean = rendered();
        pressAt({200, 200});
        moveMouse(vp(), {260, 240}, Qt::LeftButton);
        QTest::keyClick(view.get(), Qt::Key_Escape);
        EXPECT_EQ(doc->m_pTool, &doc->m_selectTool);
        view->repaint();
        EXPECT_EQ(view->Image(), clean);
        releaseAt({260, 240});

        // Made current again without a restart, the tool has nothing left
        // of that drag: neither a pan's release nor a free move draws.
        useTool(id);
        pressAt({300, 300}, Qt::MiddleButton);
        releaseAt({300, 300}, Qt::MiddleButton);
        moveMouse(vp(), {320, 320});
        view->repaint();
        EXPECT_EQ(view->Image(), clean);
        EXPECT_EQ(layer().GetPointCount(), 0);
        useTool(0);
    }
}

TEST_F(FigureTest, AFigureNearTheLimitIsCutShort)
{
    select(4);
    for (int i = 0; i < C3DObject::kMaxPoints - 2; ++i)
        layer().AppendPoint(C3DPoint(0.1, 0.1, 0.5));
    dragFigure({100, 100}, {180, 130}, Qt::RightButton);
    ASSERT_EQ(layer().GetPointCount(), C3DObject::kMaxPoints);
    expectAt(C3DObject::kMaxPoints - 1, 0.25, 0.25);
    EXPECT_TRUE(layer().IsBlank(C3DObject::kMaxPoints - 1));
    expectAt(C3DObject::kMaxPoints, 0.45, 0.25);
}

TEST_F(FigureTest, CountsFarOutOfRangeStopAtAFullPicture)
{
    // Hand-edited settings: each figure ends when the picture is full, or
    // skips the turns that draw nothing, instead of running for minutes.
    select(5);
    doc->m_ellipseTool.m_nPoints = INT_MAX;
    dragFigure({200, 200}, {240, 200});
    EXPECT_EQ(layer().GetPointCount(), C3DObject::kMaxPoints);

    select(20);
    layer().SetPointCount(0);
    doc->m_spiralTool.m_nTurns = INT_MAX;
    doc->m_spiralTool.m_nPoints = 3;
    dragFigure({200, 200}, {240, 200});
    EXPECT_EQ(layer().GetPointCount(), C3DObject::kMaxPoints);
    layer().SetPointCount(0);
    doc->m_spiralTool.m_nPoints = 0; // turns of no length: the dark start and end only
    dragFigure({200, 200}, {240, 200});
    EXPECT_EQ(layer().GetPointCount(), 2);

    select(22);
    layer().SetPointCount(0);
    doc->m_xCorners.m_nPoints = INT_MAX;
    dragFigure({200, 200}, {200, 250});
    EXPECT_EQ(layer().GetPointCount(), C3DObject::kMaxPoints);

    select(23);
    layer().SetPointCount(0);
    doc->m_starTool.m_nCorners = INT_MAX;
    threeClicks({200, 200}, {200, 120}, {200, 170});
    EXPECT_EQ(layer().GetPointCount(), C3DObject::kMaxPoints);

    select(21);
    layer().SetPointCount(0);
    doc->m_waveTool.m_nPoints = INT_MAX;
    doc->m_waveTool.m_nPostPoints = INT_MAX;
    threeClicks({100, 200}, {300, 200}, {150, 160});
    EXPECT_EQ(layer().GetPointCount(), C3DObject::kMaxPoints);
}

// ---- rectangle -------------------------------------------------------------

TEST_F(FigureTest, RectangleLeftDragMakesASquareRightDragFollowsThePointer)
{
    select(4);
    g_cursorPoint.Repeats = 2;
    g_cursorPoint.SetRGB(10, 200, 30);
    struct Case {
        QPoint to;
        Qt::MouseButton button;
        QPoint corner;
    };
    const Case cases[] = {
        {{180, 130}, Qt::LeftButton, {130, 130}}, // the shorter side, toward the lower right
        {{180, 60}, Qt::LeftButton, {140, 60}},
        {{60, 40}, Qt::LeftButton, {60, 60}},
        {{40, 130}, Qt::LeftButton, {70, 130}},
        {{180, 130}, Qt::RightButton, {180, 130}}, // the 80 x 30 rectangle
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to.x() * 1000 + c.to.y());
        layer().SetPointCount(0);
        const int top = undoTop(), updates = doc->updates;
        dragFigure({100, 100}, c.to, c.button);
        ASSERT_EQ(layer().GetPointCount(), 5);
        const double ax = 100 * kPx, ay = 100 * kPx;
        const double bx = c.corner.x() * kPx, by = c.corner.y() * kPx;
        expectAt(1, ax, ay);
        expectAt(2, bx, ay);
        expectAt(3, bx, by);
        expectAt(4, ax, by);
        expectAt(5, ax, ay);
        const bool blanks[] = {true, false, false, false, false};
        const int repeats[] = {2, 8, 8, 8, 2}; // the dwell on the three far corners
        for (int i = 1; i <= 5; ++i) {
            EXPECT_EQ(layer().IsBlank(i), blanks[i - 1]) << i;
            EXPECT_EQ(layer().GetRepeats(i), repeats[i - 1]) << i;
            EXPECT_EQ(layer().GetG(i), 200) << i; // the drawing colour
        }
        EXPECT_EQ(undoTop(), top + 1);
        EXPECT_EQ(doc->updates, updates + 1);
    }

    doc->m_rectangleTool.m_nRepeats = 20; // more than a point can hold
    dragFigure({100, 100}, {180, 130});
    EXPECT_EQ(layer().GetRepeats(layer().GetPointCount() - 1), 15);
}

TEST_F(FigureTest, RectangleCornersFollowTheGridWhileTheViewSnaps)
{
    select(4);
    snapTo(10); // lines every 40 pixels
    dragFigure({103, 97}, {182, 138}, Qt::RightButton);
    ASSERT_EQ(layer().GetPointCount(), 5);
    expectAt(1, 0.3, 0.2);
    expectAt(2, 0.5, 0.2);
    expectAt(3, 0.5, 0.3);
    expectAt(4, 0.3, 0.3);
}

// ---- ellipse ---------------------------------------------------------------

TEST_F(FigureTest, EllipsePlainLeftDragIsACircleFadingInAndOut)
{
    select(5);
    g_cursorPoint.SetRGB(200, 100, 50);
    dragFigure({200, 200}, {200, 240});
    // 57 positions (j = -3 to 53), the first one doubled, 3 dark closing copies.
    ASSERT_EQ(layer().GetPointCount(), 61);
    for (int i = 1; i <= 61; ++i)
        EXPECT_NEAR(distanceFrom(i, 0.5, 0.5), 0.1, 1e-9) << i;
    expectAt(5, 0.6, 0.5); // j = 0 lies at angle 0
    struct Shade {
        int index;
        bool blank;
        int r, g, b;
    };
    const Shade shades[] = {
        {1, true, 60, 30, 15},                              // the dark start at 0.3 of the colour
        {2, false, 6, 3, 1},                                // then lit at 0.1 of that
        {3, false, 50, 25, 12},                             // j = -2: a quarter
        {4, false, 200, 100, 50},                           // the figure in the drawing colour
        {30, false, 200, 100, 50}, {57, false, 50, 25, 12}, // j = 52: a quarter
        {58, false, 20, 10, 5},                             // j = 53: a tenth
        {59, true, 20, 10, 5}, // the closing copies of the last point, dark
        {61, true, 20, 10, 5},
    };
    for (const Shade& s : shades) {
        SCOPED_TRACE(s.index);
        EXPECT_EQ(layer().IsBlank(s.index), s.blank);
        EXPECT_EQ(layer().GetR(s.index), s.r);
        EXPECT_EQ(layer().GetG(s.index), s.g);
        EXPECT_EQ(layer().GetB(s.index), s.b);
    }
    EXPECT_EQ(blankCount(), 4);
    EXPECT_EQ(layer().GetX(2), layer().GetX(1));
    EXPECT_EQ(layer().GetX(61), layer().GetX(58));
}

TEST_F(FigureTest, EllipseRightDragSpansTheDragAndRunsDarkBeforeAndAfter)
{
    select(5);
    dragFigure({200, 200}, {240, 220}, Qt::RightButton);
    ASSERT_EQ(layer().GetPointCount(), 60);
    // j = 0 lies on the side opposite the pointer, j = 25 toward it.
    expectAt(4, 0.4, 0.5);
    expectAt(29, 0.6, 0.5, 1e-6);
    EXPECT_LT(layer().GetY(5), 0.5);
    for (int i = 1; i <= 57; ++i) {
        const double ex = (layer().GetX(i) - 0.5) / 0.1, ey = (layer().GetY(i) - 0.5) / 0.05;
        EXPECT_NEAR(ex * ex + ey * ey, 1, 1e-9) << i;
    }
    for (int i = 1; i <= 60; ++i) {
        const bool lit = i >= 5 && i <= 54; // 1 <= j <= 50
        EXPECT_EQ(layer().IsBlank(i), !lit) << i;
        EXPECT_EQ(layer().GetR(i), 255) << i;
    }
}

TEST_F(FigureTest, EllipseControlAndShiftDrawHalvesAndQuarters)
{
    select(5);
    struct Case {
        Qt::KeyboardModifiers mods;
        double endX, endY; // where j = 25, the figure's end, lies
        bool firstHalfBelow;
    };
    const Case cases[] = {
        {Qt::ControlModifier, 0.4, 0.5, true},
        {Qt::ShiftModifier, 0.4, 0.5, false},
        {Qt::ControlModifier | Qt::ShiftModifier, 0.5, 0.4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mods));
        layer().SetPointCount(0);
        dragFigure({200, 200}, {240, 200}, Qt::LeftButton, c.mods);
        // 25 steps in the dark-ends style: j = -3 to 28, and 3 closing copies.
        ASSERT_EQ(layer().GetPointCount(), 35);
        expectAt(4, 0.6, 0.5);
        expectAt(29, c.endX, c.endY, 1e-6);
        EXPECT_EQ(layer().GetY(10) > 0.5, c.firstHalfBelow);
        for (int i = 1; i <= 35; ++i)
            EXPECT_EQ(layer().IsBlank(i), i <= 4 || i > 29) << i;
    }
}

TEST_F(FigureTest, EllipseRaisesShortRunsToTwoPointsAndKeepsThem)
{
    select(5);
    CEllipseTool& tool = doc->m_ellipseTool;
    tool.m_nPrePoints = 0;
    tool.m_nPostPoints = 1;
    tool.m_nPostBlankOFF = 0;
    dragFigure({200, 200}, {240, 200}, Qt::RightButton);
    EXPECT_EQ(tool.m_nPrePoints, 2);
    EXPECT_EQ(tool.m_nPostPoints, 2);
    EXPECT_EQ(layer().GetPointCount(), 55); // j = -2 to 52
}

TEST_F(FigureTest, EllipseSnapsCentreAndPointerButNotItsPoints)
{
    select(5);
    snapTo(10);
    dragFigure({203, 197}, {236, 205}); // (200, 200) and (240, 200) on the grid
    ASSERT_EQ(layer().GetPointCount(), 61);
    expectAt(5, 0.6, 0.5);
    EXPECT_NEAR(distanceFrom(10, 0.5, 0.5), 0.1, 1e-9);
    EXPECT_GT(std::abs(layer().GetY(10) * 10 - std::round(layer().GetY(10) * 10)), 1e-3);
}

// ---- spiral ----------------------------------------------------------------

TEST_F(FigureTest, SpiralWithDefaultsHasFourTurnsEndingDark)
{
    select(20);
    dragFigure({200, 200}, {200, 290}); // R = 90 pixels
    // Turns of 16, 33, 50 and 66 lit points, the dark start and the dark end.
    ASSERT_EQ(layer().GetPointCount(), 167);
    expectAt(1, 0.5, 0.5);
    EXPECT_TRUE(layer().IsBlank(1));
    EXPECT_TRUE(layer().IsBlank(167));
    EXPECT_EQ(blankCount(), 2);
    expectAt(167, layer().GetX(166), layer().GetY(166));
    // The radius grows all the way out to about two thirds of R.
    for (int i = 3; i <= 166; ++i)
        ASSERT_GT(distanceFrom(i, 0.5, 0.5), distanceFrom(i - 1, 0.5, 0.5)) << i;
    EXPECT_NEAR(distanceFrom(166, 0.5, 0.5), 90 * kPx * 2 / 3, 0.003);
}

TEST_F(FigureTest, SpiralOfTwoTurnsOrFewerAppendsNothing)
{
    select(20);
    for (int turns : {2, 1, 0, -3}) {
        doc->m_spiralTool.m_nTurns = turns;
        dragFigure({200, 200}, {200, 290});
        EXPECT_EQ(layer().GetPointCount(), 0) << turns;
    }
}

TEST_F(FigureTest, SpiralSnapsOnlyItsCentre)
{
    select(20);
    snapTo(10);
    doc->m_spiralTool.m_nTurns = 3; // one turn of 33 points
    dragFigure({203, 197}, {243, 197});
    ASSERT_EQ(layer().GetPointCount(), 35);
    expectAt(1, 0.5, 0.5);
    // The last point's radius: 33 steps of R / 100, R from the snapped centre
    // to the pointer itself.
    EXPECT_NEAR(distanceFrom(34, 0.5, 0.5), std::hypot(43, 3) * kPx * 0.33, 1e-9);
}

// ---- X-corners ---------------------------------------------------------------

TEST_F(FigureTest, XCornersIsAPolygonWithItsFirstCornerOnTop)
{
    select(22);
    doc->m_xCorners.m_nPoints = 4;
    struct Case {
        Qt::MouseButton button;
        QPoint to;
        double rx, ry;
    };
    const Case cases[] = {
        {Qt::LeftButton, {200, 250}, 50, 50}, // a diamond of radius 50
        {Qt::LeftButton, {240, 230}, 30, 30}, // the drag's height is the radius
        {Qt::RightButton, {240, 230}, 40, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rx * 100 + c.ry);
        layer().SetPointCount(0);
        dragFigure({200, 200}, c.to, c.button);
        ASSERT_EQ(layer().GetPointCount(), 5);
        const double rx = c.rx * kPx, ry = c.ry * kPx;
        expectAt(1, 0.5, 0.5 - ry, 1e-6); // above, right, below, left, above
        expectAt(2, 0.5 + rx, 0.5, 1e-6);
        expectAt(3, 0.5, 0.5 + ry, 1e-6);
        expectAt(4, 0.5 - rx, 0.5, 1e-6);
        expectAt(5, 0.5, 0.5 - ry, 1e-6);
        EXPECT_EQ(blankCount(), 1);
        EXPECT_TRUE(layer().IsBlank(1));
    }
}

// ---- wave ------------------------------------------------------------------

TEST_F(FigureTest, WaveIsSetWithThreeClicksAndAppendedWithOneUndoStep)
{
    select(21);
    CWaveTool& tool = doc->m_waveTool;
    const QImage before = rendered();
    dragFigure({100, 200}, {300, 200}); // the length, from x 0.25 to 0.75
    EXPECT_EQ(tool.m_nState, 3);
    EXPECT_EQ(tool.m_ptSecond, QPoint(300, 200));
    moveMouse(vp(), {150, 160}); // no button: 7 turns, radius 40 pixels
    EXPECT_EQ(tool.m_nWaves, 7);
    EXPECT_EQ(tool.m_ptSecond, QPoint(300, 160));
    EXPECT_EQ(layer().GetPointCount(), 0);
    EXPECT_EQ(undoTop(), 0);
    auto shown = std::make_unique<C3DObject>(tool.m_rubberBand);
    EXPECT_EQ(shown->GetPointCount(), 7 * 40 + 1 + 2);
    view->DrawXorPicture(*shown);
    EXPECT_EQ(view->Image(), before); // only the latest preview was on screen
    view->DrawXorPicture(*shown);

    pressAt({150, 160});
    EXPECT_EQ(tool.m_nState, 4);
    EXPECT_NE(view->Image(), before); // the preview stays while the last press is held
    releaseAt({150, 160});
    EXPECT_EQ(tool.m_nState, 1);
    EXPECT_EQ(undoTop(), 1);
    EXPECT_EQ(doc->updates, 1);

    // A helix along X from 0.25 to 0.75, circling Y = 0.5 and Z = 0.5 at radius 0.1.
    ASSERT_EQ(layer().GetPointCount(), 283);
    EXPECT_TRUE(layer().IsBlank(1));
    EXPECT_DOUBLE_EQ(layer().GetX(1), 0.25);
    EXPECT_NEAR(layer().GetY(1), 0.5, 1e-12);
    EXPECT_NEAR(layer().GetZ(1), 0.6, 1e-12);
    EXPECT_NEAR(layer().GetY(11), 0.6, 1e-7); // a quarter turn on
    EXPECT_NEAR(layer().GetZ(11), 0.5, 1e-7);
    EXPECT_NEAR(layer().GetX(281), 0.75, 1e-12);
    for (int i = 1; i <= 281; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(std::hypot(layer().GetY(i) - 0.5, layer().GetZ(i) - 0.5), 0.1, 1e-9);
        if (i > 1) {
            EXPECT_FALSE(layer().IsBlank(i));
            EXPECT_GT(layer().GetX(i), layer().GetX(i - 1));
        }
    }
    for (int i : {282, 283}) {
        EXPECT_TRUE(layer().IsBlank(i));
        EXPECT_EQ(layer().GetX(i), layer().GetX(281));
        EXPECT_EQ(layer().GetZ(i), layer().GetZ(281));
    }

    // The points are picture coordinates whatever the view shows.
    auto front = std::make_unique<C3DObject>(layer());
    layer().SetPointCount(0);
    view->m_nProjection = 1;
    threeClicks({100, 200}, {300, 200}, {150, 160});
    ASSERT_EQ(layer().GetPointCount(), 283);
    for (int i = 1; i <= 283; ++i) {
        ASSERT_EQ(layer().GetX(i), front->GetX(i)) << i;
        ASSERT_EQ(layer().GetY(i), front->GetY(i)) << i;
        ASSERT_EQ(layer().GetZ(i), front->GetZ(i)) << i;
    }
}

TEST_F(FigureTest, WaveTurnsFollowThePointerAcrossThePicture)
{
    select(21);
    struct Case {
        int x;
        bool snap;
        int waves;
    };
    const Case cases[] = {
        {0, false, 10},  // the left edge
        {150, false, 7}, // u = 0.375
        {150, true, 6},  // snapped to 160: u = 0.4
        {399, false, 1}, // the right edge
        {420, false, 0}, // beyond the picture: no turns
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        layer().SetPointCount(0);
        view->m_bSnap = false;
        dragFigure({100, 200}, {300, 200});
        if (c.snap)
            snapTo(10);
        moveMouse(vp(), {c.x, 160});
        pressAt({c.x, 160});
        releaseAt({c.x, 160});
        EXPECT_EQ(doc->m_waveTool.m_nWaves, c.waves);
        if (c.waves == 0) {
            // Only the closing copies, dark.
            ASSERT_EQ(layer().GetPointCount(), 2);
            EXPECT_EQ(blankCount(), 2);
        } else {
            EXPECT_EQ(layer().GetPointCount(), c.waves * 40 + 1 + 2);
        }
    }
}

TEST_F(FigureTest, SelectingTheWaveOrStarAgainStartsAnew)
{
    for (int id : {21, 23}) {
        SCOPED_TRACE(id);
        select(id);
        layer().SetPointCount(0);
        const int top = undoTop();
        dragFigure({100, 200}, {300, 200}); // waiting for the free move now
        select(id);
        // The next drag starts a new figure at its own press.
        threeClicks({200, 100}, {300, 100}, {250, 140});
        ASSERT_GT(layer().GetPointCount(), 0);
        EXPECT_EQ(undoTop(), top + 1);
        // The wave starts at the press, the star's first tip straight above it.
        EXPECT_NEAR(layer().GetX(1), 0.5, 1e-6);
    }
}

// ---- star ------------------------------------------------------------------

TEST_F(FigureTest, StarAlternatesTipsAndInnerCornersFromTheTop)
{
    select(23);
    CStarTool& tool = doc->m_starTool;
    tool.m_nCorners = 5;
    const QImage before = rendered();
    dragFigure({200, 200}, {200, 120}); // tips 80 pixels out
    EXPECT_EQ(tool.m_nState, 3);
    moveMouse(vp(), {200, 170}); // inner corners 30 pixels out
    EXPECT_EQ(tool.m_ptThird, QPoint(200, 170));
    EXPECT_EQ(layer().GetPointCount(), 0);
    auto shown = std::make_unique<C3DObject>(tool.m_rubberBand);
    EXPECT_EQ(shown->GetPointCount(), 11);
    view->DrawXorPicture(*shown);
    EXPECT_EQ(view->Image(), before);
    view->DrawXorPicture(*shown);

    pressAt({200, 170});
    EXPECT_NE(view->Image(), before); // the preview stays while the last press is held
    releaseAt({200, 170});
    EXPECT_EQ(tool.m_nState, 1);
    ASSERT_EQ(layer().GetPointCount(), 11);
    EXPECT_EQ(undoTop(), 1);
    EXPECT_EQ(doc->updates, 1);
    expectAt(1, 0.5, 0.3, 1e-6);
    expectAt(11, 0.5, 0.3, 1e-6);
    EXPECT_EQ(blankCount(), 1);
    EXPECT_TRUE(layer().IsBlank(1));
    for (int i = 1; i <= 11; ++i)
        EXPECT_NEAR(distanceFrom(i, 0.5, 0.5), i % 2 ? 0.2 : 0.075, 1e-9) << i;
    // The first inner corner halfway to the second tip, to the right of the top.
    EXPECT_GT(layer().GetX(2), 0.5);
    EXPECT_LT(layer().GetY(2), 0.5);
}

TEST_F(FigureTest, StarFromARightPressFollowsWidthAndHeightApart)
{
    select(23);
    threeClicks({200, 200}, {240, 180}, {210, 190}, Qt::RightButton);
    EXPECT_EQ(doc->m_starTool.m_nMode, 2);
    // Four tips over 40 x 20 pixels, inner corners over 10 x 10.
    ASSERT_EQ(layer().GetPointCount(), 9);
    expectAt(1, 0.5, 0.45, 1e-6);
    expectAt(3, 0.6, 0.5, 1e-6);
    expectAt(5, 0.5, 0.55, 1e-6);
    expectAt(7, 0.4, 0.5, 1e-6);
    expectAt(2, 0.5 + 10 * kPx * std::cos(std::numbers::pi / 4),
             0.5 - 10 * kPx * std::sin(std::numbers::pi / 4), 1e-6);

    // The next left press makes a round star again.
    layer().SetPointCount(0);
    threeClicks({200, 200}, {240, 180}, {210, 190});
    EXPECT_EQ(doc->m_starTool.m_nMode, 1);
    EXPECT_NEAR(distanceFrom(1, 0.5, 0.5), std::hypot(40, 20) * kPx, 1e-9);
}

TEST_F(FigureTest, StarSnapsOnlyItsCentre)
{
    select(23);
    snapTo(10);
    doc->m_starTool.m_nCorners = 4;
    threeClicks({203, 197}, {203, 117}, {203, 167});
    ASSERT_EQ(layer().GetPointCount(), 9);
    // Radii from the snapped centre (200, 200) to the pointers themselves.
    EXPECT_NEAR(distanceFrom(1, 0.5, 0.5), std::hypot(3, 83) * kPx, 1e-9);
    EXPECT_NEAR(distanceFrom(2, 0.5, 0.5), std::hypot(3, 33) * kPx, 1e-9);
}
