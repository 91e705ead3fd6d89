// An exercise circuit put to the test: checked, run, its results looked
// over for anything a hand calculation would find odd, and the question
// and its answers in words.
#ifndef ZOLMET_EXERCISE_SOLVE_H
#define ZOLMET_EXERCISE_SOLVE_H

#include <string>
#include <vector>

namespace zolmet {

struct exercise_result {
    bool sound = false;
    std::string fault;                  // why it is not, in a few words
    std::string scratch_problem;        // the tool's own scratch file failed: nothing was run
    std::string report;                 // the run's report
    std::vector<std::string> question;  // the lines of the question
    std::vector<std::string> answers;   // one line per quantity asked
};

// Checks the description at path (DC, or with ac an AC run at freq hertz)
// and runs it. Sound when the checker finds nothing, the run completes
// without a message, every element but the ground carries a current of at
// least a thousandth of the largest, and no node that is not a source's
// terminal (or ground) lies within a thousandth of the largest source
// voltage of one that is. The tables stay as the run left them, for the
// drawing with its results.
exercise_result exercise_solve(const char* path, bool ac, double freq);

}  // namespace zolmet

#endif
