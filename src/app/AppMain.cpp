#include "app/AppMain.h"

#include "app/AppGlobals.h"
#include "app/AutomationServer.h"
#include "app/CTOLVANApp.h"
#include "app/CTOLVANDoc.h"

#include <QApplication>
#include <QByteArray>

#include <memory>

namespace {

// A hidden instance shows no window, so it must not fail where there is no
// display to connect to (a script run over ssh, a build machine): there it
// takes the offscreen platform. Where there is a display it keeps the usual
// platform, so that a member that shows a message box can be answered.
void chooseHeadlessPlatform(int argc, char** argv)
{
    bool automation = false;
    for (int k = 1; k < argc; ++k)
        automation = automation || IsAutomationArgument(argv[k]);
    if (!automation || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return;
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace

bool IsAutomationArgument(const char* argument)
{
    const QByteArray a = QByteArray(argument).toLower();
    return a == "-embedding" || a == "/embedding" || a == "-automation" || a == "/automation";
}

int VextorMain(int argc, char** argv)
{
    // The platform is chosen when the application object is built.
    chooseHeadlessPlatform(argc, argv);
    QApplication app(argc, argv);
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
