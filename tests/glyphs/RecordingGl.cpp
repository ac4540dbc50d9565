/*
 * Defines six gl* entry points with C linkage so that each call appends one GlCall to a single
 * shared list instead of reaching a driver. A test clears that list, draws, then reads the calls
 * back in the order they were made.
 */
#include "RecordingGl.h"

std::vector<GlCall>& recordedGlCalls()
{
    // A function-local static is built on first use, so every caller shares one list; it keeps
    // growing until a test clears it.
    static std::vector<GlCall> calls;
    return calls;
}

namespace {

void record(GlCall::Kind kind, GLenum cap = 0)
{
    // Value-initialised, so calls that carry no colour or vertex record zeros there.
    GlCall call{};
    call.kind = kind;
    call.cap = cap;
    recordedGlCalls().push_back(call);
}

} // namespace

extern "C" {

void GLAPIENTRY glDisable(GLenum cap)
{
    record(GlCall::Disable, cap);
}

void GLAPIENTRY glEnable(GLenum cap)
{
    record(GlCall::Enable, cap);
}

void GLAPIENTRY glBegin(GLenum mode)
{
    record(GlCall::Begin, mode);
}

void GLAPIENTRY glEnd()
{
    record(GlCall::End);
}

void GLAPIENTRY glColor4d(GLdouble red, GLdouble green, GLdouble blue, GLdouble alpha)
{
    GlCall call{};
    call.kind = GlCall::Color4d;
    call.color[0] = red;
    call.color[1] = green;
    call.color[2] = blue;
    call.color[3] = alpha;
    recordedGlCalls().push_back(call);
}

void GLAPIENTRY glVertex3f(GLfloat x, GLfloat y, GLfloat z)
{
    GlCall call{};
    call.kind = GlCall::Vertex3f;
    call.vertex[0] = x;
    call.vertex[1] = y;
    call.vertex[2] = z;
    recordedGlCalls().push_back(call);
}

} // extern "C"
