// What the fuzz targets share: a silent message box presenter, a scratch
// file that holds the fuzzed description, and the report of a run kept in
// memory so that it can be checked.
#ifndef ZOLMET_TESTS_FUZZ_FUZZ_SUPPORT_H
#define ZOLMET_TESTS_FUZZ_FUZZ_SUPPORT_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "platform/message_box.h"

namespace zolmet_fuzz {

// Boxes are counted, not shown: a fuzzed description can raise thousands.
inline unsigned long box_count = 0;
inline void box_silent(const void*, const char*, const char*, unsigned) { box_count++; }

inline void boxes_silence() { zolmet::set_box_presenter(box_silent); }

// One scratch file per fuzzing process; every input rewrites it, and it is
// removed when the process exits.
inline std::string scratch_file;
inline void scratch_remove() { std::remove(scratch_file.c_str()); }

inline const char* scratch_path() {
    if (scratch_file.empty()) {
        char name[] = "/tmp/zolmet_fuzz_XXXXXX";
        int fd = ::mkstemp(name);
        if (fd < 0) std::abort();
        ::close(fd);
        scratch_file = name;
        std::atexit(scratch_remove);
    }
    return scratch_file.c_str();
}

inline const char* scratch_write(const uint8_t* data, size_t size) {
    const char* path = scratch_path();
    FILE* fp = std::fopen(path, "wb");
    if (fp == nullptr) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, fp) != size) std::abort();
    std::fclose(fp);
    return path;
}

// A report stream in memory; the run closes it, then text() holds it all.
struct memory_report {
    char* buffer = nullptr;
    size_t size = 0;
    FILE* open() { return open_memstream(&buffer, &size); }
    std::string text() const { return std::string(buffer, size); }
    ~memory_report() { std::free(buffer); }
};

// Checking mode (ZOLMET_FUZZ_FINITE=1 in the environment): a report must
// not print an infinite or undefined number. Names and value texts are
// printed as written, so inputs that spell "inf" or "nan" themselves are
// left out in this mode.
inline bool finite_mode() {
    static bool on = std::getenv("ZOLMET_FUZZ_FINITE") != nullptr;
    return on;
}

inline bool spells_non_number(const char* text, size_t size) {
    for (size_t i = 0; i + 3 <= size; i++) {
        char a = static_cast<char>(text[i] | 0x20), b = static_cast<char>(text[i + 1] | 0x20),
             c = static_cast<char>(text[i + 2] | 0x20);
        if ((a == 'i' && b == 'n' && c == 'f') || (a == 'n' && b == 'a' && c == 'n')) return true;
    }
    return false;
}

inline void report_check(const std::string& report) {
    if (spells_non_number(report.data(), report.size())) {
        std::fprintf(stderr, "report prints a non-finite number:\n%s\n", report.c_str());
        std::abort();
    }
}

}  // namespace zolmet_fuzz

#endif
