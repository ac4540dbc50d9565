// The program: a thin entry over the application object.

#include "app/AppGlobals.h"
#include "app/AutomationServer.h"
#include "app/CTOLVANApp.h"
#include "app/CTOLVANDoc.h"

#include <QApplication>

int main(int argc, char** argv)
{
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
