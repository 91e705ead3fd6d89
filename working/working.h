// The working of the last run, read from the tables as its stages left them:
// both equation systems built up term by term from the elements, their
// solutions, the branch currents from the mesh currents, Kirchhoff's laws
// with their residuals, and every element's power with the balance.
#ifndef ZOLMET_WORKING_WORKING_H
#define ZOLMET_WORKING_WORKING_H

#include <complex>
#include <string>
#include <vector>

namespace zolmet {

// A DC value (imaginary part 0) or an AC phasor.
using cvalue = std::complex<double>;

// One contribution to a coefficient or a right-hand side.
struct term {
    int element;     // in the element table
    std::string as;  // as a student writes it, in UTF-8: "1/R1", "−jωC1", "+1", "−E1"
    cvalue value;
};

// A coefficient (column from 0) or a right-hand side (column -1). Its terms
// are in the order the stage adds them, so that adding them up from 0 in
// that order gives value to the last bit.
struct entry {
    int column;
    cvalue value;
    std::vector<term> terms;
};

struct unknown {
    std::string name;  // "V1" (node 1), "I_E1" (current of E1), "Im1" (mesh 1)
    const char* unit;  // "V" or "A"
    int node;          // its node, else -1
    int element;       // the source whose current it is, else -1
    int mesh;          // its mesh from 0, else -1
};

struct system_row {
    std::vector<entry> coefficients;  // the entries that are not 0, by column
    entry rhs;
};

// A system as the stage listed it: rows and columns in the report's order.
struct equations {
    bool built = false;  // false: the run did not reach the stage
    std::vector<unknown> unknowns;
    std::vector<system_row> rows;
    bool solved = false;           // the solution below is there
    std::vector<cvalue> solution;  // one per unknown
};

// The modified node system: node equations (nodes 1 on), then one per
// counted source. Built when the run reached the node voltages; the
// solution is the run's own (node_v / node_V).
equations node_system();
// The mesh system, one equation per mesh; solved here (the run keeps only
// the branch currents, rounded), so that nothing is lost to rounding.
// Built when the run reached the branch currents.
equations mesh_system();

using matrix = std::vector<std::vector<cvalue>>;
// The system's matrix in full, zeros included.
matrix dense_of(const equations& system);
// Solves a x = b by Gaussian elimination with partial pivoting; false when
// a pivot falls below 1e-13 of the matrix's largest entry (singular).
bool dense_solve(matrix a, std::vector<cvalue> b, std::vector<cvalue>* x);

// The solution of a system's matrix with the right-hand side rhs (one per
// row); false when the matrix is singular.
bool system_solve(const equations& system, const std::vector<cvalue>& rhs, std::vector<cvalue>* x);
// The right-hand side of a system, only the terms of element e when e >= 0.
std::vector<cvalue> system_rhs(const equations& system, int e);

// A branch current from the mesh currents: Ib = sum of sign * Im.
struct branch_sum {
    int branch;
    std::vector<std::pair<int, int>> meshes;  // (mesh, sign)
    cvalue value;
};
std::vector<branch_sum> branch_sums(const equations& mesh, const std::vector<cvalue>& mesh_currents);

// Element e's current from its branch's, first terminal to second.
cvalue elem_current_of(int e, const std::vector<branch_sum>& branches);
// Node voltages of a node system's solution: node 0 is 0.
cvalue node_voltage_of(int n, const std::vector<cvalue>& node_solution);

// One line of Kirchhoff's laws: the signed values that sum to residual.
struct law_term {
    int element;
    int sign;
    cvalue value;  // the element's current leaving the node, or its voltage along the mesh
};
struct law_line {
    int node;  // the current law at a node, else -1
    int mesh;  // the voltage law round a mesh (from 0), else -1
    std::vector<law_term> terms;
    cvalue residual;
};
// The current law at every node but 0 and the voltage law round every mesh,
// with the computed voltages and currents.
std::vector<law_line> kirchhoff_lines(const equations& node, const std::vector<branch_sum>& branches);

struct elem_power {
    int element;
    cvalue voltage, current;  // the voltage from the node voltages, or round a mesh in a part without ground
    cvalue power;  // absorbed: V I in DC, V I* in AC (halved with peak)
};
struct power_balance {
    bool built = false;
    bool peak = false;  // AC phasors taken as amplitudes rather than rms values
    std::vector<elem_power> elements;
    cvalue delivered, absorbed, residual;  // the sources' delivered, the rest's absorbed
};
power_balance power_of(const equations& node, const std::vector<branch_sum>& branches, bool peak);

// The whole working of the last run.
struct working {
    bool ac = false;
    double omega = 0;
    int stage = 0;  // last_run_stage()
    equations node, mesh;
    std::vector<branch_sum> branches;
    std::vector<law_line> laws;
    power_balance power;
};
working working_of_last_run(bool peak);

// The Thevenin and Norton equivalents between the nodes of two terminals,
// from the node system of the last run (its matrix, with other right-hand
// sides). A value that does not exist is absent (false) with its reason.
struct equivalent {
    int node_a, node_b;
    cvalue voltage;              // open circuit, V_A - V_B: the run's own solution
    std::vector<cvalue> tested;  // the node system's solution with the sources 0 and 1 A into A, out of B
    cvalue impedance;            // V_A - V_B of that solution
    bool has_current = false;    // the short-circuit current (Norton)
    cvalue current;              // through a wire from A to B, its one more unknown
    std::string no_current;      // why there is none
    bool has_load = false;       // the load that takes the most power
    cvalue load;                 // R_th in DC, Z_th* in AC
    double power = 0;            // that power: |V|^2 / (4 R_th), halved again with peak
    std::string no_load;
};
// node_a and node_b are nodes of the node system (0 is ground) and differ;
// false when the node system was not built or cannot be solved.
bool equivalent_of(const equations& node, int node_a, int node_b, bool ac, bool peak, equivalent* out);

// The equivalent between the terminals named a and b (as the sweep's
// v(x,y) probes find them) after a run that reached its node voltages:
// EQUIVALENT_FOUND with the terminals and *q, or the reason there is none
// in *why ("CIRCUIT has no terminal 9,9", circuit naming the description).
enum equivalent_lookup {
    EQUIVALENT_FOUND,
    EQUIVALENT_NO_TERMINAL,    // a or b is no terminal of the circuit
    EQUIVALENT_NO_GROUND,      // a or b has no path to ground
    EQUIVALENT_ONE_NODE,       // a and b are on one node (or the same terminal)
    EQUIVALENT_NOT_SOLVABLE,   // the node system cannot be solved
};
equivalent_lookup equivalent_between(const working& w, const std::string& circuit, const char* a, const char* b,
                                     int* ta, int* tb, equivalent* q, std::string* why);

// One source's share of the solution, the others set to 0: the node
// voltages (node system) and branch currents (mesh system) of the run's own
// matrices with only that source's terms on the right.
struct contribution {
    int source;                       // the element, or -1 for the whole run
    std::vector<cvalue> node_voltages;  // by node, node 0 first; empty when the node system was not built
    std::vector<branch_sum> branches;   // empty when the mesh system was not solved
};
// One contribution per source of the circuit (elements of kind E, in table
// order), then their sum.
std::vector<contribution> contributions_of(const working& w);

}  // namespace zolmet

#endif
