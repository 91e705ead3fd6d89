// The end of the tool's standard output, the same on every platform.
#include <cstdio>

#include "cli/command.h"
#include "cli/streams.h"

namespace zolmet {

int stdout_close(int status) {
    bool written = std::ferror(stdout) == 0;
    written = std::fclose(stdout) == 0 && written;
    if (written) return status;
    std::fputs("zolmet: cannot write to standard output\n", stderr);
    return EXIT_PROBLEM;
}

}  // namespace zolmet
