// The editor's own entry, reporting its first painted window (see
// FirstPaintReport.h). Arguments go to the program.

#include "FirstPaintReport.h"

#include "app/AppMain.h"

namespace {

void watchFirstPaint()
{
    firstpaint::watch();
}

} // namespace

// Installed whenever an application object is built, also the one that the
// editor's entry builds.
Q_COREAPP_STARTUP_FUNCTION(watchFirstPaint)

int main(int argc, char** argv)
{
    return VextorMain(argc, argv);
}
