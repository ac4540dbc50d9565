#include "ModelTestUtil.h"
#include "TestSupport.h"

#include "model/Globals.h"

#include "platform/Profile.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(Point, DefaultsAndLayout)
{
    C3DPoint p;
    EXPECT_EQ(p.X, 0.5);
    EXPECT_EQ(p.Color, 0);
    EXPECT_EQ(p.R, 255);
    EXPECT_FALSE(p.Blank);
    EXPECT_TRUE(p.Flag);
    EXPECT_TRUE(p.LockZ);
    EXPECT_FALSE(p.LockX);
    C3DPoint q(0.1, 0.2, 0.3);
    EXPECT_EQ(q.Z, 0.3);
    EXPECT_TRUE(q.Flag);
    EXPECT_EQ(offsetof(C3DPoint, Color), 24u);
    EXPECT_EQ(offsetof(C3DPoint, Repeats), 36u);
    EXPECT_EQ(offsetof(C3DPoint, Active), 44u);
    EXPECT_DOUBLE_EQ(C3DPoint(0, 0, 0).Distance3D(C3DPoint(1, 2, 2)), 3.0);
    // The global lock record starts with x and y free and z held at the centre.
    EXPECT_TRUE(g_axisLock.LockZ && !g_axisLock.LockX && !g_axisLock.LockY);
}

TEST(Picture, NewPictureAndItsCopiesKeepStaleRecords)
{
    auto o = newPicture();
    EXPECT_EQ(o->GetPointCount(), 0);
    EXPECT_EQ(o->m_nCurrent, 1);
    EXPECT_EQ(o->m_nSegment, 1);
    EXPECT_EQ(o->GetX(5), 0.5); // the spare record 0

    o->AppendPoint(C3DPoint(0.1, 0.2, 0.3));
    o->AppendPoint(C3DPoint(0.4, 0.5, 0.6));
    o->SetPointCount(0);
    EXPECT_EQ(o->m_nCurrent, 0);
    o->SetPointCount(2);
    EXPECT_EQ(o->GetX(2), 0.4);

    auto copy = std::make_unique<C3DObject>(*o);
    EXPECT_EQ(copy->GetPointCount(), 2);
    EXPECT_EQ(copy->m_points[2].Z, 0.6);

    o->SetPointCount(20000);
    EXPECT_EQ(o->GetPointCount(), 10000);
    o->SetPointCount(-3);
    EXPECT_EQ(o->GetPointCount(), 0);
}

TEST(Picture, AppendAndInsertStopAtTenThousandPoints)
{
    auto o = newPicture();
    for (int i = 0; i < 10000; ++i)
        o->AppendPoint(C3DPoint(0.1, 0.1, 0.1));
    o->AppendPoint(C3DPoint(0.9, 0.9, 0.9));
    o->InsertPoint(1, C3DPoint(0.9, 0.9, 0.9));
    EXPECT_EQ(o->GetPointCount(), 10000);
    EXPECT_EQ(o->GetX(1), 0.1);
    EXPECT_EQ(o->GetX(10000), 0.1);

    auto a = blankedAt(3, {});
    a->Append(*a); // appending a picture to itself adds its points once
    EXPECT_EQ(a->GetPointCount(), 6);
    EXPECT_EQ(a->GetX(4), a->GetX(1));
}

TEST(Picture, InsertDeleteAndSetClampTheirIndex)
{
    auto o = blankedAt(10, {});
    o->InsertPoint(50, C3DPoint(0.9, 0.9, 0.9));
    EXPECT_EQ(o->GetPointCount(), 11);
    EXPECT_EQ(o->GetX(10), 0.9);
    EXPECT_EQ(o->GetX(11), 0.10);

    o->DeletePoint(-4); // taken as point 1
    EXPECT_EQ(o->GetX(1), 0.02);
    o->DeletePoint(99); // taken as the last point
    EXPECT_EQ(o->GetPointCount(), 9);
    EXPECT_EQ(o->GetX(9), 0.9);

    auto e = newPicture();
    e->InsertPoint(7, C3DPoint(0.3, 0.3, 0.3));
    EXPECT_EQ(e->GetPointCount(), 1);
    EXPECT_EQ(e->GetX(1), 0.3);

    auto empty = newPicture();
    empty->SetPoint(5, C3DPoint(0.7, 0.7, 0.7)); // record 1 is written, count stays 0
    EXPECT_EQ(empty->GetPointCount(), 0);
    EXPECT_EQ(empty->m_points[1].X, 0.7);
    C3DPoint out(0, 0, 0);
    EXPECT_EQ(empty->GetLastPoint(out), 0);
    EXPECT_EQ(out.X, 0); // left as it was
}

TEST(Picture, AttributeSettersClampAndIndicesOutsideNeverTouchOtherMemory)
{
    auto o = blankedAt(3, {});
    o->SetColor(2, 200);
    o->SetRepeats(2, 99);
    o->SetPart(2, 12);
    EXPECT_EQ(o->GetColor(2), 63);
    EXPECT_EQ(o->GetRepeats(2), 15);
    EXPECT_EQ(o->GetPart(2), 7);
    o->SetColor(2, -1); // negative values pass unchanged
    EXPECT_EQ(o->GetColor(2), -1);

    o->SetPointRGB(3, 1, 2, 3);
    EXPECT_EQ(o->GetRGB(3), 1 + 256 * 2 + 65536 * 3);
    EXPECT_EQ(o->GetRGB(50), o->GetRGB(3)); // above the count reads the last point

    // Setters write beyond the count (up to 10000) and drop anything outside.
    o->SetX(7, 0.25);
    EXPECT_EQ(o->m_points[7].X, 0.25);
    const C3DObject before = *o;
    o->SetX(-5, 9.0);
    o->SetX(10001, 9.0);
    o->SetPointRGB(-1, 0, 0, 0);
    EXPECT_EQ(0, memcmp(before.m_points, o->m_points, sizeof before.m_points));
    EXPECT_EQ(o->GetX(-5), o->m_points[0].X); // a negative index reads the spare record
}

TEST(Picture, CurrentPointWrapsAroundAndItsSettersClamp)
{
    auto o = blankedAt(8, {});
    o->SetCurrentPoint(0);
    EXPECT_EQ(o->m_nCurrent, 8);
    o->SetCurrentPoint(9);
    EXPECT_EQ(o->m_nCurrent, 1);
    o->SetCurrentPoint(4);
    o->SetCurColor(99);
    o->SetCurRepeats(16);
    o->SetCurPart(8);
    o->SetCurX(0.75);
    EXPECT_EQ(o->GetColor(4), 63);
    EXPECT_EQ(o->GetRepeats(4), 15);
    EXPECT_EQ(o->GetPart(4), 7);
    EXPECT_EQ(o->GetX(4), 0.75);
}

TEST(Picture, SelectionFlags)
{
    auto o = blankedAt(4, {});
    EXPECT_FALSE(o->HasActive());
    o->SetActive(2, true);
    o->InvertActive();
    EXPECT_THAT(activeIndices(*o), ElementsAre(1, 3, 4));
    o->SetAllActive(false);
    EXPECT_FALSE(o->HasActive());
    o->SetActive(6, true); // beyond the count: not a point of the picture
    EXPECT_FALSE(o->HasActive());
}

TEST(Picture, NearestPointPrefersTheLowerIndexAndSnapsAtExactlyTheMaximum)
{
    auto o = picture({{0.4, 0.5, 0.5}, {0.6, 0.5, 0.5}, {0.9, 0.9, 0.9}});
    const C3DPoint mid(0.5, 0.5, 0.5);
    EXPECT_EQ(o->FindNearestPoint(mid), 1);
    EXPECT_EQ(o->FindNearestPoint(C3DPoint(0.95, 0.9, 0.9)), 3);

    C3DPoint p(0.5, 0.5, 0.5);
    p.Color = 12;
    o->SnapToNearestPoint(0.05, p);
    EXPECT_EQ(p.X, 0.5);
    o->SnapToNearestPoint(C3DPoint(0.5, 0.5, 0.5).Distance3D(o->m_points[1]), p);
    EXPECT_EQ(p.X, 0.4);
    EXPECT_EQ(p.Color, 12);

    auto empty = newPicture();
    C3DPoint q(0.45, 0.5, 0.5);
    empty->SnapToNearestPoint(1.0, q); // nothing to snap to
    EXPECT_EQ(q.X, 0.45);
}

TEST(Picture, SegmentsStepForwardAndBackward)
{
    auto o = blankedAt(9, {1, 4, 7});
    o->SelectNextSegment();
    EXPECT_THAT(activeIndices(*o), ElementsAre(1, 2, 3));
    o->SelectNextSegment();
    EXPECT_THAT(activeIndices(*o), ElementsAre(4, 5, 6));
    o->SelectNextSegment();
    EXPECT_THAT(activeIndices(*o), ElementsAre(7, 8, 9));
    o->SelectNextSegment();
    EXPECT_THAT(activeIndices(*o), IsEmpty());
    EXPECT_EQ(o->m_nSegment, 0);
    o->SelectNextSegment();
    EXPECT_THAT(activeIndices(*o), ElementsAre(1, 2, 3));

    o->SelectPreviousSegment();
    EXPECT_THAT(activeIndices(*o), ElementsAre(1, 2, 3));
    o->SelectPreviousSegment();
    EXPECT_THAT(activeIndices(*o), ElementsAre(7, 8, 9));
    o->SelectPreviousSegment();
    EXPECT_THAT(activeIndices(*o), ElementsAre(4, 5, 6));

    o->m_nSegment = 0;
    o->SelectPreviousSegment();
    EXPECT_THAT(activeIndices(*o), IsEmpty());
}

TEST(Picture, SegmentEdgeCases)
{
    // A leading lit run is reached only backwards; a blanked last point never
    // begins a segment.
    auto o = blankedAt(6, {3, 6});
    o->SelectNextSegment();
    EXPECT_THAT(activeIndices(*o), ElementsAre(3, 4, 5));
    o->SelectNextSegment();
    EXPECT_THAT(activeIndices(*o), IsEmpty());

    // No blanked point before the cursor: the leading run, and the cursor
    // goes to the end, so the next press wraps round to the last segment.
    auto lead = blankedAt(6, {4});
    lead->m_nSegment = 4;
    lead->SelectPreviousSegment();
    EXPECT_THAT(activeIndices(*lead), ElementsAre(1, 2, 3));
    EXPECT_EQ(lead->m_nSegment, 6);
    lead->SelectPreviousSegment();
    EXPECT_THAT(activeIndices(*lead), ElementsAre(4, 5, 6));

    // Two blanked points in a row: the run starts at the second, and the
    // next press, starting there, selects the same run once more.
    auto pair = blankedAt(8, {2, 3, 6});
    pair->SelectNextSegment();
    EXPECT_THAT(activeIndices(*pair), ElementsAre(3, 4, 5));
    EXPECT_EQ(pair->m_nSegment, 3);
    pair->SelectNextSegment();
    EXPECT_THAT(activeIndices(*pair), ElementsAre(3, 4, 5));
    pair->SelectNextSegment();
    EXPECT_THAT(activeIndices(*pair), ElementsAre(6, 7, 8));

    // A cursor left beyond the count by deletions stays inside the picture.
    auto shrunk = blankedAt(6, {1, 4});
    shrunk->m_nSegment = 5000;
    shrunk->SelectPreviousSegment();
    EXPECT_THAT(activeIndices(*shrunk), ElementsAre(4, 5, 6));
    shrunk->m_nSegment = 5000;
    shrunk->SelectNextSegment();
    EXPECT_THAT(activeIndices(*shrunk), IsEmpty());
}

TEST(Picture, EveryNewPictureReadsTheCornerTableButCopiesDoNot)
{
    auto first = newPicture();
    EXPECT_THAT(first->m_nAngle, ElementsAre(0, 1, 1, 2, 2, 3, 3, 4, 4));
    Profile::writeInt("Optimize", "Angle8", 9);
    auto second = newPicture();
    EXPECT_EQ(second->m_nAngle[8], 9);
    *second = *first;
    EXPECT_EQ(second->m_nAngle[8], 4);

    second->m_nAngle[0] = 5;
    second->SaveOptimizeTable();
    EXPECT_EQ(Profile::getInt("Optimize", "Angle0", 0), 5);
}
