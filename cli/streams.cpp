// The tool's standard streams, on POSIX descriptors (cli/windows/streams.cpp
// on Windows).
#include "cli/streams.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cli/command.h"

namespace zolmet {

bool standard_streams_open() {
    for (int fd = 0; fd <= 2; fd++) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free descriptor is fd, since those below it are open.
        if (open("/dev/null", O_RDONLY) != fd) return false;
    }
    return true;
}

bool stdout_is(const char* path) {
    struct stat out, file;
    return fstat(STDOUT_FILENO, &out) == 0 && stat(path, &file) == 0 && !S_ISCHR(file.st_mode) &&
           out.st_dev == file.st_dev && out.st_ino == file.st_ino;
}

}  // namespace zolmet
