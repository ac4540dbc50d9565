// The yardstick of the memory benchmark beside the preview: an empty Qt
// program with one OpenGL window (cleared to black on every paint), on the
// same modules as the editor's preview.

#include <QApplication>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>

namespace {

class Empty : public QOpenGLWidget, protected QOpenGLFunctions {
protected:
    void initializeGL() override { initializeOpenGLFunctions(); }
    void paintGL() override
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Empty window;
    window.resize(300, 300);
    window.show();
    return app.exec();
}
