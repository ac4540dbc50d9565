#pragma once
// Draws short 8-bit texts as filled triangles into the current OpenGL context.

// Draws the first `length` bytes of `text` in monospaced square cells of side
// `size`: the cell of the character at index k has its left edge at x plus k
// times size (a running single-precision sum), its top edge at y and its
// bottom edge at y - size, and every vertex lies at depth z. Characters
// without a glyph leave their cell empty; nothing is read when length <= 0
// or text is null.
//
// Call with a context current and outside glBegin/glEnd. The whole text is one
// GL_TRIANGLES block. On return fog and polygon smoothing are disabled and the
// current colour is (red, green, blue, alpha); nothing else changes. Note that
// alpha comes first here, unlike glColor4d.
void DrawGlyphText(const char* text, int length, float x, float y, float z, float size,
                   double alpha, double red, double green, double blue);
