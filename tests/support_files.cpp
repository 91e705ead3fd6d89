// Test helpers for files: reading, writing and a scratch directory per test run.

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support.h"

namespace zolmet_test {

// A file that cannot be opened reads as "", just like an empty one.
std::string file_read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void file_write(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::string scratch_dir() {
    static std::atomic<int> count{0};
    namespace fs = std::filesystem;
    // The process id keeps test programs running side by side apart, and the atomic counter
    // separates calls within one process, from several threads too.
    fs::path dir = fs::temp_directory_path() /
                   ("zolmet_test_" + std::to_string(::getpid()) + "_" + std::to_string(count++));
    // Process ids are reused, so a directory of this name may remain from an earlier run.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

}  // namespace zolmet_test
