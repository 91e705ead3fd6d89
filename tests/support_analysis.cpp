// Test helpers that run the analysis in-process: on a description file or
// on a description held in a string.

#include "tests/support.h"

#include "analysis/run/analyze.h"

namespace zolmet_test {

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
