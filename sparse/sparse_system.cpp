// The report's phasor elimination on the stored coefficients of a system.
#include "sparse/sparse_system.h"

#include <cmath>

#include "analysis/solve/phasor_elimination.h"
#include "analysis/solve/solve.h"

namespace zolmet {

namespace {

bool finite(phasor z) { return std::isfinite(z.Re) && std::isfinite(z.Im); }

bool has_negative_zero(phasor z) {
    return (z.Re == 0 && std::signbit(z.Re)) || (z.Im == 0 && std::signbit(z.Im));
}

void bit_set(std::uint64_t* bits, int i) { bits[i / 64] |= std::uint64_t{1} << (i % 64); }
void bit_clear(std::uint64_t* bits, int i) { bits[i / 64] &= ~(std::uint64_t{1} << (i % 64)); }

// Calls visit(i) for each bit i set in both a and b (b null: in a), from
// the lowest, above `after`.
template <int words, typename Visit>
void for_each_bit(const std::uint64_t* a, const std::uint64_t* b, int after, Visit visit) {
    for (int w = 0; w < words; w++) {
        std::uint64_t bits = a[w] & (b != nullptr ? b[w] : ~std::uint64_t{0});
        int low = after + 1 - 64 * w;  // the first bit of this word that counts
        if (low >= 64) continue;
        if (low > 0) bits &= ~std::uint64_t{0} << low;
        while (bits != 0) {
            visit(64 * w + __builtin_ctzll(bits));
            bits &= bits - 1;
        }
    }
}

}  // namespace

void sparse_system::reset(int size) {
    if (size != n || a.empty()) {
        n = size;
        a.assign(static_cast<std::size_t>(n) * n, phasor{0, 0});
    } else {
        for (int i = 0; i < n; i++)
            for_each_bit<words>(row_bits[i], nullptr, -1, [&](int j) { at(i, j) = {0, 0}; });
    }
    for (int i = 0; i < max_unknowns; i++)
        for (int w = 0; w < words; w++) row_bits[i][w] = col_bits[i][w] = 0;
    for (int i = 0; i < n; i++) x[i] = {0, 0};
}

phasor& sparse_system::entry(int i, int j) {
    bit_set(row_bits[i], j);
    bit_set(col_bits[j], i);
    return at(i, j);
}

// The report's pivot for column k: the row, among those from position k on,
// with the largest squared modulus there; of equal ones the first.
int sparse_system::pivot_row(int k) const {
    int best = row_at[k];
    double best_modulus = modulus2(a[static_cast<std::size_t>(best) * n + k]);
    for_each_bit<words>(col_bits[k], active, -1, [&](int r) {
        double m = modulus2(a[static_cast<std::size_t>(r) * n + k]);
        if (m > best_modulus || (m == best_modulus && position_of[r] < position_of[best])) {
            best = r;
            best_modulus = m;
        }
    });
    return best;
}

void sparse_system::rows_exchange(int k, int m) {
    int r = row_at[k];
    row_at[k] = row_at[m];
    row_at[m] = r;
    position_of[row_at[k]] = k;
    position_of[row_at[m]] = m;
    phasor swap = x[k];
    x[k] = x[m];
    x[m] = swap;
}

// x of row r += t x[k].
void sparse_system::rhs_update(int r, phasor t, int k) {
    phasor& v = x[position_of[r]];
    phasor tp = product(t, x[k]);
    v.Re = v.Re + tp.Re;
    v.Im = v.Im + tp.Im;
    if (has_negative_zero(v))
        bit_set(negative_zero, r);
    else
        bit_clear(negative_zero, r);
}

// Row r less its multiple of the pivot row at position k, whose stored
// columns after k are the `count` in `columns`.
void sparse_system::row_eliminate(int r, int k, const int* columns, int count) {
    int p = row_at[k];
    phasor q = quotient(at(r, k), at(p, k));
    phasor t = {-q.Re, -q.Im};
    if (t.Re != 0 || t.Im != 0) {
        for (int c = 0; c < count; c++)
            if (!stored(r, columns[c])) entry(r, columns[c]);
        const phasor* pivot = &at(p, 0);
        phasor* row = &at(r, 0);

        for (int c = 0; c < count; c++) {
            int j = columns[c];
            phasor tp = product(t, pivot[j]);
            row[j].Re = row[j].Re + tp.Re;
            row[j].Im = row[j].Im + tp.Im;
        }
    }
    rhs_update(r, t, k);
}

// Whether a number has overflowed: once one has, it stays so, as sums with
// it do.
bool sparse_system::overflowed() const {
    bool fine = true;
    for (int i = 0; i < n; i++) {
        for_each_bit<words>(row_bits[i], nullptr, -1, [&](int j) { fine = fine && finite(a[static_cast<std::size_t>(i) * n + j]); });
    }
    return !fine;
}

// The solution's value at position k from those after it. A sum that is
// -0 would be changed by a zero product, so then the row is summed over
// every column, as the report sums it.
phasor sparse_system::row_substitute(int k) {
    int p = row_at[k];
    phasor s = x[k];
    bool exact = !has_negative_zero(s);
    for_each_bit<words>(row_bits[p], nullptr, k, [&](int j) {
        if (!exact) return;
        phasor pr = product(at(p, j), x[j]);
        s.Re = s.Re - pr.Re;
        s.Im = s.Im - pr.Im;
        exact = !has_negative_zero(s);
    });
    if (!exact) {
        s = x[k];
        for (int j = k + 1; j < n; j++) {
            phasor pr = product(at(p, j), x[j]);
            s.Re = s.Re - pr.Re;
            s.Im = s.Im - pr.Im;
        }
    }
    return quotient(s, at(p, k));
}

// Where a coefficient overflowed, the products left out could have
// mattered (0 times infinity), so then only the report's solver can tell.
sparse_outcome sparse_system::refused() const {
    if (overflowed()) return SPARSE_OVERFLOW;
    cannot_solve();
    return SPARSE_SINGULAR;
}

sparse_outcome sparse_system::solve() {
    for (int w = 0; w < words; w++) active[w] = negative_zero[w] = 0;
    for (int i = 0; i < n; i++) {
        row_at[i] = position_of[i] = i;
        bit_set(active, i);
        if (has_negative_zero(x[i])) bit_set(negative_zero, i);
    }
    int columns[max_unknowns];
    for (int k = 0; k < n; k++) {
        int m = position_of[pivot_row(k)];
        if (!pivot_usable(modulus2(at(row_at[m], k)), PIVOT_MIN_AC_SQUARED)) return refused();
        rows_exchange(k, m);
        int p = row_at[k];
        bit_clear(active, p);
        int count = 0;
        for_each_bit<words>(row_bits[p], nullptr, k, [&](int j) { columns[count++] = j; });
        for_each_bit<words>(col_bits[k], active, -1, [&](int r) { row_eliminate(r, k, columns, count); });
        // The rows without a coefficient here take a zero multiple, which
        // changes only a -0.
        mask untouched;
        for (int w = 0; w < words; w++) untouched[w] = negative_zero[w] & active[w] & ~col_bits[k][w];
        for_each_bit<words>(untouched, nullptr, -1, [&](int r) {
            phasor q = quotient(phasor{0, 0}, at(p, k));
            rhs_update(r, {-q.Re, -q.Im}, k);
        });
    }
    for (int k = n - 1; k >= 0; k--) x[k] = row_substitute(k);
    for (int k = 0; k < n; k++)
        if (!finite(x[k])) return refused();
    return overflowed() ? SPARSE_OVERFLOW : SPARSE_SOLVED;
}

}  // namespace zolmet
