#pragma once
// The reason for a failed system call, as every message of the program words
// it: in English whatever the user's locale ("Permission denied"), so that a
// message never mixes the program's English with the C library's translation.
// Standard library and POSIX only.

#include <string>

namespace fileio {

// The reason for the system error number err ("No space left on device").
std::string errorReason(int err);

} // namespace fileio
