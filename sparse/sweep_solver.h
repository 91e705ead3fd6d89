// The sweep's solve at each frequency on the stored coefficients of the node
// system, with the branch currents from the node voltages and the element
// laws: what the AC analyses give, at a cost that grows with the circuit
// rather than with its cube.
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
    // messages and node_V to the bit, since the node system is solved by
    // the report's own elimination. bran_I agrees with the mesh analysis's
    // currents to the digits the report prints, but for a value on a
    // rounding boundary: each branch's current comes from an element's law
    // (or from the balance of currents at a terminal), small ones set to 0
    // as the mesh analysis sets them. Where that could part from what the
    // mesh analysis concludes (an element without a finite impedance, a
    // loop of small impedances, a part without a path to ground) the mesh
    // analysis itself runs.
    run_stage solve(double freq);

    // How many solves so far ran the mesh analysis itself.
    int mesh_solves() const { return mesh_solves_n; }

private:
    struct balance {  // a branch's current from the others at one terminal
        int bran;
        int first, last;  // its terms in terms_of
    };
    struct term {
        int bran;
        int sign;
    };

    int node_solve();
    bool laws_trusted();
    void currents_by_laws();
    void plan_laws();
    void plan_balances();

    std::vector<double> value;   // element -> its value, read once
    std::vector<phasor> source;  // element -> its source phasor
    std::vector<phasor> z;       // element -> its impedance at this frequency
    std::vector<phasor> bran_z;  // branch -> the sum of its impedances
    std::vector<std::vector<int>> law_elems;  // branch -> its elements of impedance
    std::vector<balance> balances;
    std::vector<term> terms_of;
    std::vector<std::vector<int>> mesh_brans;
    std::vector<phasor> current;
    bool meshes_always = false;
    int mesh_solves_n = 0;
    sparse_system nodes;
};

}  // namespace zolmet

#endif
