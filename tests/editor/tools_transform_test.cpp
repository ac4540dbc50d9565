/*
 * Tests of the transform tool, which sends the engine a call for each drag step, key reset or
 * frame resend and never edits the picture. Engine calls are read as text lines from a trace that
 * SetUp turns on. Keys F2 to F5 and F7 choose what a drag sets, F8 sends neutral values and Space
 * resends the editor frame. A press at the centre (200, 200) is the origin of each drag, and the
 * key modifiers held scale the values sent.
 */
#include "tools_support.h"

#include "platform/Profile.h"

#include <string>
#include <utility>
#include <vector>

// The transform tool driven in a 400 x 400 front view: pixel (100, 200) is
// the picture point (0.25, 0.5) at the cursor's depth 0.5.

namespace {

using Lines = std::vector<std::string>;

class TransformToolEngineTest : public ToolTest {
protected:
    void SetUp() override
    {
        ToolTest::SetUp();
        // The views would open the preview window on their own shortly after start.
        Profile::writeInt("LaserPreview", "Mode", 0);
        useTool(16);
        // Tracing records each engine call as a line. Reading the lines once here drops any lines
        // sent while the view was made, so each test sees only its own.
        halvern_trace_enable(true);
        halvernTraceLines();
    }
    CTransformTool& tool() { return doc->m_transformTool; }
    void key(Qt::Key k)
    {
        QTest::keyPress(view.get(), k);
        QTest::keyRelease(view.get(), k);
    }
    // A drag step to the pixel with the button and keys held; the engine calls it made.
    Lines dragTo(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier,
                 Qt::MouseButtons held = Qt::LeftButton)
    {
        moveMouse(vp(), p, held, mods);
        // Each read returns the lines since the last read, which the checks for empty lists
        // between steps rely on.
        return halvernTraceLines();
    }
};

} // namespace

TEST_F(TransformToolEngineTest, EachModeSendsItsValuesFromTheDrag)
{
    EXPECT_EQ(tool().m_nMode, 2); // rotation at start
    struct Case {
        Qt::Key key; // chooses the mode
        QPoint at;
        Qt::KeyboardModifiers mods;
        std::string call;
    };
    // For F2 a move of 100 pixels to the left turns the middle angle from 180 to 90. The Shift and
    // Ctrl rows show every value at twice and at four times the plain one.
    const Case cases[] = {
        {Qt::Key_F2, {100, 200}, Qt::NoModifier, "displayang(1, 0, 0, 180, 90, 180)"},
        {Qt::Key_F2, {100, 200}, Qt::ControlModifier, "displayang(1, 0, 0, 720, 360, 720)"},
        {Qt::Key_F2, {100, 200}, Qt::ShiftModifier, "displayang(1, 0, 0, 360, 180, 360)"},
        {Qt::Key_F3, {400, 200}, Qt::ShiftModifier, "displaypre(1, 0, 0, 65535, 0, 0)"},
        {Qt::Key_F3, {100, 300}, Qt::NoModifier, "displaypre(1, 0, 0, -16383, 16383, 0)"},
        {Qt::Key_F4, {100, 300}, Qt::ControlModifier, "displaypost(1, 0, 0, -65535, 65535, 0)"},
        {Qt::Key_F5, {100, 300}, Qt::NoModifier, "displayscale(1, 0, 0, 0.75, 1.25, 1)"},
        {Qt::Key_F5, {200, 200}, Qt::ShiftModifier, "displayscale(1, 0, 0, 2, 2, 2)"},
        {Qt::Key_F7, {100, 300}, Qt::NoModifier, "displaypipeline(1, 0, 32767)"},
        {Qt::Key_F7, {100, 300}, Qt::ControlModifier, "displaypipeline(1, 0, 131070)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        key(c.key);
        EXPECT_EQ(halvernTraceLines(), Lines{}); // choosing a mode sends nothing
        // The modifiers go with the press as well as with each move.
        QTest::mousePress(vp(), Qt::LeftButton, c.mods, {200, 200});
        EXPECT_EQ(halvernTraceLines(), Lines{}); // nor does the press
        // Each move sends exactly one call for the mode, then a visual update of track 1.
        EXPECT_EQ(dragTo(c.at, c.mods), (Lines{c.call, "displayvisualupdate(1)"}));
        QTest::mouseRelease(vp(), Qt::LeftButton, c.mods, c.at);
        EXPECT_EQ(halvernTraceLines(), Lines{});
    }
    // A right drag sets the transform too; the picture is never touched.
    key(Qt::Key_F2);
    QTest::mousePress(vp(), Qt::RightButton, Qt::NoModifier, {200, 200});
    EXPECT_EQ(dragTo({100, 200}, Qt::NoModifier, Qt::RightButton),
              (Lines{"displayang(1, 0, 0, 180, 90, 180)", "displayvisualupdate(1)"}));
    QTest::mouseRelease(vp(), Qt::RightButton, Qt::NoModifier, {100, 200});
    // The right drag added no points, no undo step and no document update.
    EXPECT_EQ(layer().GetPointCount(), 0);
    EXPECT_EQ(undoTop(), 0);
    EXPECT_EQ(doc->updates, 0);
}

TEST_F(TransformToolEngineTest, MovingWithoutAButtonAndOtherKeysSendNothing)
{
    // Without a held button, moves send nothing, with or without Shift.
    EXPECT_EQ(dragTo({100, 200}, Qt::NoModifier, Qt::NoButton), Lines{});
    EXPECT_EQ(dragTo({100, 200}, Qt::ShiftModifier, Qt::NoButton), Lines{});
    // These keys choose no mode, so the mode stays 2 and nothing is sent.
    key(Qt::Key_F6);
    key(Qt::Key_F1);
    key(Qt::Key_A);
    EXPECT_EQ(halvernTraceLines(), Lines{});
    EXPECT_EQ(tool().m_nMode, 2);
    // A middle drag pans the view and leaves the transform alone.
    const Lines middle = dragTo({100, 200}, Qt::NoModifier, Qt::MiddleButton);
    // Only the absence of a rotation call is checked; what the pan itself sends is left open.
    for (const std::string& line : middle)
        EXPECT_EQ(line.find("displayang"), std::string::npos) << line;
}

TEST_F(TransformToolEngineTest, F8ResetsTheTransformButNotThePipelineValue)
{
    // F8 sends the neutral rotation, both offsets and the scale, then one update; no pipeline call
    // is in the list.
    key(Qt::Key_F8);
    EXPECT_EQ(halvernTraceLines(), (Lines{
                                       "displayang(1, 0, 0, 180, 180, 180)",
                                       "displaypre(1, 0, 0, 0, 0, 0)",
                                       "displaypost(1, 0, 0, 0, 0, 0)",
                                       "displayscale(1, 0, 0, 1, 1, 1)",
                                       "displayvisualupdate(1)",
                                   }));
    // The neutral values are what a drag to the centre sends.
    const std::pair<Qt::Key, std::string> neutral[] = {
        {Qt::Key_F2, "displayang(1, 0, 0, 180, 180, 180)"},
        {Qt::Key_F3, "displaypre(1, 0, 0, 0, 0, 0)"},
        {Qt::Key_F4, "displaypost(1, 0, 0, 0, 0, 0)"},
        {Qt::Key_F5, "displayscale(1, 0, 0, 1, 1, 1)"},
    };
    // A drag that ends where it started, at the centre, sends the same neutral values.
    for (const auto& [k, call] : neutral) {
        key(k);
        QTest::mousePress(vp(), Qt::LeftButton, Qt::NoModifier, {200, 200});
        EXPECT_EQ(dragTo({200, 200}), (Lines{call, "displayvisualupdate(1)"}));
        QTest::mouseRelease(vp(), Qt::LeftButton, Qt::NoModifier, {200, 200});
    }
}

TEST_F(TransformToolEngineTest, SpaceSendsTheEditorFrameAgain)
{
    // The editor frame is the third argument of displayframe, after the track and the sub index.
    doc->m_nEditFrame = 7;
    key(Qt::Key_Space);
    EXPECT_EQ(halvernTraceLines(),
              (Lines{"displayinittrack(1)", "displayframe(1, 0, 7)", "displayvisualupdate(1)"}));
}

TEST_F(TransformToolEngineTest, CallsGoToTheCurrentTrackSubAndTransformIndex)
{
    // Track, engine sub index and transform index become the first three arguments of each call;
    // the update names only the track.
    g_nTrack = 3;
    doc->m_nEngineSub = 2;
    doc->m_nTransformIndex = 5;
    QTest::mousePress(vp(), Qt::LeftButton, Qt::NoModifier, {200, 200});
    EXPECT_EQ(dragTo({100, 200}),
              (Lines{"displayang(3, 2, 5, 180, 90, 180)", "displayvisualupdate(3)"}));
    QTest::mouseRelease(vp(), Qt::LeftButton, Qt::NoModifier, {100, 200});
    key(Qt::Key_F8);
    const Lines reset = halvernTraceLines();
    // Four reset calls plus the update.
    ASSERT_EQ(reset.size(), 5u);
    EXPECT_EQ(reset[1], "displaypre(3, 2, 5, 0, 0, 0)");
    EXPECT_EQ(reset[4], "displayvisualupdate(3)");
    key(Qt::Key_Space);
    EXPECT_EQ(halvernTraceLines(), (Lines{"displayinittrack(3)", "displayframe(3, 2, 65532)",
                                          "displayvisualupdate(3)"}));
}

TEST_F(TransformToolEngineTest, AnOpenPreviewWindowIsRepaintedAfterEveryChange)
{
    // One change is a drag, an F8 reset and a Space resend: three steps that send lines.
    auto change = [this] {
        QTest::mousePress(vp(), Qt::LeftButton, Qt::NoModifier, {200, 200});
        moveMouse(vp(), {100, 200}, Qt::LeftButton);
        QTest::mouseRelease(vp(), Qt::LeftButton, Qt::NoModifier, {100, 200});
        key(Qt::Key_F8);
        key(Qt::Key_Space);
    };
    change();
    // With the preview closed, nothing is repainted.
    EXPECT_EQ(doc->previewRepaints, 0);
    doc->previewOpen = true;
    change();
    // One repaint for each sending step: the drag, F8 and Space.
    EXPECT_EQ(doc->previewRepaints, 3);
    key(Qt::Key_F3); // choosing a mode changes nothing on screen
    EXPECT_EQ(doc->previewRepaints, 3);
}
