#pragma once
// The output pipeline: turns what a track outputs into its preview buffer,
// its visualiser buffer and its output point count. displayframe,
// displayvisualupdate and displayupdate run it; nothing else changes the
// buffers (displayinittrack empties them). The same state always gives the
// same buffers.
//
// Source. Each sub-index 0..7 that has an output frame (displayframe)
// contributes that frame's points, in sub-index order; a missing frame
// contributes none. Each sub-index uses its own flags, blanking values,
// transforms, pipeline value and world; the rest is the track's.
//
// Per point, in this order:
// 1. Transforms 0..7 of the sub-index, applied in index order. Each is
//      p' = post + S * R * (p + pre)
//    with R = Rz(c - 180) * Ry(b - 180) * Rx(a - 180) (degrees, so 180 is no
//    rotation: a about x first, then b about y, then c about z) and
//    S = diag(sx, sy, sz).
// 2. World z: z *= size z of the sub-index's world.
// 3. Perspective: with a pipeline value v > 0, x and y are multiplied by
//    v / (v - z) (the divisor is kept at v / 20 or more); v <= 0 is parallel.
// 4. World x, y: scaled by size x, y, sheared (x += shear x * y, then
//    y += shear y * x), rotated by the rotation in degrees about the centre,
//    shifted by shift x, y.
// 5. Global settings (committed by displayupdate): swap x and y, invert x,
//    invert y, scale by size x, y, move by move x, y * 32768.
// 6. Clipping to the field -32768..32767.
// 7. Colour. Laser channel levels C0..C5: with the true-colour flag (0x0400)
//    from the point's R, G, B, which give C0..C2 directly, or, while the
//    scanner's true-colour table is enabled, the levels of the table entry
//    nearest to R, G, B; without it, the levels of the point's colour index
//    in the output palette. The outputs red, green, blue and intensity are the
//    weighted sums of the levels (global channel weights, clamped to 0..1);
//    a non-zero output is then mapped into its minimum..maximum. The
//    intensity output is the beam's blanking line: with analog blanking it
//    dims the beam by its level, otherwise any level above 0 lets the beam
//    through. The shown colour is red, green, blue times that line, the
//    global intensity and the world intensity (each clamped to 0..1).
// 8. Safety zones: a point inside zone 1 or zone 2 (x from the left, y from
//    the top, fractions of the field) takes the larger intensity (clamped to
//    0..1) of the zones that hold it; a point outside both is dark.
// 9. Depth cue (0x0004): brightness times 0.25 + 0.75 * (z + 32768) / 65535,
//    z after step 2 (nearer is brighter).
// 10. Hidden surface (0x0008): a point with the normal-vector flag cleared
//    marks the surface that follows; it is dark, and when its direction from
//    the point before it (after steps 1 and 2) points away from the viewer
//    (negative z) every point up to the next such marker is dark.
// 11. A point is lit when it is not blanked, not darkened above and its
//    colour is not black. Soft colour (0x0001): a lit point after a lit point
//    takes the mean of both colours. Soft blanking (0x0020): the first and
//    last lit point of a run of lit points shine at half brightness.
//
// Strokes. A point's lit state is that of the move to it: the beam moves to
// a lit point lit and to a dark point dark, so a stroke runs from the point
// where the beam arrives dark (a dark point followed by a lit one) through the
// lit points after it. A lit point that is the first point of its frame
// starts its stroke on itself. Every buffer below follows this rule.
//
// Stream. Each point is put out 1 + repeat map[repeats] times. A frame whose
// first point is lit first puts that point out once dark, so that the move
// from the frame before it stays dark, and so does the move from the end of
// the stream back to its start, which a scanner repeating the stream (or a
// player looping its capture) draws (unless the pre-blanking below already
// puts the beam there dark). The frame that starts the stream does so only
// where that move has a length: a stream that ends on its first point (a
// beam, a closed shape) loops without a dark output. With the optimise flag
// (0x0200) and the sub-index's blanking values:
// - where a stroke starts (a dark point followed by a lit one), the dark
//   point's own outputs are followed by PreBlankingOFF more outputs there
//   dark and then PreBlankingON there lit, in the colour of the stroke's
//   first lit point; then the stroke follows. A frame that starts lit puts
//   these outputs on its first point, before its own outputs;
// - where a stroke ends (a lit point followed by a dark one, or the frame's
//   last point lit), its last point is put out PostBlankingON more times lit
//   and then PostBlankingOFF times dark;
// - a corner, a lit point other than the frame's first whose incoming and
//   outgoing moves are both lit (so the next point is lit too; the second
//   point of a stroke is one), dwells
//   min(OptimizeVal1, trunc((a / 100) ^ (OptimizeVal2 / 20) * OptimizeVal3))
//   more times lit when both moves are at least OptimizeVal4 thousandths of
//   the field long, a being the angle by which the path turns there, in
//   degrees, at most 100.
// The preview buffer is this stream (at most 65535 points), with x16 = x +
// 32768 and y16 = 32767 - y (so y grows upward), lit 0 or 1, and the colour
// (0, 0, 0 when dark). Drawn as a line into each lit point from the point
// before it, it shows every stroke of the frame.
//
// Point rate. The output stream adds the scanner's moves to the preview
// stream: between two consecutive points the beam moves at most MaxdistDrawn
// (into a lit point) or MaxdistBlanked (into a dark point) engine units per
// point, scaled by 25 / (point rate * global point-rate factor), so a faster
// rate takes more, shorter steps (the larger axis distance counts); the steps
// of a move are lit, in the colour of its end, exactly when its end is lit.
// After the last point, ToStartPoint dark points lead back to the first, the
// last of them on it, unless the last point is on the first.
// GetInterpolatedPointCnt gives the length of this stream (at most 65535).
// While the visualiser listens (DisplayVisualisation or SetVistrel), the
// visualiser buffer holds this stream (at most 65535 points) in engine
// coordinates with status 0x40 for dark points; otherwise it is empty. The
// ILDA capture of the output is this buffer.
//
// Signal-only settings. Colour shift, inverted colours and intensity, the
// scanner mapping and the pictures per second shape the signal
// of the laser device, which is a null device here: they are kept but change
// no buffer. The device counts the frames it is sent while the track has a
// session, its output is on, the shutter is open and the beam is not parked.

#include "engine/EngineState.h"

namespace halvern {

void renderTrack(Track& track);

} // namespace halvern
