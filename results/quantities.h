// The results of the last run read off the tables as signed values: node and
// terminal voltages, branch currents, and each element's voltage and current.
#ifndef ZOLMET_RESULTS_QUANTITIES_H
#define ZOLMET_RESULTS_QUANTITIES_H

#include <vector>

namespace zolmet {

// A DC value (im 0) or an AC phasor; known is false where the run did not
// compute it (it ended before, or the terminal has no path to ground).
struct quantity {
    bool known;
    double re;
    double im;
};

// A phasor as magnitude and phase in degrees (from -180 to 180).
struct polar {
    double magnitude;
    double phase;
};
polar polar_of(double re, double im);

quantity node_voltage(int n);
quantity terminal_voltage(int t);
// Along the branch's own direction, from its start terminal to its end.
quantity branch_current(int b);
// The potential of the element's first terminal less that of its second.
quantity elem_voltage(int e);
// Through the element from its first terminal to its second.
quantity elem_current(int e);

// The parts of the circuit without a path to ground after the node stage:
// each the terminals joined to each other by any element, in the order found.
std::vector<std::vector<int>> floating_parts();

}  // namespace zolmet

#endif
