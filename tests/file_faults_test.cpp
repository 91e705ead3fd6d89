// The run driver on files that fail part-way: a description that cannot be
// read to its end (EIO), a report that cannot be written to its end (a full
// disk, ENOSPC, or /dev/full). The failures are injected here: this test
// program defines fopen itself, so the analysis opens its files through it,
// and a file named by the armed fault gets a stream that fails after a
// given number of bytes. Every other file opens as usual.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/run/analyze.h"
#include "tests/support.h"

namespace {

struct file_fault {
    std::string path;  // the file whose stream fails; empty: none
    size_t bytes;      // bytes read or written before the failure
    int error;         // errno of the failure
};
file_fault armed;

// Arms a fault for one scope.
struct fault_scope {
    explicit fault_scope(file_fault f) { armed = std::move(f); }
    ~fault_scope() { armed = {}; }
};

struct faulty_stream {
    FILE* real;
    size_t left;
    int error;
};

ssize_t faulty_read(void* cookie, char* buf, size_t size) {
    auto* s = static_cast<faulty_stream*>(cookie);
    if (s->left == 0) {
        errno = s->error;
        return -1;
    }
    size_t n = std::fread(buf, 1, std::min(size, s->left), s->real);
    s->left -= n;
    return static_cast<ssize_t>(n);
}

// Writes what still fits, as a full disk does, and fails for the rest.
ssize_t faulty_write(void* cookie, const char* buf, size_t size) {
    auto* s = static_cast<faulty_stream*>(cookie);
    size_t n = std::fwrite(buf, 1, std::min(size, s->left), s->real);
    s->left -= n;
    if (n < size) errno = s->error;
    return static_cast<ssize_t>(n);
}

int faulty_close(void* cookie) {
    auto* s = static_cast<faulty_stream*>(cookie);
    int result = std::fclose(s->real);
    delete s;
    return result;
}

using fopen_function = FILE* (*)(const char*, const char*);

}  // namespace

extern "C" FILE* fopen(const char* path, const char* mode) {
    static const auto real_fopen = reinterpret_cast<fopen_function>(dlsym(RTLD_NEXT, "fopen"));
    FILE* real = real_fopen(path, mode);
    if (real == nullptr || armed.path.empty() || armed.path != path) return real;
    cookie_io_functions_t functions = {faulty_read, faulty_write, nullptr, faulty_close};
    return fopencookie(new faulty_stream{real, armed.bytes, armed.error}, mode, functions);
}

namespace {

using namespace zolmet_test;

const std::string parallel = ZOLMET_TEST_DIR "/badinput/parallel.cir";
const std::string cannot_write = "ERROR: cannot write output file; the report is incomplete";

TEST(file_faults, a_read_error_part_way_ends_the_run_with_nothing_written) {
    std::string dir = scratch_dir();
    std::string circuit = dir + "/circuit.cir";
    // The rest of the circuit, after the error, would make the run complete.
    file_write(circuit, "E1 1,2 1,1 10\nR1 1,2 1,1 1000\n" + std::string(5000, '\n') + "G1 1,1\n");
    for (double freq : {DC, 50.0}) {
        SCOPED_TRACE(freq);
        fault_scope fault({circuit, 100, EIO});
        run_result r = analyze_file(circuit, freq);
        EXPECT_EQ(zolmet::RUN_ENDED, r.outcome);
        EXPECT_EQ(std::vector<std::string>{"ERROR: cannot read input file"}, r.boxes);
        EXPECT_EQ("", r.report);
    }
}

// The disk fills up before the first byte, part-way through the listings,
// and with only the last byte left in the buffer at the final close.
TEST(file_faults, a_full_disk_keeps_the_partial_report_and_ends_the_run) {
    const std::string complete = analyze_file(parallel).report;
    ASSERT_GT(complete.size(), 300u);
    for (size_t room : {size_t(0), size_t(300), complete.size() - 1}) {
        SCOPED_TRACE(room);
        std::string report = scratch_dir() + "/report.txt";
        fault_scope fault({report, room, ENOSPC});
        run_result r = analyze_file(parallel, DC, report);
        EXPECT_EQ(zolmet::RUN_ENDED, r.outcome);
        EXPECT_EQ(std::vector<std::string>{cannot_write}, r.boxes);
        EXPECT_EQ(complete.substr(0, room), r.report);
    }
}

TEST(file_faults, a_report_on_a_full_device_ends_the_run) {
    for (double freq : {DC, 50.0}) {
        SCOPED_TRACE(freq);
        box_recorder boxes;
        int outcome = freq == DC ? zolmet::DC_analyze_circuit(parallel.c_str(), "/dev/full")
                               : zolmet::AC_analyze_circuit(parallel.c_str(), "/dev/full", freq);
        EXPECT_EQ(zolmet::RUN_ENDED, outcome);
        EXPECT_EQ(std::vector<std::string>{cannot_write}, boxes.texts());
    }
}

}  // namespace
