#pragma once
// The picture that names a laser colour channel C0 to C5 in the scanner
// settings: the channel's number beside a beam spot in its colour.

class QLabel;
class QWidget;

// A label showing channel c's picture (0 to 5), with "C<c>" as its tooltip
// and accessible name, and "bitmap<id>" as its object name (the pictures
// are numbered 287, 288, 289, 291, 290, 292 for C0 to C5).
QLabel* newChannelPicture(int channel, QWidget* parent);
