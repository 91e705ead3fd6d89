// The working of a run as a student writes it on paper: each equation with
// names, then with numbers, then as the report lists it; the solution, the
// branch currents from the mesh currents, Kirchhoff's laws and the powers.
#ifndef ZOLMET_RESULTS_WORKING_TEXT_H
#define ZOLMET_RESULTS_WORKING_TEXT_H

#include <string>

#include "working/working.h"

namespace zolmet {

// A value in six significant digits: "0.00212766", "−5", "(0.5 − j0.5)",
// "j0.001"; a leading minus is U+2212.
std::string value_text(cvalue v);

// The whole working of the last run of circuit, in UTF-8.
std::string explain_text(const char* circuit, const working& w, double freq);

}  // namespace zolmet

#endif
