#include "tools_support.h"

#include "platform/Profile.h"

namespace {

class FreehandToolTest : public ToolTest {
protected:
    void SetUp() override
    {
        ToolTest::SetUp();
        useTool(19);
    }
    CFreehandTool& tool() { return doc->m_freehandTool; }
};

} // namespace

TEST_F(FreehandToolTest, AStrokeRecordsStepsLargerThanTheLineDistanceAsOneUndoStep)
{
    layer().AppendPoint(C3DPoint(0.9, 0.9, 0.5));
    g_cursorPoint.SetRGB(0, 255, 0);
    const int top = undoTop();
    press({100, 100});
    drag({103, 100}); // 0.0075 on x: too small
    drag({110, 100}); // 0.025: recorded
    drag({110, 103}); // 0.0075 on y: too small
    drag({120, 120}); // recorded
    release({120, 120});
    ASSERT_EQ(layer().GetPointCount(), 5);
    // The blank start point dwells, then the lit points, then the lit end.
    EXPECT_TRUE(layer().IsBlank(2));
    EXPECT_EQ(layer().GetRepeats(2), 6);
    EXPECT_DOUBLE_EQ(layer().GetX(2), 0.25);
    EXPECT_DOUBLE_EQ(layer().GetX(3), 0.275);
    EXPECT_DOUBLE_EQ(layer().GetY(3), 0.25);
    EXPECT_DOUBLE_EQ(layer().GetY(4), 0.3);
    for (int i = 3; i <= 5; ++i) {
        EXPECT_FALSE(layer().IsBlank(i)) << i;
        EXPECT_EQ(layer().GetRGB(i), 255 * 256) << i;
    }
    EXPECT_EQ(layer().GetRepeats(3), 0);
    EXPECT_EQ(layer().GetRepeats(5), 6);
    EXPECT_EQ(doc->updates, 3); // each recorded point and the release reach the laser

    // One undo copy for the whole stroke: one undo takes all of it back.
    EXPECT_EQ(undoTop(), top + 1);
    doc->Undo();
    EXPECT_EQ(layer().GetPointCount(), 1);
}

TEST_F(FreehandToolTest, PressAndReleaseWithoutMovingAddsOnlyTheBlankStart)
{
    click({200, 200});
    ASSERT_EQ(layer().GetPointCount(), 1);
    EXPECT_TRUE(layer().IsBlank(1));
    EXPECT_FALSE(tool().m_bDown);
    EXPECT_EQ(doc->updates, 1);
}

TEST_F(FreehandToolTest, MovesWithoutAPressOrWithTheRightButtonRecordNothing)
{
    drag({200, 200});
    EXPECT_EQ(layer().GetPointCount(), 0);
    press({100, 100}, Qt::RightButton);
    drag({200, 200}, Qt::RightButton);
    drag({300, 300}, Qt::RightButton);
    EXPECT_EQ(layer().GetPointCount(), 1);
    release({300, 300}, Qt::RightButton); // the pointer moved: the end point is added
    ASSERT_EQ(layer().GetPointCount(), 2);
    EXPECT_FALSE(layer().IsBlank(2));
    EXPECT_DOUBLE_EQ(layer().GetX(2), 0.75);

    // A release without a press changes nothing.
    release({50, 50});
    EXPECT_EQ(layer().GetPointCount(), 2);
}

TEST_F(FreehandToolTest, DwellRepeatsFromTheProfileAreHeldToWhatAPointStores)
{
    Profile::writeInt("FreehandTool", "PostBlankOFF", 40);
    Profile::writeInt("FreehandTool", "PostBlankON", -3);
    view.reset();
    doc.reset(); // the old tools store their values first
    doc = std::make_unique<TestDocument>();
    useTool(19);
    press({100, 100});
    drag({200, 200});
    release({200, 200});
    ASSERT_EQ(layer().GetPointCount(), 3);
    EXPECT_EQ(layer().GetRepeats(1), 15);
    EXPECT_EQ(layer().GetRepeats(3), 0);
    // The freehand keys are read, never written.
    view.reset();
    doc.reset();
    EXPECT_EQ(Profile::getInt("FreehandTool", "PostBlankOFF", 0), 40);
    EXPECT_EQ(Profile::getInt("FreehandTool", "PostBlankON", 0), -3);
}
