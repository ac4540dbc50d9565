// The start of a libFuzzer program: the application object the targets'
// widgets and settings need, on the offscreen platform, and a settings
// profile of its own in the scratch folder.

#include "FuzzSupport.h"

#include <QApplication>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt keeps a reference to its argument count; libFuzzer's options are
    // not Qt's business.
    static int argc = 1;
    static char name[] = "vextor-fuzz";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    QApplication::setOrganizationName("Zantrel");
    QApplication::setApplicationName("Vextor");
    fuzz::freshProfile();
    fuzz::answerDialogs();
    return 0;
}
