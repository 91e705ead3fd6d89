// The sweep's solve at each frequency. Where the circuit allows it, the
// node system is reduced by its voltage sources (the nodes a source joins
// share one unknown), factored without row exchanges in an order found
// once for its pattern, its solution refined once against an exactly
// summed residual, and the branch currents follow from the element laws
// and the balances of currents at the terminals: a cost that grows with
// the circuit rather than with its cube. Every point where that could part
// from the report's conclusion (a small pivot, an element without a finite
// impedance, a loop of small impedances) is solved as the report solves it.
#ifndef ZOLMET_SPARSE_SWEEP_SOLVER_H
#define ZOLMET_SPARSE_SWEEP_SOLVER_H

#include <vector>

#include "analysis/model/tables.h"
#include "analysis/run/analyze.h"
#include "analysis/run/sweep.h"
#include "sparse/double_double.h"
#include "sparse/sparse_system.h"
#include "sparse/static_lu.h"

namespace zolmet {

class sweep_solver {
public:
    // Reads the circuit as AC_prepare_circuit left it in the tables, which
    // must stay so while the solver is used.
    sweep_solver();

    // What AC_sweep_solve(freq) leaves and returns: the same stage and the
    // same messages; node_V and bran_I as the report prints them (to the
    // bit where the point is solved as the report solves it).
    run_stage solve(double freq);

    // AC_sweep_laws_finite() on the values the solver read once.
    bool laws_finite() const { return AC_sweep_laws_finite(value.data()); }

    // How many solves so far took the report's own way, for the node
    // system and for the mesh system.
    int exact_node_solves() const { return exact_nodes_n; }
    int exact_mesh_solves() const { return exact_meshes_n; }

private:
    struct admittance_place {  // an element of the node system
        int e;
        int first, second;              // its unknowns, -1 for the ground's
        int slots[4];                   // (first, first), (second, second), (first, second), (second, first)
        phasor offset;                  // its terminals' voltage difference the sources give
    };
    struct balance {  // a branch's current from the others at one terminal
        int bran;
        int first, last;  // its terms in terms_of
    };
    struct term {
        int bran;
        int sign;
    };

    bool plan_nodes();
    bool plan_balances();
    bool node_solve_fast();
    int node_solve_exact();
    bool laws_trusted();
    void currents_by_laws();

    std::vector<double> value;   // element -> its value, read once
    std::vector<phasor> source;  // element -> its source phasor
    sparse_system exact_nodes;

    bool fast = false;  // the circuit can take the fast way
    std::vector<int> unknown_of;           // node -> its unknown, -1 for the ground's
    std::vector<phasor_dd> node_offset;    // node -> its voltage above its unknown's
    std::vector<admittance_place> places;
    static_lu nodes;
    std::vector<phasor> rhs, x, correction;
    std::vector<phasor_dd> voltage;  // node -> its voltage, carried exactly enough for differences
    std::vector<phasor> y, z;        // element -> its admittance, impedance at this frequency

    std::vector<std::vector<int>> law_elems;  // branch -> its elements of impedance
    std::vector<balance> balances;
    std::vector<term> terms_of;
    std::vector<std::vector<int>> mesh_brans;
    std::vector<phasor> bran_z, current;

    int exact_nodes_n = 0, exact_meshes_n = 0;
};

}  // namespace zolmet

#endif
