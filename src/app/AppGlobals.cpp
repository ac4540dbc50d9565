/*
 * Defines the process-wide automation flag declared in the header, starting as false.
 */
#include "app/AppGlobals.h"

bool g_bAutomationMode = false;
