#pragma once
// Helpers of the preview's OpenGL tests: an offscreen compatibility context
// with a framebuffer, OpenGL feedback parsed into primitives, and preview
// buffers filled through the engine.

#include "engine/halvern.h"

#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QSurfaceFormat>

#include <GL/gl.h>

#include <functional>
#include <memory>
#include <vector>

struct FeedbackVertex {
    double x, y, z;    // window coordinates
    double r, g, b, a; // colour
};

struct Primitive {
    enum Kind { Point, Line, Polygon } kind;
    std::vector<FeedbackVertex> v;
};

// Runs draw in feedback mode and returns what reached the rasteriser.
inline std::vector<Primitive> feedback(const std::function<void()>& draw)
{
    std::vector<GLfloat> buffer(1 << 22);
    glFeedbackBuffer(GLsizei(buffer.size()), GL_3D_COLOR, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const GLint n = glRenderMode(GL_RENDER);
    std::vector<Primitive> out;
    auto vertex = [&](GLint& i) {
        FeedbackVertex v{buffer[i],     buffer[i + 1], buffer[i + 2], buffer[i + 3],
                         buffer[i + 4], buffer[i + 5], buffer[i + 6]};
        i += 7;
        return v;
    };
    for (GLint i = 0; i < n;) {
        const GLint token = GLint(buffer[i++]);
        Primitive p{Primitive::Point, {}};
        switch (token) {
        case GL_POINT_TOKEN: p.v.push_back(vertex(i)); break;
        case GL_LINE_TOKEN:
        case GL_LINE_RESET_TOKEN:
            p.kind = Primitive::Line;
            p.v.push_back(vertex(i));
            p.v.push_back(vertex(i));
            break;
        case GL_POLYGON_TOKEN: {
            p.kind = Primitive::Polygon;
            const GLint count = GLint(buffer[i++]);
            for (GLint k = 0; k < count; ++k)
                p.v.push_back(vertex(i));
            break;
        }
        case GL_BITMAP_TOKEN:
        case GL_DRAW_PIXEL_TOKEN:
        case GL_COPY_PIXEL_TOKEN: vertex(i); continue;
        case GL_PASS_THROUGH_TOKEN: ++i; continue;
        default: return out; // unknown token: stop rather than misread
        }
        out.push_back(std::move(p));
    }
    return out;
}

// An offscreen OpenGL 2.1 compatibility context with a w x h framebuffer.
class GlTarget {
public:
    bool create(int w, int h)
    {
        QSurfaceFormat format;
        format.setRenderableType(QSurfaceFormat::OpenGL);
        format.setProfile(QSurfaceFormat::CompatibilityProfile);
        format.setVersion(2, 1);
        surface.setFormat(format);
        surface.create();
        context.setFormat(format);
        if (!context.create() || !context.makeCurrent(&surface))
            return false;
        fbo = std::make_unique<QOpenGLFramebufferObject>(w, h);
        return fbo->bind();
    }
    ~GlTarget()
    {
        fbo.reset();
        context.doneCurrent();
    }
    // The colour channels, top row first.
    QImage pixels() const
    {
        QImage image(fbo->size(), QImage::Format_RGBX8888);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, image.width(), image.height(), GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
        return image.mirrored().convertToFormat(QImage::Format_RGB32);
    }

    QOffscreenSurface surface;
    QOpenGLContext context;
    std::unique_ptr<QOpenGLFramebufferObject> fbo;
};

// A point as the track outputs it, in engine words (-32768..32767, y growing
// downward as in the picture).
struct BufferPoint {
    int x, y;
    bool lit = true;
    int r = 255, g = 255, b = 255;
};

// Outputs the points on the track so that its preview buffer holds exactly
// them (true colour, no optimisation, neutral settings).
inline void fillPreview(int track, const std::vector<BufferPoint>& points)
{
    for (std::size_t i = 0; i < points.size(); ++i) {
        const BufferPoint& p = points[i];
        displaysetpicstruct(track, std::uint16_t(i), std::int16_t(p.x), std::int16_t(p.y), 0, 0,
                            p.lit ? 0 : 1, 1, 0, 0, std::uint8_t(p.r), std::uint8_t(p.g),
                            std::uint8_t(p.b));
    }
    displaysetpic(track, 1, std::uint16_t(points.size()));
    displayflags(track, 0, 0x0400);
    displayframe(track, 0, 1);
}
