// Start-up probe of the benchmarks: runs either the editor's own entry or an
// empty Qt main window, and reports on its standard output, once the first
// window has painted, the line "painted <resident KiB>"; then it ends at
// once. Both modes are timed the same way by the caller, from process start
// to that line.
//
//   startup_probe --editor [program arguments...]
//   startup_probe --empty-window

#include "app/AppMain.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QMainWindow>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// Waits for the first paint of a main window; the report is queued behind it
// so that the whole window (every child widget of that paint pass) has been
// drawn and flushed.
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_seen && event->type() == QEvent::Paint) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && qobject_cast<QMainWindow*>(widget->window())) {
                m_seen = true;
                QTimer::singleShot(0, [] {
                    std::printf("painted %ld\n", residentKiB());
                    std::fflush(stdout);
                    std::_Exit(0);
                });
            }
        }
        return false;
    }

private:
    bool m_seen = false;
};

void watchFirstPaint()
{
    qApp->installEventFilter(new FirstPaint);
}

} // namespace

// Installed whenever an application object is built, also the one that the
// editor's entry builds.
Q_COREAPP_STARTUP_FUNCTION(watchFirstPaint)

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "--empty-window") == 0) {
        QApplication app(argc, argv);
        QMainWindow window;
        window.showMaximized();
        return app.exec();
    }
    if (argc >= 2 && std::strcmp(argv[1], "--editor") == 0) {
        std::vector<char*> args{argv[0]};
        args.insert(args.end(), argv + 2, argv + argc);
        args.push_back(nullptr);
        int n = static_cast<int>(args.size()) - 1;
        return VextorMain(n, args.data());
    }
    std::fprintf(stderr, "usage: startup_probe --editor [arguments] | --empty-window\n");
    return 2;
}
