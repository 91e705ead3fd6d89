// The results of the last run as one JSON document (schema/results.schema.json).
#ifndef ZOLMET_RESULTS_JSON_RESULTS_H
#define ZOLMET_RESULTS_JSON_RESULTS_H

#include <string>
#include <vector>

#include "results/run_capture.h"

namespace zolmet {

struct run_facts {
    const char* circuit;              // the description's path, as given
    bool ac;                          // an AC run (else DC)
    double freq;                      // AC: the frequency in hertz
    int outcome;                      // RUN_COMPLETE or RUN_ENDED
    std::vector<captured_box> boxes;  // the run's boxes, in order
    const char* file = nullptr;       // the document's "file" when not circuit (a
                                      // description held in memory, run from a copy)
};

// The document for the run just made, from the tables as it left them;
// what a stage the run did not reach would have filled is null.
std::string results_json(const run_facts& run);

}  // namespace zolmet

#endif
