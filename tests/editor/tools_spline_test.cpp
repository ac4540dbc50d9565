/*
 * Tests of the spline tool in a 400 x 400 view, where one pixel is 1/400 of the picture, so pixel
 * (200, 100) is the point (0.5, 0.25). A left press, drag and release use the layer's last point,
 * the press and the cursor as the three control points of a curve. The drag only previews that
 * curve; the release adds its points to the layer as one undo step. Each test checks the layer,
 * the tool's own fields and the undo stack after such a gesture.
 */
#include "tools_support.h"

#include "model/Bspline.h"

namespace {

class SplineToolTest : public ToolTest {
protected:
    void SetUp() override
    {
        ToolTest::SetUp();
        useTool(17);
    }
    CSplineTool& tool() { return doc->m_splineTool; }
};

} // namespace

TEST_F(SplineToolTest, OnAnEmptyLayerADragAddsTheReleasePointOnly)
{
    // With no last point there is no curve to build, so of this gesture only the release, (200,
    // 200), which is (0.5, 0.5), is kept.
    press({100, 100});
    drag({200, 200});
    release({200, 200});
    ASSERT_EQ(layer().GetPointCount(), 1);
    EXPECT_DOUBLE_EQ(layer().GetX(1), 0.5);
    EXPECT_DOUBLE_EQ(layer().GetY(1), 0.5);
    // The whole gesture is one undo step and one update.
    EXPECT_EQ(undoTop(), 1);
    EXPECT_EQ(doc->updates, 1);
}

TEST_F(SplineToolTest, ADragAddsTheCurveFromTheLastPointPulledTowardThePress)
{
    layer().AppendPoint(C3DPoint(0.25, 0.75, 0.5));
    g_cursorPoint.SetRGB(0, 255, 0);
    const QImage before = rendered();
    press({200, 100}); // the middle control point (0.5, 0.25)
    drag({250, 250});
    drag({300, 300});
    // During the drag the control points are the last point, the press and the cursor at (300,
    // 300), which is (0.75, 0.75).
    EXPECT_DOUBLE_EQ(tool().m_pt1.X, 0.25);
    EXPECT_DOUBLE_EQ(tool().m_pt2.Y, 0.25);
    EXPECT_DOUBLE_EQ(tool().m_pt3.X, 0.75);
    // Only the latest preview is on screen.
    auto shown = std::make_unique<C3DObject>(tool().m_rubberBand);
    // Drawing the kept rubber band once more by XOR removes it. The image then equals the one from
    // before the press, which shows that the preview of the first drag step was erased rather than
    // left beside it.
    view->DrawXorPicture(*shown);
    EXPECT_EQ(view->Image(), before);
    // The layer only changes on release.
    EXPECT_EQ(layer().GetPointCount(), 1);

    release({300, 300});
    // The same curve built apart: trunc((0.559 + 0.559) / 0.05) = 22 points.
    auto control = std::make_unique<C3DObject>();
    C3DPoint p1(0.25, 0.75, 0.5), p2(0.5, 0.25, 0.5), p3(0.75, 0.75, 0.5);
    // The tool gives the new points the cursor colour, green here, which GetRGB packs as 255 *
    // 256.
    p3.SetRGB(0, 255, 0);
    control->AppendPoint(p1);
    control->AppendPoint(p2);
    control->AppendPoint(p3);
    auto curve = std::make_unique<C3DObject>();
    CBsplineParams params;
    params.BsplineCurveByLength(*control, *curve);
    ASSERT_EQ(curve->GetPointCount(), 22);
    // The layer holds the old point, the 22 curve points at 2..23, and one more point at 24.
    ASSERT_EQ(layer().GetPointCount(), 1 + 22 + 1);
    for (int i = 1; i <= 22; ++i) {
        EXPECT_DOUBLE_EQ(layer().GetX(i + 1), curve->GetX(i)) << i;
        EXPECT_DOUBLE_EQ(layer().GetY(i + 1), curve->GetY(i)) << i;
        EXPECT_EQ(layer().GetRGB(i + 1), 255 * 256) << i;
    }
    EXPECT_DOUBLE_EQ(layer().GetX(2), 0.25); // the curve starts at the last point
    EXPECT_DOUBLE_EQ(layer().GetY(2), 0.75);
    EXPECT_DOUBLE_EQ(layer().GetX(24), 0.75); // and ends exactly at the release
    EXPECT_DOUBLE_EQ(layer().GetY(24), 0.75);
    // The point count used is kept in the tool's parameters.
    EXPECT_EQ(tool().m_params.Points, 22);
    EXPECT_EQ(undoTop(), 1);
    // One undo takes back all 23 added points.
    doc->Undo();
    EXPECT_EQ(layer().GetPointCount(), 1);
}

TEST_F(SplineToolTest, ShortArcsStillHaveSevenCurvePoints)
{
    layer().AppendPoint(C3DPoint(0.5, 0.5, 0.5));
    press({204, 200}); // 0.02 from the last point: no snap
    drag({208, 200});
    release({208, 200});
    // Both arcs are far shorter than the 0.05 step of the count above, yet seven curve points come
    // between the old point and the end.
    EXPECT_EQ(layer().GetPointCount(), 1 + 7 + 1);
}

TEST_F(SplineToolTest, ARightClickAddsOneBlankPointAndRightDragsChangeNothing)
{
    layer().AppendPoint(C3DPoint(0.1, 0.1, 0.5));
    press({100, 100}, Qt::RightButton);
    drag({300, 300}, Qt::RightButton);
    // A right drag leaves the end at the press, x 0.25, and the preview is a single point.
    EXPECT_DOUBLE_EQ(tool().m_pt3.X, 0.25);
    ASSERT_EQ(tool().m_rubberBand->GetPointCount(), 1);
    release({300, 300}, Qt::RightButton);
    // A right click adds one blank point at the press instead of a curve.
    ASSERT_EQ(layer().GetPointCount(), 2);
    EXPECT_TRUE(layer().IsBlank(2));
    EXPECT_DOUBLE_EQ(layer().GetX(2), 0.25);
    // A release without a press adds nothing.
    release({200, 200});
    EXPECT_EQ(layer().GetPointCount(), 2);
    // Only the right click made an undo step.
    EXPECT_EQ(undoTop(), 1);
}

TEST_F(SplineToolTest, TheEndSnapsToAPointWithinTheLineDistance)
{
    layer().AppendPoint(C3DPoint(0.3, 0.3, 0.5));
    layer().AppendPoint(C3DPoint(0.6, 0.6, 0.5));
    press({200, 100});
    drag({122, 121}); // 0.0056 from point 1
    // The cursor at (0.305, 0.3025) lies within the 0.01 line distance the fixture sets. The end
    // therefore takes point 1's exact coordinates, checked with EXPECT_EQ and not with a
    // tolerance.
    EXPECT_EQ(tool().m_pt3.X, 0.3);
    EXPECT_EQ(tool().m_pt3.Y, 0.3);
    release({122, 121});
    EXPECT_EQ(layer().GetX(layer().GetPointCount()), 0.3);
}

TEST_F(SplineToolTest, AFullPictureTakesOnlyWhatFits)
{
    // Only three free places remain, fewer than the curve and its end need, so the layer stops at
    // kMaxPoints.
    for (int i = 0; i < C3DObject::kMaxPoints - 3; ++i)
        layer().AppendPoint(C3DPoint(0.1, 0.1, 0.5));
    press({200, 100});
    drag({300, 300});
    release({300, 300});
    EXPECT_EQ(layer().GetPointCount(), C3DObject::kMaxPoints);
}
