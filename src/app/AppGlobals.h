#pragma once
// Process-wide state of the application layer.

class QWidget;

// Started for an automation client ("-Embedding" or "-Automation"): no window,
// no engine output tracks.
extern bool g_bAutomationMode;
// The laser preview window while it is open, null otherwise.
extern QWidget* g_pLaserDlg;
