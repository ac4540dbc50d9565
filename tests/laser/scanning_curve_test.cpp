// The corner-repeat curve as a function and as pixels.

#include "TestSupport.h"

#include "laser/CornerRepeatCurve.h"

#include <QImage>
#include <QPainter>

#include <climits>

TEST(CornerRepeatCurve, AStraightRampCappedAtTheMostRepeats)
{
    // Exponent 20 is a straight line: floor(10 i / 100) repeats, at most 3.
    for (int i = 0; i < 100; ++i) {
        const int repeats = i < 10 ? 0 : i < 20 ? 1 : i < 30 ? 2 : 3;
        EXPECT_EQ(CornerRepeatHeight(i, 3, 20, 10), 20 * repeats) << i;
    }
}

TEST(CornerRepeatCurve, ExponentZeroIsFlatFromTheFirstStep)
{
    for (int i : {0, 1, 50, 99}) {
        EXPECT_EQ(CornerRepeatHeight(i, 15, 0, 4), 80) << i;   // the scale
        EXPECT_EQ(CornerRepeatHeight(i, 2, 0, 1000), 40) << i; // the cap
    }
}

TEST(CornerRepeatCurve, StepsAreWholeRepeatsAndValuesOutsideTheRangesAreHeld)
{
    // (0.5)^2 * 5 * 20 = 25 pixels: one whole repeat.
    EXPECT_EQ(CornerRepeatHeight(50, 15, 40, 5), 20);
    // No overflow and no undefined conversion for any input.
    EXPECT_EQ(CornerRepeatHeight(99, INT_MAX, INT_MAX, INT_MAX), 300); // held to 15, 1000, 1000
    EXPECT_EQ(CornerRepeatHeight(99, INT_MAX, INT_MAX, 1), 0);         // (0.99)^50 * 20 ~ 12
    EXPECT_EQ(CornerRepeatHeight(99, INT_MAX, 20, INT_MAX), 300);
    EXPECT_EQ(CornerRepeatHeight(50, INT_MIN, INT_MIN, INT_MIN), 0);
    EXPECT_EQ(CornerRepeatHeight(-5, 3, 10, 10), 60); // NaN of a negative base: capped
}

TEST(CornerRepeatCurve, ThePictureHasAGroundAGridAndTheCurve)
{
    QImage image(201, 201, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        DrawCornerRepeatCurve(painter, 3, 20, 10);
    }
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(5, 180), QColor(25, 25, 25));          // a grid row
    EXPECT_EQ(image.pixelColor(100, 7), QColor(25, 25, 25));          // a grid column
    EXPECT_EQ(image.pixelColor(2 * 5, 199), QColor(255, 0, 0));       // no repeat yet
    EXPECT_EQ(image.pixelColor(2 * 61, 199 - 60), QColor(255, 0, 0)); // three repeats
    EXPECT_EQ(image.pixelColor(2 * 61, 199), QColor(Qt::black));
}
