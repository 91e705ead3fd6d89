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

// The same as JSON documents, each value in full precision: a number in DC,
// { "re", "im" } in AC.
// { "a", "b", "node_a", "node_b", "open_circuit_voltage", "impedance",
// "short_circuit_current", "max_power_load", "max_power", "phasors",
// "reasons" }: null where a value does not exist, its reason in "reasons"
// under its key.
std::string thevenin_json(const working& w, const equivalent& q, int a, int b);
// { "contributions": [ { "source", "terminals", "currents" } ], "sum",
// "solution" }: terminal voltages by terminal, element currents by element.
std::string superpose_json(const working& w, const std::vector<contribution>& shares);

}  // namespace zolmet

#endif
