// The static-order LU factorization of a complex system of fixed pattern.
#include "sparse/static_lu.h"

#include <Eigen/OrderingMethods>
#include <Eigen/SparseCore>
#include <algorithm>
#include <cmath>

#include "analysis/solve/phasor_elimination.h"
#include "sparse/double_double.h"

namespace zolmet {

namespace {

// Turns a sparsity pattern into flat lists of slots and updates once, then replays those lists for
// each new set of coefficients, so the numeric work searches for nothing. plan() must come first;
// after it each round is clear(), summing the coefficients in by slot, factor(), then solve() and
// residual(). factor() overwrites the coefficients with the factors in the same array, having
// copied the originals aside for residual(). Callers index by unknown and the factors by place in
// the elimination order; solve() converts between the two on entry and exit.
bool finite(phasor z) { return std::isfinite(z.Re) && std::isfinite(z.Im); }

phasor minus_product(phasor s, phasor p, phasor q) {
    phasor t = product(p, q);
    return {s.Re - t.Re, s.Im - t.Im};
}

// The order of elimination: the approximate minimum degree of the pattern.
std::vector<int> elimination_order(int n, const std::vector<std::pair<int, int>>& pattern) {
    // Only the positions count: each 1 marks a coefficient that may be nonzero, and repeated pairs
    // merely add up to a larger positive number.
    std::vector<Eigen::Triplet<double>> cells;
    for (int i = 0; i < n; i++) cells.emplace_back(i, i, 1.0);
    for (const auto& [i, j] : pattern) {
        cells.emplace_back(i, j, 1.0);
        cells.emplace_back(j, i, 1.0);
    }
    Eigen::SparseMatrix<double> shape(n, n);
    shape.setFromTriplets(cells.begin(), cells.end());
    Eigen::AMDOrdering<int>::PermutationType order;
    Eigen::AMDOrdering<int>()(shape, order);
    return std::vector<int>(order.indices().data(), order.indices().data() + n);
}

}  // namespace

void static_lu::plan(int size, const std::vector<std::pair<int, int>>& pattern) {
    n = size;
    unknown_at = elimination_order(n, pattern);
    position.assign(n, 0);
    for (int k = 0; k < n; k++) position[unknown_at[k]] = k;
    // The fill: eliminating place k joins every pair of places after it in
    // its row and column.
    std::vector<std::vector<bool>> linked(n, std::vector<bool>(n, false));
    for (const auto& [i, j] : pattern) {
        linked[position[i]][position[j]] = linked[position[j]][position[i]] = true;
    }
    std::vector<std::vector<int>> later(n);  // place k -> the places after k of its row and column
    for (int k = 0; k < n; k++) {
        for (int j = k + 1; j < n; j++)
            if (linked[k][j]) later[k].push_back(j);
        // If place 0 is linked to places 2 and 3, this links 2 with 3, so (2, 3) and (3, 2) get
        // slots even when the pattern lacks them. Taking k upwards makes that new link count when
        // place 2 is eliminated in its turn.
        for (int i : later[k])
            for (int j : later[k]) linked[i][j] = true;
    }
    // The slots: each diagonal, then row k's and column k's places after k.
    slot_at.assign(static_cast<std::size_t>(n) * n, -1);
    int slots = 0;
    pivot_slot.assign(n, 0);
    for (int k = 0; k < n; k++) {
        pivot_slot[k] = slot_at[k * n + k] = slots++;
        for (int j : later[k]) {
            slot_at[k * n + j] = slots++;
            slot_at[j * n + k] = slots++;
        }
    }
    // The elimination as a program over the slots, in the order factor()
    // runs it.
    multipliers.clear();
    updates.clear();
    multipliers_first.assign(n + 1, 0);
    for (int k = 0; k < n; k++) {
        multipliers_first[k] = static_cast<int>(multipliers.size());
        for (std::size_t c = 0; c < later[k].size(); c++) {
            int i = later[k][c];
            multiplier m{i, slot_at[k * n + i], slot_at[i * n + k], static_cast<int>(updates.size()), 0};
            // Starting at c keeps to the diagonal and the upper triangle, since later[k] ascends.
            // With later[k] = {2, 3} the targets are (2, 2), (2, 3) and (3, 3), and the fill has
            // given each of them a slot.
            for (std::size_t d = c; d < later[k].size(); d++) {
                int j = later[k][d];
                updates.push_back({slot_at[i * n + j], slot_at[k * n + j]});
            }
            m.updates_last = static_cast<int>(updates.size());
            multipliers.push_back(m);
        }
    }
    // The extra entry closes the last place's range, so that loops can read multipliers_first[k +
    // 1] at k = n - 1.
    multipliers_first[n] = static_cast<int>(multipliers.size());
    original_slots.clear();
    for (int k = 0; k < n; k++) original_slots.push_back(k * n + k);
    for (const auto& [i, j] : pattern) {
        original_slots.push_back(position[i] * n + position[j]);
        original_slots.push_back(position[j] * n + position[i]);
    }
    // These are still dense indices, row place * n + column place. Repeated pairs must go, or
    // residual() would subtract the same coefficient more than once.
    std::sort(original_slots.begin(), original_slots.end());
    original_slots.erase(std::unique(original_slots.begin(), original_slots.end()), original_slots.end());
    original.clear();
    // With n = 4, index 6 is row place 1 and column place 2; it is decoded to unknowns before the
    // slot replaces it.
    for (int& s : original_slots) {
        original.push_back({unknown_at[s / n], unknown_at[s % n], {}, {}});
        s = slot_at[s];
    }
    a.assign(slots, phasor{0, 0});
    work.assign(n, phasor{0, 0});
    sums.assign(2 * n, compensated_sum{});
    x_split.assign(2 * n, split_double{});
    diagonal.assign(n, 0);
}

void static_lu::clear() { std::fill(a.begin(), a.end(), phasor{0, 0}); }

bool static_lu::factor(double pivot_min2, double multiplier_max2, double kept_min2) {
    // This must precede the elimination, which overwrites these slots. Both triangles are copied,
    // so the caller has to fill both even though the elimination reads only the upper one.
    for (std::size_t s = 0; s < original_slots.size(); s++) {
        phasor v = a[original_slots[s]];
        original[s].re = split_double::of(v.Re);
        original[s].im = split_double::of(v.Im);
    }
    for (int k = 0; k < n; k++) diagonal[k] = modulus2(a[pivot_slot[k]]);
    // The system is symmetric and stays so through the elimination: only
    // the upper triangle is updated, and row k's entries give column k's
    // multipliers, kept below the diagonal for solve().
    for (int k = 0; k < n; k++) {
        phasor pivot = a[pivot_slot[k]];
        double m2 = modulus2(pivot);
        // The comparisons are negated so that a NaN fails them too; an infinite pivot would pass
        // them and is caught by finite().
        if (!(m2 >= pivot_min2) || !(m2 >= kept_min2 * diagonal[k]) || !finite(pivot)) return false;
        for (int c = multipliers_first[k]; c < multipliers_first[k + 1]; c++) {
            const multiplier& m = multipliers[c];
            phasor l = quotient(a[m.upper], pivot);
            if (!(modulus2(l) <= multiplier_max2)) return false;
            // Row k's own coefficient stays undivided, because the backward pass of solve() uses
            // it as it stands.
            a[m.lower] = l;
            for (int u = m.updates_first; u < m.updates_last; u++)
                a[updates[u].target] = minus_product(a[updates[u].target], l, a[updates[u].source]);
        }
    }
    return true;
}

// Although const, this writes the shared member work, so threads solving at once need an object
// each.
void static_lu::solve(phasor* x) const {
    for (int k = 0; k < n; k++) work[k] = x[unknown_at[k]];
    // Every update of work[k] comes from an earlier place, so it is final when k is reached; the
    // lower factor's diagonal is an implied 1, hence no division.
    for (int k = 0; k < n; k++)
        for (int c = multipliers_first[k]; c < multipliers_first[k + 1]; c++)
            work[multipliers[c].i] = minus_product(work[multipliers[c].i], a[multipliers[c].lower], work[k]);
    for (int k = n - 1; k >= 0; k--) {
        phasor s = work[k];
        for (int c = multipliers_first[k]; c < multipliers_first[k + 1]; c++)
            s = minus_product(s, a[multipliers[c].upper], work[multipliers[c].i]);
        work[k] = quotient(s, a[pivot_slot[k]]);
    }
    for (int k = 0; k < n; k++) x[unknown_at[k]] = work[k];
}

void static_lu::residual(const phasor* b, const phasor* x, phasor* r) const {
    for (int i = 0; i < n; i++) {
        sums[2 * i] = {b[i].Re, 0};
        sums[2 * i + 1] = {b[i].Im, 0};
        x_split[2 * i] = split_double::of(x[i].Re);
        x_split[2 * i + 1] = split_double::of(x[i].Im);
    }
    for (const entry& e : original) {
        compensated_sum& re = sums[2 * e.i];
        compensated_sum& im = sums[2 * e.i + 1];
        const split_double& v_re = x_split[2 * e.j];
        const split_double& v_im = x_split[2 * e.j + 1];
        split_double minus_re = e.re.negated();
        // For a coefficient 2 + j and x = 3 + j the real sum gains -6 + 1 and the imaginary one -2
        // - 3, which is minus the product 5 + j5.
        re.add_product(minus_re, v_re);
        re.add_product(e.im, v_im);
        im.add_product(minus_re, v_im);
        im.add_product(e.im.negated(), v_re);
    }
    for (int i = 0; i < n; i++) r[i] = {sums[2 * i].value(), sums[2 * i + 1].value()};
}

}  // namespace zolmet
