// Where an equation system that cannot be solved most likely goes wrong:
// the nodes or meshes whose own coefficient is below the solver's limit.
#ifndef ZOLMET_RESULTS_SYSTEM_HINTS_H
#define ZOLMET_RESULTS_SYSTEM_HINTS_H

#include <string>
#include <vector>

namespace zolmet {

struct system_hint {
    std::vector<int> elements;  // the elements of the node or mesh
    std::string what;           // "node of 3,2: ..." without the elements
};

// After a run whose node analysis (node_analysis true) or mesh analysis
// could not solve its system: every node without a source whose admittances
// add up to less than the solver's pivot limit, or every mesh whose
// impedances do. Empty when none is (the cause lies deeper in the system).
std::vector<system_hint> system_hints(bool node_analysis);

}  // namespace zolmet

#endif
