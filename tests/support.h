// Helpers shared by the tests: the paths of the test circuits, reading the
// report by its sections and files (support_text.h), scratch directories,
// runs of the command-line tool, recording message boxes and analysis runs
// in-process. Each helper has one meaning wherever it is used.
#ifndef ZOLMET_TESTS_SUPPORT_H
#define ZOLMET_TESTS_SUPPORT_H

#include <string>
#include <vector>

#include "tests/support_text.h"

namespace zolmet_test {

// The worked divider: the one description of it, whose expected reports are
// tests/golden/divider.dc.out and tests/golden/divider.ac-50.out.
inline const std::string divider = ZOLMET_EXAMPLES_DIR "/divider.cir";
inline const std::string golden_dir = ZOLMET_TEST_DIR "/golden/";

// The frequency argument that asks for a DC run; every other value, a
// negative one too, is the frequency of an AC run.
constexpr double DC = -1;

// A fresh, empty directory for one test (support.cpp).
std::string scratch_dir();

// The command-line tool, run as its own process (support.cpp).
struct tool_run {
    int status;  // exit status; -1 when the tool did not exit (killed or over its time)
    std::string out;
    std::string err;
};

// Runs the tool with args in the working directory dir (the test's own
// when empty), input on its standard input. A run that takes more than two
// minutes is stopped and fails.
tool_run run_tool(const std::vector<std::string>& args, const std::string& dir = "",
                  const std::string& input = "");

// Runs the tool with each argument list in a fresh scratch directory and
// expects a usage error: exit 2, a usage line on stderr, nothing written.
void expect_usage_errors(const std::vector<std::vector<std::string>>& cases);

// The tool's arguments for a DC run (freq is DC) or an AC run at freq of
// the description circuit, writing the report to report.
std::vector<std::string> analysis_args(const std::string& circuit, const std::string& report,
                                       double freq);

// Message boxes (support.cpp).
struct shown_box {
    const void* owner;
    std::string text;
    std::string title;
    unsigned style;
};

// Records every message box shown while it lives (one recorder at a time).
class box_recorder {
public:
    box_recorder();
    ~box_recorder();
    box_recorder(const box_recorder&) = delete;
    box_recorder& operator=(const box_recorder&) = delete;
    const std::vector<shown_box>& boxes() const;
    std::vector<std::string> texts() const;
    void clear();
};

// In-process runs of the analysis (support_analysis.cpp, with the analysis
// library).
struct run_result {
    int outcome;                     // RUN_COMPLETE or RUN_ENDED
    std::string report;              // the report file's content
    std::vector<std::string> boxes;  // texts of the message boxes shown
};

// Runs a DC analysis (freq is DC) or an AC analysis at freq of the circuit
// description text.
run_result analyze(const std::string& description, double freq = DC);

// The same for a description file; the report goes to report_path, or to a
// scratch file when that is empty.
run_result analyze_file(const std::string& path, double freq = DC, const std::string& report_path = "");

}  // namespace zolmet_test

#endif
