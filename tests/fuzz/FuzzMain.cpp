// The start of a libFuzzer program: the application object the targets'
// widgets and settings need, on the offscreen platform, and a settings
// profile of its own in the scratch folder.

#include "FuzzSupport.h"

#include <QApplication>
#include <QFontMetrics>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt keeps a reference to its argument count; libFuzzer's options are
    // not Qt's business.
    static int argc = 1;
    static char name[] = "vextor-fuzz";
    static char* argv[] = {name, nullptr};
    static QApplication* const app = new QApplication(argc, argv);
    QApplication::setOrganizationName("Zantrel");
    QApplication::setApplicationName("Vextor");
    // Qt keeps the font files it has opened and the fonts it has drawn in
    // per-thread stores that it makes on the first use of a font and takes
    // down at exit; the main thread's part of them is freed with the
    // application object, so that object has to go first, or the leak
    // check at the end of the run finds what they hold. A font used now
    // makes the stores, and the object goes at exit before them.
    (void)QFontMetrics(QApplication::font()).height();
    std::atexit([] { delete app; });
    fuzz::freshProfile();
    fuzz::answerDialogs();
    return 0;
}
