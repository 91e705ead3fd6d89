// The sweep's solve at each frequency. Where the circuit allows it, the
// node system is reduced by its voltage sources (the nodes a source joins
// share one unknown), factored without row exchanges in an order found
// once for its pattern, its solution refined once against an exactly
// summed residual, and the branch currents follow from the element laws
// and the balances of currents at the terminals: a cost that grows with
// the circuit rather than with its cube. Every point where that could part
// from the report's conclusion (a small pivot, an element without a finite
// impedance, a loop of small impedances) is solved as the report solves it.
// Given the sweep's frequencies ahead, the solver makes those solves a
// batch at a time on a few threads; the values are the same bits.
#ifndef ZOLMET_SPARSE_SWEEP_SOLVER_H
#define ZOLMET_SPARSE_SWEEP_SOLVER_H

#include <cstddef>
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

    // The frequencies solve() will be asked for, in this order: their own
    // solves are then made ahead, a batch at a time, on up to `threads`
    // threads (0: as many as the machine has, at most 4). A solve() of
    // another frequency is made on its own, as without a plan.
    void plan(const std::vector<double>& freq, unsigned threads = 0);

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

    // What one solve the sweep's own way changes: a thread's own.
    struct fast_work {
        static_lu nodes;
        std::vector<phasor> rhs, x, correction;
        std::vector<phasor_dd> voltage;  // node -> its voltage, carried exactly enough for differences
        std::vector<phasor> y, z;        // element -> its admittance, impedance at this frequency
        std::vector<phasor> bran_z, current;
    };
    // A planned point solved ahead: whether its node voltages (node_n from
    // first_voltage) and its currents (bran_n from first_current) are known.
    struct fast_point {
        bool solved, trusted;
    };

    bool plan_nodes();
    bool plan_balances();
    bool node_solve_fast(fast_work& w, double omega, phasor* node_v) const;
    int node_solve_exact();
    bool laws_trusted(fast_work& w, double omega) const;
    void currents_by_laws(fast_work& w) const;
    void fast_solve(fast_work& w, double freq, fast_point* p, phasor* node_v, phasor* current) const;
    const fast_point* ahead(double freq, const phasor** node_v, const phasor** current);
    void batch_solve(std::size_t first);

    std::vector<double> value;   // element -> its value, read once
    std::vector<phasor> source;  // element -> its source phasor
    sparse_system exact_nodes;

    bool fast = false;  // the circuit can take the fast way
    std::vector<int> unknown_of;           // node -> its unknown, -1 for the ground's
    std::vector<phasor_dd> node_offset;    // node -> its voltage above its unknown's
    std::vector<admittance_place> places;
    fast_work main;

    std::vector<std::vector<int>> law_elems;  // branch -> its elements of impedance
    std::vector<balance> balances;
    std::vector<term> terms_of;
    std::vector<std::vector<int>> mesh_brans;

    std::vector<double> planned;        // the frequencies ahead, in order
    std::size_t next = 0;               // the next of them solve() expects
    std::size_t batch_first = 0, batch_end = 0;  // the planned points solved ahead
    std::vector<fast_point> batch;
    std::vector<phasor> batch_voltages, batch_currents;
    std::vector<fast_work> workers;

    int exact_nodes_n = 0, exact_meshes_n = 0;
};

}  // namespace zolmet

#endif
