#pragma once
// Process-wide state of the application layer.

// Started for an automation client ("-Embedding" or "-Automation"): no window,
// no engine output tracks.
extern bool g_bAutomationMode;
