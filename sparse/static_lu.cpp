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

bool finite(phasor z) { return std::isfinite(z.Re) && std::isfinite(z.Im); }

phasor minus_product(phasor s, phasor p, phasor q) {
    phasor t = product(p, q);
    return {s.Re - t.Re, s.Im - t.Im};
}

// The order of elimination: the approximate minimum degree of the pattern.
std::vector<int> elimination_order(int n, const std::vector<std::pair<int, int>>& pattern) {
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
    later.assign(n, {});
    for (int k = 0; k < n; k++) {
        for (int j = k + 1; j < n; j++)
            if (linked[k][j]) later[k].push_back(j);
        for (int i : later[k])
            for (int j : later[k]) linked[i][j] = true;
    }
    original_slots.clear();
    for (int k = 0; k < n; k++) original_slots.push_back(k * n + k);
    for (const auto& [i, j] : pattern) {
        original_slots.push_back(slot(i, j));
        original_slots.push_back(slot(j, i));
    }
    std::sort(original_slots.begin(), original_slots.end());
    original_slots.erase(std::unique(original_slots.begin(), original_slots.end()), original_slots.end());
    a.assign(static_cast<std::size_t>(n) * n, phasor{0, 0});
    work.assign(n, phasor{0, 0});
    sums.assign(2 * n, compensated_sum{});
    diagonal.assign(n, 0);
}

void static_lu::clear() {
    for (int k = 0; k < n; k++) {
        a[k * n + k] = {0, 0};
        for (int j : later[k]) a[k * n + j] = a[j * n + k] = {0, 0};
    }
}

bool static_lu::factor(double pivot_min2, double multiplier_max2, double kept_min2) {
    original.clear();
    for (int s : original_slots) original.push_back({unknown_at[s / n], unknown_at[s % n], a[s]});
    for (int k = 0; k < n; k++) diagonal[k] = modulus2(a[k * n + k]);
    for (int k = 0; k < n; k++) {
        phasor pivot = a[k * n + k];
        double m2 = modulus2(pivot);
        if (!(m2 >= pivot_min2) || !(m2 >= kept_min2 * diagonal[k]) || !finite(pivot)) return false;
        for (int i : later[k]) {
            phasor l = quotient(a[i * n + k], pivot);
            if (!(modulus2(l) <= multiplier_max2)) return false;
            a[i * n + k] = l;
            for (int j : later[k]) a[i * n + j] = minus_product(a[i * n + j], l, a[k * n + j]);
        }
    }
    return true;
}

void static_lu::solve(phasor* x) const {
    for (int k = 0; k < n; k++) work[k] = x[unknown_at[k]];
    for (int k = 0; k < n; k++)
        for (int i : later[k]) work[i] = minus_product(work[i], a[i * n + k], work[k]);
    for (int k = n - 1; k >= 0; k--) {
        phasor s = work[k];
        for (int j : later[k]) s = minus_product(s, a[k * n + j], work[j]);
        work[k] = quotient(s, a[k * n + k]);
    }
    for (int k = 0; k < n; k++) x[unknown_at[k]] = work[k];
}

void static_lu::residual(const phasor* b, const phasor* x, phasor* r) const {
    for (int i = 0; i < n; i++) {
        sums[2 * i] = {b[i].Re, 0};
        sums[2 * i + 1] = {b[i].Im, 0};
    }
    for (const entry& e : original) {
        compensated_sum& re = sums[2 * e.i];
        compensated_sum& im = sums[2 * e.i + 1];
        phasor v = x[e.j];
        re.add_product(-e.value.Re, v.Re);
        re.add_product(e.value.Im, v.Im);
        im.add_product(-e.value.Re, v.Im);
        im.add_product(-e.value.Im, v.Re);
    }
    for (int i = 0; i < n; i++) r[i] = {sums[2 * i].value(), sums[2 * i + 1].value()};
}

}  // namespace zolmet
