// Built without floating-point contraction (see CMakeLists.txt): each vertex
// coordinate is rounded after every operation, exactly as written.
#include "glyphs/DrawGlyphText.h"

#include "glyphs/GlyphTable.h"

#include <GL/gl.h>

void DrawGlyphText(const char* text, int length, float x, float y, float z, float size,
                   double alpha, double red, double green, double blue)
{
    glDisable(GL_FOG);
    glEnable(GL_POLYGON_SMOOTH);
    glColor4d(red, green, blue, alpha);
    glBegin(GL_TRIANGLES);
    float pen = 0.0f;
    // a missing text draws as an empty one instead of crashing the paint
    if (!text)
        length = 0;
    for (int i = 0; i < length; ++i) {
        if (const GlyphRecord* glyph = findGlyph(text[i])) {
            const float left = x + pen;
            const GlyphTriangle* end = glyph->triangles + glyph->triangleCount;
            for (const GlyphTriangle* t = glyph->triangles; t != end; ++t) {
                for (const GlyphPoint& p : t->p)
                    glVertex3f(left + size * p.cx, y - size * p.cy, z);
            }
        }
        pen += size;
    }
    glEnd();
    glDisable(GL_POLYGON_SMOOTH);
}
