// The program: a thin entry over the application object.

#include "app/AppGlobals.h"
#include "app/CTOLVANApp.h"

#include <QApplication>
#include <QSocketNotifier>

#include <unistd.h>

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

    // A hidden automation instance lives as long as its client keeps its
    // standard input open.
    std::unique_ptr<QSocketNotifier> input;
    if (g_bAutomationMode) {
        input = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
        QObject::connect(input.get(), &QSocketNotifier::activated, &app, [&input] {
            char buffer[4096];
            if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
                input->setEnabled(false);
                QApplication::quit();
            }
        });
    } else {
        QApplication::setQuitOnLastWindowClosed(true);
    }
    return app.exec();
}
