#pragma once
// Recording stand-ins for the gl* entry points the glyph renderer calls. A test
// that links these instead of the OpenGL library sees every call in order.

#include <GL/gl.h>

#include <vector>

struct GlCall {
    enum Kind { Disable, Enable, Color4d, Begin, End, Vertex3f };
    Kind kind;
    GLenum cap = 0;       // Disable, Enable, Begin
    double color[4] = {}; // Color4d: red, green, blue, alpha
    float vertex[3] = {}; // Vertex3f
};

// The calls since the last clear.
std::vector<GlCall>& recordedGlCalls();
