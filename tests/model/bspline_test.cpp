#include "ModelTestUtil.h"
#include "TestSupport.h"

#include "model/Bspline.h"

#include "platform/Profile.h"

#include <cmath>

namespace {

// The basis exactly as the recursive definition reads.
double recursiveBasis(const CBsplineParams& p, int i, int k, double u)
{
    const double ti = p.BsplineKnot(i), ti1 = p.BsplineKnot(i + 1);
    if (k == 1)
        return ((ti <= u && u < ti1) || (i == p.n && u == ti1)) ? 1 : 0;
    double v = 0;
    const double tik1 = p.BsplineKnot(i + k - 1), tik = p.BsplineKnot(i + k);
    if (tik1 - ti != 0)
        v = (u - ti) * recursiveBasis(p, i, k - 1, u) / (tik1 - ti);
    if (tik - ti1 != 0)
        v += (tik - u) * recursiveBasis(p, i + 1, k - 1, u) / (tik - ti1);
    return v;
}

PicturePtr activeRun(int n)
{
    auto o = newPicture();
    for (int i = 0; i < n; ++i) {
        C3DPoint p(0.1 + 0.2 * i, 0.2 + 0.1 * (i % 2), 0.5);
        p.Active = true;
        p.Color = i;
        o->AppendPoint(p);
    }
    return o;
}

} // namespace

TEST(Bspline, KnotsAndBasisMatchTheRecursiveDefinition)
{
    CBsplineParams p;
    p.k = 3;
    p.n = 6;
    const int knots[] = {0, 0, 0, 1, 2, 3, 5, 5, 5};
    for (int j = 0; j < 9; ++j)
        EXPECT_EQ(p.BsplineKnot(j), knots[j]) << j;
    for (int k = 1; k <= 4; ++k) {
        p.k = k;
        for (int i = 0; i < 7; ++i)
            for (double u = 0; u <= 6; u += 0.25)
                EXPECT_EQ(p.BsplineBasis(i, k, u), recursiveBasis(p, i, k, u))
                    << i << " " << k << " " << u;
    }
}

TEST(Bspline, CurveOfARunStartsAtItsFirstControlPointAndCarriesTheLastOnesAttributes)
{
    auto control = activeRun(4);
    auto out = newPicture();
    CBsplineParams p;
    p.BsplineCurve(*control, *out);
    EXPECT_DOUBLE_EQ(p.dt, 0.15);
    ASSERT_EQ(out->GetPointCount(), 20);
    EXPECT_DOUBLE_EQ(out->GetX(1), 0.1);
    EXPECT_DOUBLE_EQ(out->GetY(1), 0.2);
    EXPECT_EQ(out->GetColor(1), 3);
    EXPECT_EQ(out->GetColor(20), 3);
    EXPECT_EQ(control->GetPointCount(), 5); // the last point appended once more
    EXPECT_EQ(Profile::getInt("Bspline", "Points", 0), 20);

    CBsplineParams byStep;
    byStep.EditBsplineParams(3, 0, 0.5);
    auto c2 = activeRun(4);
    auto out2 = newPicture();
    byStep.BsplineCurve(*c2, *out2);
    EXPECT_EQ(byStep.Points, 6);
    EXPECT_EQ(out2->GetPointCount(), 6);
}

TEST(Bspline, ActiveRunsAreReplacedAndTheLastPointRepeated)
{
    auto src = newPicture();
    for (int i = 1; i <= 7; ++i) {
        C3DPoint q(i / 10.0, 0.5, 0.5);
        q.Active = i >= 2 && i <= 5;
        src->AppendPoint(q);
    }
    auto out = newPicture();
    out->AppendPoint(C3DPoint()); // emptied first
    CBsplineParams p;
    p.BsplineActiveRuns(*src, *out);
    ASSERT_EQ(out->GetPointCount(), 1 + 20 + 3);
    EXPECT_DOUBLE_EQ(out->GetX(1), 0.1);
    EXPECT_DOUBLE_EQ(out->GetX(2), 0.2);
    EXPECT_DOUBLE_EQ(out->GetX(22), 0.6);
    EXPECT_DOUBLE_EQ(out->GetX(23), 0.7);
    EXPECT_DOUBLE_EQ(out->GetX(24), 0.7);

    auto empty = newPicture();
    p.BsplineActiveRuns(*empty, *out);
    EXPECT_EQ(out->GetPointCount(), 1);
}

TEST(Bspline, ProfileParametersAreLimitedBeforeUse)
{
    struct Case {
        int k, points;
        int wantK, wantPoints;
    } cases[] = {{0, 20, 1, 20},
                 {-5, 20, 1, 20},
                 {1000000, 20, CBsplineParams::kMaxOrder, 20},
                 {3, 2000000000, 3, 10000},
                 {3, -4, 3, 0}};
    for (const Case& c : cases) {
        Profile::writeInt("Bspline", "k", c.k);
        Profile::writeInt("Bspline", "Points", c.points);
        CBsplineParams p;
        EXPECT_EQ(p.k, c.wantK);
        EXPECT_EQ(p.Points, c.wantPoints);
    }
    CBsplineParams p;
    p.EditBsplineParams(3, 0, 0); // a step of 0 would never end
    EXPECT_GT(p.dt, 0);
    p.EditBsplineParams(3, 0, 1e-300);
    auto c = activeRun(4);
    auto out = newPicture();
    p.BsplineCurve(*c, *out);
    EXPECT_EQ(out->GetPointCount(), 10000);
}

TEST(Bspline, SplineToolCurveHasAtLeastSevenPoints)
{
    auto c = picture({{0.5, 0.5, 0.5}, {0.51, 0.5, 0.5}, {0.51, 0.51, 0.5}});
    auto out = newPicture();
    CBsplineParams p;
    p.BsplineCurveByLength(*c, *out);
    EXPECT_EQ(p.Points, 7);
    EXPECT_EQ(out->GetPointCount(), 7);

    auto big = picture({{0.1, 0.1, 0.5}, {0.9, 0.1, 0.5}, {0.9, 0.9, 0.5}});
    p.BsplineCurveByLength(*big, *out);
    EXPECT_EQ(p.Points, 32);
    EXPECT_DOUBLE_EQ(p.dt, 2.0 / 32);
}

TEST(Interpolate, FillsLitSegmentsBetweenTheFirstAndLastSelectedPoint)
{
    auto src = picture({{0.0, 0.5, 0.5},
                        {0.1, 0.5, 0.5, false, true},
                        {0.2, 0.5, 0.5},
                        {0.3, 0.5, 0.5, true},
                        {0.4, 0.5, 0.5, false, true},
                        {0.9, 0.5, 0.5}});
    src->SetColor(3, 9);
    src->SetRepeats(3, 5);
    auto out = newPicture();
    InterpolateActive(100, *src, *out);
    // 0.1 -> 0.2: 4 steps, 3 points inserted; 0.2 -> 0.3 blanked: none;
    // 0.3 -> 0.4: 4 steps; nothing beyond the last selected point.
    ASSERT_EQ(out->GetPointCount(), 6 + 3 + 3);
    EXPECT_DOUBLE_EQ(out->GetX(3), 0.125);
    EXPECT_EQ(out->GetColor(3), 9);
    EXPECT_EQ(out->GetRepeats(3), 0);
    EXPECT_DOUBLE_EQ(out->GetX(6), 0.2);
    EXPECT_DOUBLE_EQ(out->GetX(7), 0.3);

    auto none = picture({{0.1, 0.5, 0.5}, {0.9, 0.5, 0.5}});
    InterpolateActive(100, *none, *out);
    EXPECT_EQ(out->GetPointCount(), 2);

    // A distance of 0 is taken as the smallest allowed, 1/4096.
    auto zero = picture({{0.0, 0.5, 0.5, false, true}, {0.01, 0.5, 0.5, false, true}});
    InterpolateActive(0, *zero, *out);
    EXPECT_EQ(out->GetPointCount(), 2 + 39);
    double d = 7;
    EditInterpolateDistance(d, 0);
    EXPECT_EQ(d, 1);
    EditInterpolateDistance(d, 5000);
    EXPECT_EQ(d, 4096);
}

TEST(Interpolate, ToPointsDarkensTheWayToEachSelectedLitPoint)
{
    auto src = picture({{0.1, 0.5, 0.5, false, true},
                        {0.2, 0.5, 0.5, false, true},
                        {0.3, 0.5, 0.5, true, true},
                        {0.4, 0.5, 0.5}});
    auto out = newPicture();
    ToPoints(*src, *out);
    ASSERT_EQ(out->GetPointCount(), 5);
    EXPECT_FALSE(out->IsBlank(1)); // point 1 unchanged
    EXPECT_TRUE(out->IsBlank(2));
    EXPECT_DOUBLE_EQ(out->GetX(2), 0.2);
    EXPECT_FALSE(out->IsBlank(3));
    EXPECT_DOUBLE_EQ(out->GetX(3), 0.2);
    EXPECT_DOUBLE_EQ(out->GetX(4), 0.3);
}
