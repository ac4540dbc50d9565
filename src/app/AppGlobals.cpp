#include "app/AppGlobals.h"

bool g_bAutomationMode = false;
QWidget* g_pLaserDlg = nullptr;
