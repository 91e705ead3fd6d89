// Analysis runs for the result writers: the message boxes of a run
// collected as data, scratch files, and a run whose report goes to one.
#ifndef ZOLMET_RESULTS_RUN_CAPTURE_H
#define ZOLMET_RESULTS_RUN_CAPTURE_H

#include <string>
#include <vector>

#include "platform/message_box.h"

namespace zolmet {

// A box as the run showed it: what it is about and its whole text.
struct captured_box {
    problem_code code;  // PROBLEM_NONE for a box shown without one
    int element;        // the element it concerns, -1 for none
    std::string text;
    std::string body() const;  // the text without its "ERROR: " or "WARNING: "
};

// While it lives, every message box is collected; with forward the boxes
// are also handed on to the presenter that was installed before.
class box_collection {
public:
    explicit box_collection(bool forward);
    ~box_collection();
    box_collection(const box_collection&) = delete;
    box_collection& operator=(const box_collection&) = delete;
    const std::vector<captured_box>& boxes() const;
    void clear();  // forgets the boxes collected so far
};

// A new file of the temporary directory, made with O_EXCL so that nobody
// else's file (or link) stands at its name, holding bytes; removed when the
// object goes. A description held in memory is analysed through one. When
// none can be made, problem() says so ("cannot write a scratch file in
// DIR: REASON") and written() is false.
class scratch_file {
public:
    explicit scratch_file(const std::string& bytes = "");
    ~scratch_file();
    scratch_file(const scratch_file&) = delete;
    scratch_file& operator=(const scratch_file&) = delete;
    const char* path() const { return path_.c_str(); }
    bool written() const { return written_; }  // the bytes are all in the file
    const std::string& problem() const { return problem_; }

private:
    std::string problem_;
    std::string path_;
    bool written_;
};

struct scratch_run {
    int outcome;                      // RUN_COMPLETE or RUN_ENDED
    std::string report;               // what the run wrote to its report
    std::vector<captured_box> boxes;  // in order
    std::string scratch_problem;      // why no scratch file could be made (then nothing ran); empty when one was
};

// Runs a DC analysis (ac false) or an AC analysis at freq of the description
// at path, with its report in a scratch file that is read back and removed.
// The boxes are collected, and shown as well when forward is set. The
// tables stay as the run left them. Without a scratch file nothing runs,
// and scratch_problem says why: the tool's own failure, not the
// description's.
scratch_run run_to_scratch(const char* path, bool ac, double freq, bool forward);

}  // namespace zolmet

#endif
