#pragma once
// The viewing position of one scanner in the laser preview window: where its
// beam origin sits on the window, its depth, and the angles by which its beams
// are turned. The window keeps one camera per scanner number 0..15 in the
// profile between runs, one section per camera, every value as a text.

#include <QString>

struct PreviewCamera {
    static constexpr int kCount = 16;

    PreviewCamera() { SetDefaults(); }

    void SetDefaults();
    // Writes the six stored values (not Z) to the camera's profile section.
    void Save(int camera) const;
    // Reads the six stored values; a missing key gives its default, a text
    // that does not start with a number gives 0. Z does not change.
    void Load(int camera);

    double X;   // 0 = left edge of the window, 1 = right edge
    double Y;   // 0 = top, 1 = bottom
    double ToX; // target of a left-button drag; stored, not drawn
    double ToY;
    double AngX; // degrees; the frame turns by -AngX about the x axis
    double AngY; // degrees; the frame turns by AngY about the y axis
    double Z;    // depth of the beam origin, moved by the wheel; not stored
};

// "Preview" followed by the camera number in decimal.
QString PreviewSectionName(int camera);

// The number at the start of a text: leading blanks skipped, then as much as
// forms a decimal number; 0 when nothing does.
double leadingDouble(const QString& text);
