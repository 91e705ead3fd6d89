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

}  // namespace zolmet

#endif
