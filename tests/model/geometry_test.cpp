#include "ModelTestUtil.h"
#include "TestSupport.h"

#include <cmath>

using ::testing::ElementsAre;

namespace {

void expectAt(const C3DObject& o, int i, double x, double y, double z, double tol = 1e-9)
{
    EXPECT_NEAR(o.GetX(i), x, tol) << "point " << i;
    EXPECT_NEAR(o.GetY(i), y, tol) << "point " << i;
    EXPECT_NEAR(o.GetZ(i), z, tol) << "point " << i;
}

} // namespace

TEST(Geometry, MoveAndRotateActOnlyOnActivePointsInTheirPlane)
{
    // Quarter turns in each plane (front: u = x, v = y; top: u = x, v = z;
    // side: u = z, v = y) about a centre whose u and v differ, of a point
    // off it by different amounts in u and v: (du, dv) becomes (-dv, du).
    // The inactive point stays; the perspective plane turns nothing.
    struct Turn {
        int plane;
        double x, y, z;    // before
        double tx, ty, tz; // after
    } turns[] = {{0, 0.7, 0.4, 0.5, 0.3, 0.6, 0.5},
                 {1, 0.7, 0.5, 0.4, 0.3, 0.5, 0.6},
                 {2, 0.5, 0.4, 0.7, 0.5, 0.6, 0.3},
                 {3, 0.7, 0.4, 0.5, 0.7, 0.4, 0.5}};
    for (const Turn& t : turns) {
        auto o = picture({{t.x, t.y, t.z, false, true}, {0.1, 0.2, 0.3}});
        o->RotateActive(t.plane, 90, 0.4, 0.3);
        expectAt(*o, 1, t.tx, t.ty, t.tz, 1e-6); // pi to the program's own digits
        expectAt(*o, 2, 0.1, 0.2, 0.3, 0);
    }

    struct Case {
        int plane;
        double x, y, z;
    } cases[] = {{0, 0.6, 0.7, 0.5}, {1, 0.6, 0.5, 0.7}, {2, 0.5, 0.7, 0.6}, {3, 0.5, 0.5, 0.5}};
    for (const Case& c : cases) {
        auto m = picture({{0.5, 0.5, 0.5, false, true}});
        m->MoveActive(c.plane, 0.1, 0.2);
        expectAt(*m, 1, c.x, c.y, c.z);
    }

}

TEST(Geometry, ScalingAboutACentre)
{
    auto o = picture({{0.6, 0.7, 0.8, false, true}});
    o->ScaleActive(2, 3, 0.5, 0.5, 0.5, 0.5);
    expectAt(*o, 1, 0.7, 1.1, 0.65);
    // In each plane, by 2 along u and 3 along v about (0.5, 0.4).
    struct Case {
        int plane;
        double x, y, z;
    } cases[] = {{0, 0.7, 1.3, 0.8}, {1, 0.7, 0.7, 1.6}, {2, 0.6, 1.3, 1.1}};
    for (const Case& c : cases) {
        auto p = picture({{0.6, 0.7, 0.8, false, true}});
        p->ScaleActivePlane(c.plane, 2, 3, 0.5, 0.4);
        expectAt(*p, 1, c.x, c.y, c.z);
    }
}

TEST(Geometry, BoundsExtentAndCentre)
{
    auto o = picture({{0.2, 0.3, 0.9, false, true},
                      {0.4, 0.1, 0.6, false, true},
                      {0.0, 0.0, 0.0, false, false}});
    double cu = 0, cv = 0;
    const double want[3][2] = {{0.3, 0.2}, {0.3, 0.75}, {0.75, 0.2}};
    for (int plane = 0; plane < 3; ++plane) {
        o->GetActiveCenter(plane, cu, cv);
        EXPECT_NEAR(cu, want[plane][0], 1e-12) << plane;
        EXPECT_NEAR(cv, want[plane][1], 1e-12) << plane;
    }

    auto none = picture({{0.2, 0.3, 0.9}});
    double b[6] = {7, 7, 7, 7, 7, 7};
    none->GetActiveBounds(b[0], b[1], b[2], b[3], b[4], b[5]);
    EXPECT_THAT(b, ElementsAre(7, 7, 7, 7, 7, 7));
    none->GetActiveExtent(b[0], b[1], b[2], b[3], b[4], b[5]);
    EXPECT_THAT(b, ElementsAre(2, 2, 2, -2, -2, -2));
}

TEST(Geometry, CentreAndMaximise)
{
    auto flat = picture({{0.4, 0.45, 0.3, false, true}, {0.6, 0.55, 0.3, false, true}});
    flat->Maximize();
    expectAt(*flat, 1, 0.0, 0.25, 0.5);
    expectAt(*flat, 2, 1.0, 0.75, 0.5);

    auto single = picture({{0.1, 0.9, 0.2, false, true}});
    single->Maximize();
    expectAt(*single, 1, 0.5, 0.5, 0.5);

    // Two points a rounding error apart must not be blown up to the cube.
    auto tiny = picture({{0.3, 0.3, 0.3, false, true}, {0.3 + 1e-15, 0.3, 0.3, false, true}});
    tiny->Maximize();
    for (int i = 1; i <= 2; ++i)
        expectAt(*tiny, i, 0.5, 0.5, 0.5, 1e-6);

    auto off = picture({{0.1, 0.1, 0.1, false, true}, {0.3, 0.2, 0.1, false, true}});
    off->CenterActive();
    expectAt(*off, 1, 0.4, 0.45, 0.5);
    expectAt(*off, 2, 0.6, 0.55, 0.5);
}

TEST(Geometry, Wraps)
{
    auto cyl = picture({{0.0, 0.3, 0.9, false, true}, {0.25, 0.3, 0.9, false, true}});
    cyl->WrapCylinder(0.5);
    expectAt(*cyl, 1, 1.0, 0.3, 0.5, 1e-4);
    expectAt(*cyl, 2, 0.5, 0.3, 1.0, 1e-4);

    auto cone = picture({{0.3, 0.0, 0.9, false, true}, {0.7, 0.0, 0.1, false, true}});
    cone->WrapCone(0.5);
    expectAt(*cone, 1, 0.5, 0.0, 0.5);
    expectAt(*cone, 2, 0.5, 0.0, 0.5);

    auto half = picture({{0.5, 0.3, 0.9, false, true}});
    half->WrapHalfCylinder(0.5);
    expectAt(*half, 1, 0.5, 0.3, 1.0, 1e-4);

    // On the sphere the radius shrinks toward the poles; beyond them the point
    // lands on the axis instead of becoming "not a number".
    auto sphere = picture({{0.0, 0.5, 0.0, false, true},
                           {0.0, 1.5, 0.0, false, true},
                           {0.25, 0.8, 0.0, false, true}});
    sphere->WrapSphere(0.5);
    expectAt(*sphere, 1, 1.0, 0.5, 0.5, 1e-4);
    expectAt(*sphere, 2, 0.5, 1.5, 0.5);
    expectAt(*sphere, 3, 0.5, 0.8, 0.9, 1e-4); // radius sqrt(0.25 - 0.09) = 0.4
}

TEST(Geometry, FlipAndFlopMirrorTheSelection)
{
    // Flip mirrors x, Flop y; each on its own, so that neither can take the
    // other's axis.
    auto o = picture({{0.2, 0.3, 0.4, false, true}, {0.2, 0.3, 0.4}});
    o->Flip();
    expectAt(*o, 1, 0.8, 0.3, 0.4);
    o->Flop();
    expectAt(*o, 1, 0.8, 0.7, 0.4);
    expectAt(*o, 2, 0.2, 0.3, 0.4);
    EXPECT_EQ(C3DObject::Clamp01(-0.2), 0);
    EXPECT_EQ(C3DObject::Clamp01(1.3), 1);
    EXPECT_EQ(C3DObject::Clamp01(0.4), 0.4);
}

TEST(Geometry, RemoveDoublePointsInThreePasses)
{
    // Coinciding lit points collapse; the last pair is never looked at.
    auto o = picture(
        {{0.1, 0.1, 0.1}, {0.1, 0.1, 0.1}, {0.5, 0.5, 0.5}, {0.9, 0.9, 0.9}, {0.9, 0.9, 0.9}});
    o->RemoveDoublePoints();
    EXPECT_EQ(o->GetPointCount(), 4);
    expectAt(*o, 3, 0.9, 0.9, 0.9, 0);
    expectAt(*o, 4, 0.9, 0.9, 0.9, 0);

    // Of three blanked points in a row only the last stays; near points go.
    auto b = picture({{0.1, 0.1, 0.1, true},
                      {0.3, 0.1, 0.1, true},
                      {0.5, 0.1, 0.1, true},
                      {0.505, 0.1, 0.1},
                      {0.8, 0.8, 0.8},
                      {0.9, 0.9, 0.9}});
    b->RemoveDoublePoints();
    ASSERT_EQ(b->GetPointCount(), 3);
    expectAt(*b, 1, 0.5, 0.1, 0.1, 0);
    EXPECT_TRUE(b->IsBlank(1));
    expectAt(*b, 2, 0.8, 0.8, 0.8, 0);
}

TEST(Geometry, ReverseOrderTurnsTheSegmentOfTheFirstActivePoint)
{
    auto o = blankedAt(9, {4, 8});
    o->SetActive(6, true);
    o->ReverseOrder();
    EXPECT_THAT(activeIndices(*o), ElementsAre(4, 5, 6, 7));
    EXPECT_DOUBLE_EQ(o->GetX(4), 0.07);
    EXPECT_TRUE(o->IsBlank(4));
    EXPECT_DOUBLE_EQ(o->GetX(7), 0.04);
    EXPECT_FALSE(o->IsBlank(7));
    EXPECT_DOUBLE_EQ(o->GetX(5), 0.06);

    // Without a selection the last segment is reversed.
    auto last = blankedAt(5, {3});
    last->ReverseOrder();
    EXPECT_THAT(activeIndices(*last), ElementsAre(3, 4, 5));
    EXPECT_DOUBLE_EQ(last->GetX(3), 0.05);

    auto empty = newPicture();
    empty->ReverseOrder();
    EXPECT_EQ(empty->GetPointCount(), 0);
}

TEST(Geometry, RemoveDoublePointsMatchesDeletingOnePairAtATime)
{
    // The passes as plain deletions, one pair at a time.
    auto reference = [](C3DObject& o) {
        auto pass = [&o](auto drop) {
            for (int i = 1; i < o.GetPointCount() - 1;) {
                const int v = drop(o.m_points[i], o.m_points[i + 1]);
                if (v)
                    o.DeletePoint(i + v - 1);
                else
                    ++i;
            }
        };
        pass([](const C3DPoint& a, const C3DPoint& b) {
            return a.Distance3D(b) == 0 && a.Blank == b.Blank ? 2 : 0;
        });
        pass([](const C3DPoint& a, const C3DPoint& b) { return a.Blank && b.Blank ? 1 : 0; });
        pass([](const C3DPoint& a, const C3DPoint& b) { return a.Distance3D(b) < 0.01 ? 2 : 0; });
    };
    unsigned seed = 12345;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int round = 0; round < 20; ++round) {
        auto a = newPicture();
        const int n = int(next() % 60);
        for (int i = 0; i < n; ++i) {
            C3DPoint p(0.1 * (next() % 4), 0.005 * (next() % 3), 0.5);
            p.Blank = next() % 3 == 0;
            p.Color = i;
            a->AppendPoint(p);
        }
        auto b = std::make_unique<C3DObject>(*a);
        a->RemoveDoublePoints();
        reference(*b);
        ASSERT_EQ(a->GetPointCount(), b->GetPointCount()) << round;
        EXPECT_EQ(0, memcmp(a->m_points, b->m_points, sizeof a->m_points)) << round;
    }
}
