// The working of a run as a student writes it on paper: each equation with
// names, then with numbers, then as the report lists it; the solution, the
// branch currents from the mesh currents, Kirchhoff's laws and the powers.
#ifndef ZOLMET_RESULTS_WORKING_TEXT_H
#define ZOLMET_RESULTS_WORKING_TEXT_H

#include <string>
#include <vector>

#include "working/working.h"

namespace zolmet {

// A value in six significant digits: "0.00212766", "−5", "(0.5 − j0.5)",
// "j0.001"; a leading minus is U+2212.
std::string value_text(cvalue v);

// Pieces joined by + and −: "a + b − c" (a piece that starts with a minus
// sign gives its sign to the join; a leading + is dropped); "0" for none.
std::string signed_join(const std::vector<std::string>& pieces);

// "DC analysis", "AC analysis at 50 Hz (ω = 314.159 rad/s)".
std::string analysis_text(const working& w, double freq);

// The terminals of node n, in the order the node lists them: "1,1 2,1 _,_".
std::string node_terminals_text(int n);

// The whole working of the last run of circuit, in UTF-8.
std::string explain_text(const char* circuit, const working& w, double freq);

}  // namespace zolmet

#endif
