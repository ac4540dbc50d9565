#pragma once
// Shared by the start-up probes of the benchmarks: once the first main window
// has painted, print "painted <resident KiB>" on the standard output and end
// the process at once. The report is queued behind the first paint event so
// that the whole window (every widget of that paint pass) has been drawn.

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QMainWindow>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace firstpaint {

// The resident memory of a process in KiB, from its status file under /proc
// (this process's own by default); -1 when it cannot be read.
inline long residentKiB(const QString& statusFile = QStringLiteral("/proc/self/status"))
{
    QFile status(statusFile);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

class Watcher : public QObject {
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

// Call once the application object exists.
inline void watch()
{
    QCoreApplication::instance()->installEventFilter(new Watcher);
}

} // namespace firstpaint
