#include "tools_support.h"

#include "platform/Profile.h"

namespace {

class LineToolTest : public ToolTest {
protected:
    void SetUp() override
    {
        ToolTest::SetUp();
        useTool(2);
    }
    CLineTool& tool() { return doc->m_lineTool; }
};

} // namespace

TEST_F(LineToolTest, ClicksAddLitAndBlankPointsEachWithOneUndoCopy)
{
    const int top = undoTop();
    click({100, 100}); // the first click on an empty layer adds its point
    click({200, 100});
    click({200, 300}, Qt::RightButton);
    ASSERT_EQ(layer().GetPointCount(), 3);
    EXPECT_DOUBLE_EQ(layer().GetX(1), 0.25);
    EXPECT_DOUBLE_EQ(layer().GetY(1), 0.25);
    EXPECT_DOUBLE_EQ(layer().GetZ(1), 0.5);
    EXPECT_FALSE(layer().IsBlank(1));
    EXPECT_FALSE(layer().IsBlank(2));
    EXPECT_TRUE(layer().IsBlank(3)); // a right click is a jump
    EXPECT_DOUBLE_EQ(layer().GetY(3), 0.75);
    EXPECT_EQ(undoTop(), top + 3);
    EXPECT_EQ(doc->updates, 3);
    EXPECT_FALSE(tool().m_bDown);
    doc->Undo();
    EXPECT_EQ(layer().GetPointCount(), 2);
}

TEST_F(LineToolTest, ClickingTheLastPointAgainAddsRepeatsUpToFifteen)
{
    g_cursorPoint.Repeats = 2; // new points take the cursor point's repeats
    click({120, 80});
    click({120, 80});
    ASSERT_EQ(layer().GetPointCount(), 1);
    EXPECT_EQ(layer().GetRepeats(1), 3);
    for (int k = 0; k < 20; ++k)
        click({120, 80});
    EXPECT_EQ(layer().GetPointCount(), 1);
    EXPECT_EQ(layer().GetRepeats(1), 15);
}

TEST_F(LineToolTest, ReleaseSnapsToAPointWithinTheLineDistance)
{
    layer().AppendPoint(C3DPoint(0.3, 0.3, 0.5));
    layer().AppendPoint(C3DPoint(0.7, 0.7, 0.5));
    click({123, 122}); // (0.3075, 0.305): 0.009 from point 1
    ASSERT_EQ(layer().GetPointCount(), 3);
    EXPECT_EQ(layer().GetX(3), 0.3);
    EXPECT_EQ(layer().GetY(3), 0.3);
    click({128, 120}); // 0.02 from point 1: no snap
    EXPECT_DOUBLE_EQ(layer().GetX(4), 0.32);

    // Near the last point the snap turns the click into a dwell.
    click({282, 280});
    EXPECT_EQ(layer().GetPointCount(), 5);
    click({281, 281});
    EXPECT_EQ(layer().GetPointCount(), 5);
    EXPECT_EQ(layer().GetRepeats(5), 1);
}

TEST_F(LineToolTest, RubberBandRunsFromTheLastPointAndIsErasedOnEveryMove)
{
    layer().AppendPoint(C3DPoint(0.25, 0.25, 0.5));
    const QImage before = rendered();
    press({200, 200});
    EXPECT_TRUE(tool().m_bDown);
    drag({300, 200});
    drag({300, 300}, Qt::RightButton); // a held right button previews a jump
    EXPECT_DOUBLE_EQ(tool().m_segStart.X, 0.25);
    EXPECT_DOUBLE_EQ(tool().m_segEnd.X, 0.75);
    EXPECT_DOUBLE_EQ(tool().m_segEnd.Y, 0.75);
    EXPECT_TRUE(tool().m_segEnd.Blank);
    ASSERT_EQ(tool().m_rubberBand->GetPointCount(), 2);
    // Only the last segment is on screen: drawing it once more restores the view.
    EXPECT_NE(view->Image(), before);
    view->DrawXorPicture(tool().m_rubberBand);
    EXPECT_EQ(view->Image(), before);
    view->DrawXorPicture(tool().m_rubberBand);
    EXPECT_EQ(layer().GetPointCount(), 1); // the preview never touches the picture
    EXPECT_EQ(undoTop(), 0);

    release({300, 300});
    ASSERT_EQ(layer().GetPointCount(), 2);
    EXPECT_FALSE(layer().IsBlank(2)); // the released button decides the blank flag
}

TEST_F(LineToolTest, MovesWithoutAPressOrOnAnEmptyLayerShowNothing)
{
    const QImage before = rendered();
    drag({100, 100});
    EXPECT_EQ(view->Image(), before);
    press({100, 100});
    drag({200, 100});
    EXPECT_DOUBLE_EQ(tool().m_segEnd.X, 0.25); // still the press's own segment
    release({200, 100});
    ASSERT_EQ(layer().GetPointCount(), 1);
    EXPECT_DOUBLE_EQ(layer().GetX(1), 0.5);
}

TEST_F(LineToolTest, MiddleClickDrawsEvenlySpacedPointsFadingToTheChosenColour)
{
    C3DPoint start(0.25, 0.5, 0.5);
    start.SetRGB(255, 0, 0);
    layer().AppendPoint(start);
    colourAnswer = QColor(0, 0, 255);
    const int top = undoTop();
    click({140, 200}, Qt::MiddleButton); // 0.1 away: trunc(0.1 / (100 / 4096)) = 4 parts
    EXPECT_EQ(colourDialogs, 1);
    EXPECT_EQ(colourInitial, QColor(0, 0, 0));
    ASSERT_EQ(layer().GetPointCount(), 5);
    const double xs[] = {0.25, 0.275, 0.3, 0.325, 0.35};
    // Whole-percent steps: 0, 33, 66 and 100 % of the way to blue.
    const int reds[] = {255, 170, 86, 0, 0};
    const int blues[] = {0, 84, 168, 255, 255};
    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(layer().GetX(i), xs[i - 1], 1e-12);
        EXPECT_DOUBLE_EQ(layer().GetY(i), 0.5);
        EXPECT_EQ(layer().GetR(i), reds[i - 1]);
        EXPECT_EQ(layer().GetG(i), 0);
        EXPECT_EQ(layer().GetB(i), blues[i - 1]);
        EXPECT_FALSE(layer().IsBlank(i));
    }
    EXPECT_EQ(undoTop(), top + 1);
    EXPECT_EQ(g_cursorPoint.B, 255); // the chosen colour becomes the drawing colour
    EXPECT_EQ(g_cursorPoint.R, 0);
    EXPECT_EQ(tool().m_rubberBand->GetPointCount(), 0);
    EXPECT_DOUBLE_EQ(tool().m_segStart.X, 0.25);
    EXPECT_GE(doc->updates, 1);
}

TEST_F(LineToolTest, CancellingTheColourKeepsTheWhitePointsWithoutTheEnd)
{
    C3DPoint start(0.25, 0.5, 0.5);
    start.SetRGB(255, 0, 0);
    layer().AppendPoint(start);
    g_cursorPoint.SetRGB(10, 20, 30);
    colourAnswer.reset();
    click({140, 200}, Qt::MiddleButton);
    ASSERT_EQ(layer().GetPointCount(), 4);
    for (int i = 2; i <= 4; ++i)
        EXPECT_EQ(layer().GetRGB(i), 0xFFFFFF) << i;
    EXPECT_EQ(layer().GetR(1), 255);
    EXPECT_EQ(g_cursorPoint.R, 10);
    doc->Undo(); // the whole line goes with one undo
    EXPECT_EQ(layer().GetPointCount(), 1);
}

TEST_F(LineToolTest, MiddleClickCloserThanTheSpacingAddsOnlyTheEnd)
{
    C3DPoint start(0.25, 0.5, 0.5);
    start.SetRGB(255, 0, 0);
    layer().AppendPoint(start);
    colourAnswer = QColor(0, 255, 0);
    click({105, 200}, Qt::MiddleButton); // 0.0125: less than one spacing
    ASSERT_EQ(layer().GetPointCount(), 2);
    EXPECT_EQ(layer().GetRGB(1), 255);
    EXPECT_EQ(layer().GetRGB(2), 255 * 256);

    // On an empty layer the end point is the whole line.
    layer().SetPointCount(0);
    click({300, 100}, Qt::MiddleButton);
    ASSERT_EQ(layer().GetPointCount(), 1);
    EXPECT_DOUBLE_EQ(layer().GetX(1), 0.75);
}

// The distance comes from the profile in 1/4096 of the picture; what is stored
// there by hand is held to 1..4096 (a 0 would divide by zero).
TEST_F(LineToolTest, InterpolationDistanceFromTheProfileIsHeldInRange)
{
    struct Case {
        int stored;
        int points; // added by a middle click 0.1 away
    } cases[] = {{200, 2}, {0, 409}, {1, 409}, {-1, 1}, {100000, 1}};
    colourAnswer = QColor(255, 255, 255);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Profile::writeInt("Interpolate", "Distance", c.stored);
        layer().SetPointCount(0);
        layer().AppendPoint(C3DPoint(0.25, 0.5, 0.5));
        click({140, 200}, Qt::MiddleButton);
        EXPECT_EQ(layer().GetPointCount(), 1 + c.points);
        EXPECT_DOUBLE_EQ(layer().GetX(layer().GetPointCount()), 0.35);
    }
}

TEST_F(LineToolTest, AFullPictureTakesNoMorePoints)
{
    for (int i = 0; i < C3DObject::kMaxPoints; ++i)
        layer().AppendPoint(C3DPoint(0.1, 0.1, 0.5));
    click({300, 300});
    EXPECT_EQ(layer().GetPointCount(), C3DObject::kMaxPoints);
    EXPECT_DOUBLE_EQ(layer().GetX(C3DObject::kMaxPoints), 0.1);
    colourAnswer = QColor(0, 0, 0);
    click({300, 300}, Qt::MiddleButton);
    EXPECT_EQ(layer().GetPointCount(), C3DObject::kMaxPoints);
}
