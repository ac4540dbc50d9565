// The program: a thin entry over the application.

#include "app/AppMain.h"

int main(int argc, char** argv)
{
    return VextorMain(argc, argv);
}
