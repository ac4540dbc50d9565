#pragma once
// Small raster helpers for the views' own drawing.

#include <QRect>

class QPainter;

// Cuts a pixel coordinate toward zero; values that are not numbers or lie
// far outside any window are limited first, so the conversion is always defined.
int truncToPixel(double v);

// The classic etched edge: a one-pixel groove, dark outside and light inside
// on the top and left, the other way round on the bottom and right.
void drawEtchedEdge(QPainter& painter, const QRect& rect);
