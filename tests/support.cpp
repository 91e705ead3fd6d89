// Test helpers: a message box recorder and analysis runs on a file or on a
// description held in a string.

#include "tests/support.h"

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

run_result analyze_file(const std::string& path, double freq, const std::string& report_path) {
    std::string report = report_path.empty() ? scratch_dir() + "/report.txt" : report_path;
    box_recorder boxes;
    run_result r;
    r.outcome = freq == DC ? zolmet::DC_analyze_circuit(path.c_str(), report.c_str())
                         : zolmet::AC_analyze_circuit(path.c_str(), report.c_str(), freq);
    r.report = file_read(report);
    r.boxes = boxes.texts();
    return r;
}

run_result analyze(const std::string& description, double freq) {
    std::string path = scratch_dir() + "/circuit.cir";
    file_write(path, description);
    return analyze_file(path, freq);
}

}  // namespace zolmet_test
