// A complex symmetric system (A equal to its transpose, as the node system
// of two-terminal elements is) of a fixed pattern factored again for each
// set of coefficients without exchanging rows, in an order found once that
// keeps the fill small (Eigen's approximate minimum degree ordering): the
// sweep's node system, whose pattern is the circuit's and whose
// coefficients change with the frequency.
#ifndef ZOLMET_SPARSE_STATIC_LU_H
#define ZOLMET_SPARSE_STATIC_LU_H

#include <utility>
#include <vector>

#include "analysis/model/tables.h"
#include "sparse/double_double.h"

namespace zolmet {

class static_lu {
public:
    // n unknowns whose coefficients (i, j) may be nonzero for the pairs
    // given (both (i, j) and (j, i) are taken; the diagonal always).
    void plan(int n, const std::vector<std::pair<int, int>>& pattern);

    int size() const { return n; }
    // Where the coefficient (i, j) of a pair of the plan is kept.
    int slot(int i, int j) const { return slot_at[position[i] * n + position[j]]; }

    // Every coefficient 0, to be summed into through coefficient(slot).
    void clear();
    phasor& coefficient(int s) { return a[s]; }

    // Factors the coefficients (symmetric: each (i, j) equal to its (j, i))
    // in place, keeping the original ones for
    // residual(). False, leaving no usable factors, when a pivot's squared
    // modulus is below pivot_min2 or below kept_min2 times its coefficient's
    // before the elimination (the digits it kept are few), when a
    // multiplier's exceeds multiplier_max2 (the rounding would grow with
    // it), or when a number is not finite.
    bool factor(double pivot_min2, double multiplier_max2, double kept_min2);

    // x (by unknown) from the right-hand side in x, with the factors.
    void solve(phasor* x) const;

    // b - A x with A the original coefficients, each sum carried exactly
    // enough that its cancellation keeps its digits.
    void residual(const phasor* b, const phasor* x, phasor* r) const;

private:
    struct entry {
        int i, j;            // unknowns
        split_double re, im;  // the coefficient, split for the residual's products
    };
    // The elimination of place k in the column of a place i after it: the
    // multiplier from row k's coefficient (k, i), kept in (i, k), and the
    // updates of row i it makes, from updates_first to updates_last.
    struct multiplier {
        int i, upper, lower;
        int updates_first, updates_last;
    };
    struct update {
        int target, source;  // (i, j) -= l (k, j)
    };

    int n = 0;
    std::vector<int> position;           // unknown -> its place in the order
    std::vector<int> unknown_at;         // place -> unknown
    std::vector<int> slot_at;            // place i * n + place j -> its slot, -1 outside the plan
    std::vector<int> pivot_slot;         // place -> the slot of its diagonal
    std::vector<int> multipliers_first;  // place -> its first multiplier, n + 1 of them
    std::vector<multiplier> multipliers;
    std::vector<update> updates;
    std::vector<int> original_slots;  // the slots of the pattern before the fill
    std::vector<entry> original;
    std::vector<phasor> a;         // the planned coefficients by slot, held close together
    std::vector<double> diagonal;  // place -> its squared modulus before the elimination
    mutable std::vector<phasor> work;
    mutable std::vector<compensated_sum> sums;  // the residual's parts, re and im by unknown
    mutable std::vector<split_double> x_split;  // the solution's parts, re and im by unknown
};

}  // namespace zolmet

#endif
