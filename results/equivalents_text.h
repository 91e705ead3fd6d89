// The Thevenin and Norton equivalents and the superposition of a run as a
// student writes them on paper: which circuit is solved, which unknown gives
// each value, and the values.
#ifndef ZOLMET_RESULTS_EQUIVALENTS_TEXT_H
#define ZOLMET_RESULTS_EQUIVALENTS_TEXT_H

#include <string>
#include <vector>

#include "working/working.h"

namespace zolmet {

// The equivalents between terminals a and b (their names in the tables).
std::string thevenin_text(const char* circuit, const working& w, const equivalent& q, int a, int b, double freq);

// Each source's contribution, then the sums against the run's solution.
std::string superpose_text(const char* circuit, const working& w, const std::vector<contribution>& shares,
                           double freq);

}  // namespace zolmet

#endif
