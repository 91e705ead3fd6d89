// The tool's standard streams and its output files, on POSIX descriptors
// (cli/windows/streams.cpp on Windows).
#include "cli/streams.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cli/command.h"

namespace zolmet {

namespace {

// The file behind path, "-" standing for standard output; false when there
// is none (yet).
bool file_stat(const char* path, struct stat* st) {
    return is_stdout(path) ? fstat(STDOUT_FILENO, st) == 0 : stat(path, st) == 0;
}

// The absolute path with every link of its existing part followed; empty
// when that cannot be known.
std::filesystem::path resolved(const char* path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    std::filesystem::path canonical = error ? absolute : std::filesystem::weakly_canonical(absolute, error);
    return error ? std::filesystem::path() : canonical;
}

}  // namespace

bool standard_streams_open() {
    for (int fd = 0; fd <= 2; fd++) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free descriptor is fd, since those below it are open.
        if (open("/dev/null", O_RDONLY) != fd) return false;
    }
    return true;
}

bool same_file(const char* a, const char* b) {
    struct stat file_a, file_b;
    bool a_exists = file_stat(a, &file_a), b_exists = file_stat(b, &file_b);
    if (a_exists && b_exists)
        return !S_ISCHR(file_a.st_mode) && file_a.st_dev == file_b.st_dev && file_a.st_ino == file_b.st_ino;
    if (a_exists || b_exists) return false;
    std::filesystem::path resolved_a = resolved(a);
    return std::strcmp(a, b) == 0 || (!resolved_a.empty() && resolved_a == resolved(b));
}

FILE* output_file_open(const char* path, bool, bool* created) {
    *created = false;
    if (is_stdout(path)) return stdout;
    int fd = open(path, O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd >= 0) *created = true;
    else if (errno == EEXIST) fd = open(path, O_WRONLY);
    if (fd < 0) return nullptr;
    FILE* file = fdopen(fd, "w");
    if (file == nullptr) close(fd);
    return file;
}

bool output_file_empty(FILE* file) {
    struct stat st;
    int fd = fileno(file);
    return fstat(fd, &st) == 0 && (!S_ISREG(st.st_mode) || ftruncate(fd, 0) == 0);
}

}  // namespace zolmet
