#pragma once
// The program's entry, shared by the executable and by the start-up probes of
// the benchmarks, so that both run exactly the same start.

// True when the arguments (without the program name) ask for a hidden
// automation instance: "-Automation" or "-Embedding", with "-" or "/", in any
// case.
bool IsAutomationArgument(const char* argument);

// Runs the program with its command line and returns its exit code.
int VextorMain(int argc, char** argv);
