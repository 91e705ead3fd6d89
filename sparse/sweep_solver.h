// The sweep's solve at each frequency: the node system on its stored
// coefficients, by the report's own elimination, so that the values are
// the report's to the bit at a cost that grows with the circuit's
// connections rather than with the cube of its nodes.
#ifndef ZOLMET_SPARSE_SWEEP_SOLVER_H
#define ZOLMET_SPARSE_SWEEP_SOLVER_H

#include <vector>

#include "analysis/model/tables.h"
#include "analysis/run/analyze.h"
#include "sparse/sparse_system.h"

namespace zolmet {

class sweep_solver {
public:
    // Reads the circuit as AC_prepare_circuit left it in the tables, which
    // must stay so while the solver is used.
    sweep_solver();

    // What AC_sweep_solve(freq) leaves and returns: the same stage, the same
    // messages, node_V and bran_I to the bit.
    run_stage solve(double freq);

private:
    int node_solve();

    std::vector<double> value;   // element -> its value, read once
    std::vector<phasor> source;  // element -> its source phasor
    sparse_system nodes;
};

}  // namespace zolmet

#endif
