// A save in a process of its own, for tests that kill it half-way:
//   atomic_save_child <target> <unnamed|named> <link|write|rename|end> <bytes>
// writes <bytes> bytes of 'n' to <target> through the program's writer and
// stops where told, saying "ready" on its output: before a named temporary
// takes a name of the pattern (it still has its own), after the last write,
// or just before the temporary is renamed over the target. It then waits to be
// killed. With "end" the save runs to its end.

#include "engine/AtomicFile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

[[noreturn]] void readyAndWait()
{
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    for (;;)
        ::pause();
}

fileio::SaveStep g_stop = fileio::SaveStep::Rename;

int stopBefore(fileio::SaveStep step)
{
    if (step == g_stop)
        readyAndWait();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5)
        return 2;
    fileio::useNamedTemporaryForTest(std::strcmp(argv[2], "named") == 0);
    const bool stopAfterWriting = std::strcmp(argv[3], "write") == 0;
    if (std::strcmp(argv[3], "rename") == 0 || std::strcmp(argv[3], "link") == 0) {
        g_stop = argv[3][0] == 'l' ? fileio::SaveStep::Link : fileio::SaveStep::Rename;
        fileio::setSaveStepHookForTest(&stopBefore);
    }
    fileio::AtomicFile file(argv[1]);
    if (!file.isOpen()) {
        std::fprintf(stderr, "%s\n", file.error().c_str());
        return 1;
    }
    const std::vector<char> chunk(1 << 20, 'n');
    for (long left = std::atol(argv[4]); left > 0; left -= long(chunk.size()))
        if (!file.write(chunk.data(), std::size_t(std::min<long>(left, long(chunk.size())))))
            return 1;
    if (stopAfterWriting)
        readyAndWait();
    return file.commit() ? 0 : 1;
}
