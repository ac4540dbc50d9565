#include "TestSupport.h"

#include "editor/CTool.h"
#include "editor/ViewGeometry.h"

#include <cmath>

namespace {

ViewGeometry geometry(QSize client, int side)
{
    ViewGeometry g;
    g.m_client = client;
    g.SetViewSize(side, side);
    return g;
}

} // namespace

TEST(ViewGeometry, SquareSizeScrollRangesAndCentring)
{
    struct Case {
        QSize client;
        int cx, cy;
        int side;
        QPoint max, scroll;
    } cases[] = {
        {{1000, 1000}, 100, 900, 200, {0, 0}, {0, 0}},
        {{1000, 1000}, 800, 600, 600, {0, 0}, {0, 0}},
        {{1000, 1000}, 150, 120, 200, {0, 0}, {0, 0}},
        {{400, 300}, 600, 600, 600, {200, 300}, {100, 150}},
        {{400, 300}, -50, 5000, 200, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        ViewGeometry g;
        g.m_client = c.client;
        g.SetViewSize(c.cx, c.cy);
        EXPECT_EQ(g.m_sizeView, QSize(c.side, c.side)) << c.cx << "x" << c.cy;
        EXPECT_EQ(g.m_scrollMax, c.max);
        EXPECT_EQ(g.m_ptScroll, c.scroll);
    }
    ViewGeometry g = geometry({400, 300}, 600);
    g.ScrollTo(500, -20); // the bars keep the position in range
    EXPECT_EQ(g.m_ptScroll, QPoint(200, 0));
}

TEST(ViewGeometry, SnappingToTheGrid)
{
    ViewGeometry g = geometry({1000, 1000}, 450);
    g.m_bSnap = true;
    const int cases[][2] = {{44, 30}, {45, 60}, {14, 0}, {15, 30}, {449, 450}};
    for (const auto& c : cases)
        EXPECT_EQ(g.SnapToGrid(QPoint(c[0], c[0])), QPoint(c[1], c[1])) << c[0];

    g.m_bSnap = false;
    double x = 10.7, y = 20.2;
    g.SnapToGridXY(x, y);
    EXPECT_EQ(x, 10.0);
    EXPECT_EQ(y, 20.0);

    // A grid count of 0 has nothing to snap to; the pixel stays.
    g.m_bSnap = true;
    g.m_nGridX = 0;
    g.m_nGridY = -3;
    EXPECT_EQ(g.SnapToGrid(QPoint(44, 17)), QPoint(44, 17));
}

TEST(ViewGeometry, PerspectiveScalesAboutTheCursorsDepth)
{
    ViewGeometry g = geometry({1000, 1000}, 600);
    g.m_b3D = true;
    const C3DPoint cursor(0.5, 0.5, 0.5);
    EXPECT_EQ(g.WorldToScreen(C3DPoint(0.25, 0.5, 1.0), cursor).x(), int(600 * (1.0 / 6)));
    EXPECT_EQ(g.WorldToScreen(C3DPoint(0.25, 0.5, 0.5), cursor).x(), 150);
    // Far behind the focal point the factor stays the focal distance.
    EXPECT_EQ(g.WorldToScreen(C3DPoint(0.75, 0.5, 3.0), cursor).x(), int(600 * (0.25 * 2 + 0.5)));
    // Coordinates from a script can be anything; the pixel stays defined.
    const QPoint far = g.WorldToScreen(C3DPoint(1e300, std::nan(""), 0.5), cursor);
    EXPECT_GT(far.x(), 0);
    EXPECT_EQ(far.y(), 0);
}

TEST(ViewGeometry, MousePositionsBecomePointsWithTheLocksApplied)
{
    ViewGeometry g = geometry({1000, 1000}, 400);
    C3DPoint cursor(0.1, 0.2, 0.3);
    cursor.Color = 7;
    C3DPoint lock; // z held at 0.5, x and y free
    lock.Z = 0.5;

    // Front view: X and Y from the mouse, Z held.
    C3DPoint p = g.ScreenToPoint(100, 300, cursor, lock);
    EXPECT_DOUBLE_EQ(p.X, 0.25);
    EXPECT_DOUBLE_EQ(p.Y, 0.75);
    EXPECT_DOUBLE_EQ(p.Z, 0.5);
    EXPECT_EQ(p.Color, 7);

    // Top view with the z lock: only X changes.
    g.m_nProjection = 1;
    p = g.ScreenToPoint(100, 300, cursor, lock);
    EXPECT_DOUBLE_EQ(p.X, 0.25);
    EXPECT_DOUBLE_EQ(p.Y, 0.2);
    EXPECT_DOUBLE_EQ(p.Z, 0.5);

    // Side view without locks: Z and Y, X kept from the cursor; outside the
    // square the coordinates leave 0..1.
    g.m_nProjection = 2;
    lock.LockZ = false;
    p = g.ScreenToPoint(-150, 100, cursor, lock);
    EXPECT_DOUBLE_EQ(p.Z, -0.375);
    EXPECT_DOUBLE_EQ(p.Y, 0.25);
    EXPECT_DOUBLE_EQ(p.X, 0.1);
}

TEST(ToolBase, VectorAngleUsesTheToolsOwnPi)
{
    struct Case {
        double x2, y2, want;
    } cases[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 90}, {-1, 0, 180}, {0, -1, 270}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(VectorAngleDeg(0, 0, c.x2, c.y2), c.want);
    EXPECT_NEAR(VectorAngleDeg(0, 0, 1, 1), 44.9998948, 1e-6);
}
