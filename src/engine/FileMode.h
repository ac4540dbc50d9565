#pragma once
// The permission bits a file written through a temporary replacement should
// get: those of the file it replaces, so that a private file stays private,
// or for a new file the usual default (0666 less the process's umask).

#include <sys/types.h>

namespace fileio {

mode_t replacementMode(const char* target);

} // namespace fileio
