// The checker of a circuit description: every problem the reader, the
// topology and the analyses meet, and the texts the user probably did not
// mean as they are read, each at its line and column.
#ifndef ZOLMET_RESULTS_CHECK_H
#define ZOLMET_RESULTS_CHECK_H

#include <string>
#include <vector>

namespace zolmet {

struct diagnostic {
    int line;             // from 1; 0 when it is about the file as a whole
    int column;           // in characters, from 1; 0 with line 0
    bool error;           // the run cannot give its results (else a warning)
    std::string code;     // a short fixed name of the kind of problem
    std::string message;  // one line
};

// Checks the description at path for a DC run, or with ac for an AC run at
// freq hertz: reads it, runs the analysis with its report and boxes kept
// apart, and returns the diagnostics in the order of the file. The tables
// stay as the run left them. When no scratch file can be made for the
// run's report, nothing is checked: the result is empty and
// *scratch_problem says why.
std::vector<diagnostic> circuit_check(const char* path, bool ac, double freq, std::string* scratch_problem = nullptr);

// One loop of the short circuit stage's list (short_listed) as check says
// it: "short circuit: the loop 1,2 1,1 1,2 through E1 (line 1) W1 (line 2)
// has no impedance; the run stops here". Every command that meets a short
// circuit without a report to hold it says so in these words.
std::string short_circuit_text(const std::vector<int>& loop);

// "FILE:LINE:COLUMN: warning: TEXT" lines (FILE alone for the file as a
// whole), then a summary line.
std::string diagnostics_text(const char* path, const std::vector<diagnostic>& found);

// The same diagnostics as a JSON array.
std::string diagnostics_json(const char* path, const std::vector<diagnostic>& found);

}  // namespace zolmet

#endif
