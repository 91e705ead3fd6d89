// Dense linear solvers and the two analyses that build their systems.
#ifndef ZOLMET_ANALYSIS_SOLVE_SOLVE_H
#define ZOLMET_ANALYSIS_SOLVE_SOLVE_H

#include "analysis/model/tables.h"
#include "analysis/text/report_stream.h"

namespace zolmet {

// The solvers' pivot limits: a DC pivot of a smaller magnitude, or an AC
// pivot of a smaller squared modulus, cannot be divided by. The AC limit as
// a modulus is its square root, as the hints compare and name it.
constexpr double PIVOT_MIN_DC = 1e-8;
constexpr double PIVOT_MIN_AC_SQUARED = 1e-12;
constexpr double PIVOT_MIN_AC_MODULUS = 1e-6;

// Solve a x = b in place by Gaussian elimination with partial pivoting (rows
// exchanged by pointer) and back substitution; x holds b on entry and the
// solution on return. Return 0 when solved, 1 when a pivot is too small or
// the arithmetic overflows (message shown; a and x then carry no meaning).
int gauss(int n, double** a, double* x);
int AC_gauss(int n, phasor** a, phasor* x);

// List a system, one row per line with its right-hand side last.
void linear_fprint(report_stream* fp, int n, double** A, const double* b);
void AC_linear_fprint(report_stream* fp, int n, phasor** A, const phasor* b);

// Handed each system as it is listed, before it is solved (the node system
// first, then the mesh system), when set: the exact entries the listing
// prints, for whoever checks another build of the systems against them.
extern void (*system_listed_dc)(int n, double** A, const double* b);
extern void (*system_listed_ac)(int n, phasor** A, const phasor* b);

// Node voltages into node_v / node_V by modified node analysis, listed under
// "*** MODIFIED NODE ANALYSIS EQUATIONS" unless fp_debug is null. Return 0 to
// go on, 1 when the run must end (system not solvable, or refused: message
// shown).
int DC_modified_node_analysis();
int AC_modified_node_analysis();

// Branch currents into bran_i, bran_i_dir / bran_I by mesh analysis, listed
// under "*** MESH ANALYSIS EQUATIONS" unless fp_debug is null. Return 0 to go
// on, 1 when the run must end (message shown).
int DC_mesh_analysis();
int AC_mesh_analysis();

// The AC branch currents (along each branch, bran_n of them) into bran_I as
// the mesh analysis stores them: a current whose squared modulus is below
// 1e-10 becomes 0.
void AC_currents_store(const phasor* current);

}  // namespace zolmet

#endif
