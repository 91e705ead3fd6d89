// Test helpers: a message box recorder, analysis runs on a file or on a
// description held in a string, and runs of the tool.

#include "tests/support.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "analysis/run/analyze.h"
#include "platform/message_box.h"

namespace zolmet_test {

namespace {

std::vector<std::string> recorded;

void record(const void*, const char* text, const char*, unsigned) { recorded.push_back(text); }

}  // namespace

box_recorder::box_recorder() {
    recorded.clear();
    zolmet::set_box_presenter(record);
}

box_recorder::~box_recorder() { zolmet::set_box_presenter(nullptr); }

const std::vector<std::string>& box_recorder::texts() const { return recorded; }

run_result analyze_file(const std::string& path, double freq) {
    std::string report = scratch_dir() + "/report.txt";
    box_recorder boxes;
    run_result r;
    r.outcome = freq < 0 ? zolmet::DC_analyze_circuit(path.c_str(), report.c_str())
                         : zolmet::AC_analyze_circuit(path.c_str(), report.c_str(), freq);
    r.report = file_read(report);
    r.boxes = boxes.texts();
    return r;
}

cli_run cli(const std::string& dir, const std::string& args) {
    std::string command = "cd '" + dir + "' && '" + ZOLMET_CLI + "' " + args + " >stdout.txt 2>stderr.txt";
    int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status)) << args;
    return {WEXITSTATUS(status), file_read(dir + "/stdout.txt"), file_read(dir + "/stderr.txt")};
}

run_result analyze(const std::string& description, double freq) {
    std::string path = scratch_dir() + "/circuit.cir";
    file_write(path, description);
    return analyze_file(path, freq);
}

}  // namespace zolmet_test
