#pragma once
// The small chart of the corner-repeat curve in the scanning-parameter
// window: how many times the engine repeats a corner point over the corner
// angle 0..100 degrees, for the three corner-optimisation values. Each 20
// pixels of height is one repeat, capped at the most repeats.

#include <QFrame>

class QPainter;

// Height in pixels (a multiple of 20) of the curve at step i (0..99):
// (i / 100) ^ (exponent / 20) * scale * 20, capped at maxRepeats * 20 and cut
// down to whole repeats. The values are held to the window's ranges first
// (maxRepeats 1..15, exponent and scale 0..1000).
int CornerRepeatHeight(int i, int maxRepeats, int exponent, int scale);

// Draws the chart into the 201 x 201 pixel square at the painter's origin:
// black ground, a dark grid every 20 pixels, the curve in red.
void DrawCornerRepeatCurve(QPainter& painter, int maxRepeats, int exponent, int scale);

// The framed box that shows the chart.
class CornerRepeatCurve : public QFrame {
    Q_OBJECT
public:
    explicit CornerRepeatCurve(QWidget* parent = nullptr);

    // Redraws the chart for new values.
    void setValues(int maxRepeats, int exponent, int scale);
    int maxRepeats() const { return m_nMaxRepeats; }
    int exponent() const { return m_nExponent; }
    int scale() const { return m_nScale; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_nMaxRepeats = 5;
    int m_nExponent = 10;
    int m_nScale = 5;
};
