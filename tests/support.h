// Helpers shared by the tests: running an analysis on a description held in
// a string, recording message boxes, and reading and writing files.
#ifndef ZOLMET_TESTS_SUPPORT_H
#define ZOLMET_TESTS_SUPPORT_H

#include <string>
#include <vector>

namespace zolmet_test {

// Records the text of every message box while it lives.
class box_recorder {
public:
    box_recorder();
    ~box_recorder();
    const std::vector<std::string>& texts() const;
};

std::string file_read(const std::string& path);
void file_write(const std::string& path, const std::string& text);

// A fresh, empty directory for one test.
std::string scratch_dir();

struct run_result {
    int outcome;                     // RUN_COMPLETE or RUN_ENDED
    std::string report;              // the report file's content
    std::vector<std::string> boxes;  // texts of the message boxes shown
};

// Runs a DC analysis (freq < 0) or an AC analysis at freq of the circuit
// description text.
run_result analyze(const std::string& description, double freq = -1);

// The same for a description file.
run_result analyze_file(const std::string& path, double freq = -1);

struct cli_run {
    int status;  // the exit status
    std::string out;
    std::string err;
};

// Runs the tool with args (already quoted for the shell) in the directory
// dir, which is the working directory of the run; its standard output and
// error go to stdout.txt and stderr.txt there.
cli_run cli(const std::string& dir, const std::string& args);

}  // namespace zolmet_test

#endif
