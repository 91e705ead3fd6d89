// The working of a run as parts of JSON documents: the built-up systems,
// the powers, and the values in them.
#ifndef ZOLMET_RESULTS_WORKING_PARTS_H
#define ZOLMET_RESULTS_WORKING_PARTS_H

#include <nlohmann/json.hpp>

#include "working/working.h"

namespace zolmet {

// A number in DC, { "re", "im" } in AC.
nlohmann::ordered_json cvalue_json(cvalue v, bool ac);

// { "node": S, "mesh": S }, each null where the run did not reach it.
nlohmann::ordered_json systems_json(const working& w);
// { "elements", "delivered", "absorbed", "residual", "phasors" }, or null.
nlohmann::ordered_json power_json(const working& w);

// The equivalents between terminals a and b: { "a", "b", "node_a", "node_b",
// "open_circuit_voltage", "impedance", "short_circuit_current",
// "max_power_load", "max_power", "phasors", "reasons" }, null where a value
// does not exist, its reason in "reasons" under its key.
nlohmann::ordered_json thevenin_json(const working& w, const equivalent& q, int a, int b);

// { "contributions": [ { "source", "terminals", "currents" } ], "sum",
// "solution" }: terminal voltages by terminal, element currents by element.
nlohmann::ordered_json superpose_json(const working& w, const std::vector<contribution>& shares);

}  // namespace zolmet

#endif
