#include "engine/FileMode.h"

#include <cstdio>
#include <cstring>

#include <sys/stat.h>

namespace fileio {

namespace {

// The umask without changing it: Linux reports it in /proc; elsewhere it is
// read by setting and restoring it.
mode_t currentUmask()
{
    if (std::FILE* f = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, f))
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(f);
        if (found)
            return mode_t(mask);
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

} // namespace

mode_t replacementMode(const char* target)
{
    struct stat st {};
    if (target && ::stat(target, &st) == 0 && S_ISREG(st.st_mode))
        return st.st_mode & 07777;
    return 0666 & ~currentUmask();
}

} // namespace fileio
