// The yardstick of the start-up benchmark: a program that shows an empty Qt
// main window, maximised like the editor's, and reports its first paint the
// same way. It links Qt Widgets and nothing else.

#include "FirstPaintReport.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    firstpaint::watch();
    QMainWindow window;
    window.showMaximized();
    return app.exec();
}
