#include "app/AppMain.h"

#include "app/AppGlobals.h"
#include "app/AutomationServer.h"
#include "app/CTOLVANApp.h"
#include "app/CTOLVANDoc.h"
#include "platform/X11Display.h"

#include <QApplication>
#include <QByteArray>
#include <QFontDatabase>
#include <QThread>
#include <QThreadPool>

#include <memory>
#include <optional>

namespace {

// A hidden instance shows no window, so it must not fail where there is no
// display to connect to (a script run over ssh, a build machine, a DISPLAY
// left over from a session that has ended): there it takes the offscreen
// platform. Where a display answers it keeps the usual platform, so that a
// member that shows a message box can be answered.
// Returns whether the command line asks for a hidden instance.
bool chooseHeadlessPlatform(int argc, char** argv)
{
    bool automation = false;
    for (int k = 1; k < argc; ++k)
        automation = automation || IsAutomationArgument(argv[k]);
    if (automation && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        !X11Display::answers(qgetenv("DISPLAY").constData()))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return automation;
}

// The first text a program measures makes the font system read its
// configuration and list and sort the installed fonts, some milliseconds
// before the window can paint. A thread of its own has that done (by asking
// for the font families) while the document and the main window are built;
// the font database is shared and locked, so the user-interface thread finds
// it ready or waits for it. The faces themselves are loaded by each thread
// that draws with them.
class FontWarmUp {
public:
    FontWarmUp()
        : m_thread(QThread::create([] { (void)QFontDatabase::families(); }))
    {
        m_thread->start();
    }
    ~FontWarmUp() { m_thread->wait(); }
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

private:
    std::unique_ptr<QThread> m_thread;
};

} // namespace

bool IsAutomationArgument(const char* argument)
{
    const QByteArray a = QByteArray(argument).toLower();
    return a == "-embedding" || a == "/embedding" || a == "-automation" || a == "/automation";
}

int VextorMain(int argc, char** argv)
{
    // The platform is chosen when the application object is built.
    const bool automation = chooseHeadlessPlatform(argc, argv);
    QApplication app(argc, argv);
    // Qt's painting hands every fill of a hundred rows or more (a tall
    // gradient, the edge of a scroll bar or a tool bar) to the global thread
    // pool and waits for it. The editor's fills are small: one thread does
    // them with the fewest wake-ups between threads, which is what such a
    // fill costs most (the first paint makes some sixty of them).
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    std::optional<FontWarmUp> fonts;
    if (!automation)
        fonts.emplace();
    QApplication::setOrganizationName(QStringLiteral("Zantrel"));
    QApplication::setApplicationName(QStringLiteral("Vextor"));
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();

    CTOLVANApp theApplication;
    if (!theApplication.InitInstance(arguments))
        return theApplication.ExitCode();

    // A hidden automation instance serves its client over the standard
    // streams and lives as long as the client keeps its input open.
    std::unique_ptr<AutomationServer> server;
    if (g_bAutomationMode) {
        server = std::make_unique<AutomationServer>(*theApplication.Document());
        server->serveStandardStreams();
    } else {
        QApplication::setQuitOnLastWindowClosed(true);
    }
    return app.exec();
}
