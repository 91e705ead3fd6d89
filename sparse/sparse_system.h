// A phasor system held by its stored coefficients, solved by the report's
// own elimination with the operations on zero coefficients left out.
#ifndef ZOLMET_SPARSE_SPARSE_SYSTEM_H
#define ZOLMET_SPARSE_SPARSE_SYSTEM_H

#include <cstdint>
#include <vector>

#include "analysis/model/tables.h"

namespace zolmet {

enum sparse_outcome {
    SPARSE_SOLVED,
    SPARSE_SINGULAR,  // the report's elimination refuses it too (message shown)
    SPARSE_OVERFLOW,  // a number overflowed: only the report's solver says what follows
};

// At most sparse_system::max_unknowns unknowns. The coefficients that were
// never designated are zero and take no work; the others (and the fill of
// the elimination) are kept in rows, with one bit per column, so that a
// row's coefficients are visited in the order of their columns.
class sparse_system {
public:
    static constexpr int max_unknowns = 128;

    // An n x n system of zero coefficients and a zero right-hand side.
    void reset(int n);
    // The coefficient of row i and column j, stored from now on.
    phasor& entry(int i, int j);
    // The right-hand side on entry to solve, the solution after it.
    phasor* values() { return x; }
    // The elimination of the report's AC solver: its pivot in each column
    // (the first of the largest squared moduli in its order of rows), its
    // threshold and its row exchanges, and every product and sum it forms
    // whose operands are not both zero, in its order, so the solution has
    // its bits. The products it forms with a zero coefficient change a sum
    // only when the sum is -0, and such sums are formed as it forms them.
    sparse_outcome solve();

private:
    static constexpr int words = max_unknowns / 64;
    using mask = std::uint64_t[words];

    bool stored(int i, int j) const { return (row_bits[i][j / 64] >> (j % 64)) & 1; }
    phasor& at(int i, int j) { return a[static_cast<std::size_t>(i) * n + j]; }
    int pivot_row(int k) const;
    void rows_exchange(int k, int m);
    void row_eliminate(int r, int k, const int* columns, int count);
    void rhs_update(int r, phasor t, int k);
    bool overflowed() const;
    sparse_outcome refused() const;
    phasor row_substitute(int k);

    int n = 0;
    std::vector<phasor> a;  // n x n, row by row, by each row's original number
    mask row_bits[max_unknowns] = {};  // row -> its stored columns
    mask col_bits[max_unknowns] = {};  // column -> the rows that store it
    mask active = {};                  // the rows not yet pivots
    mask negative_zero = {};           // the rows whose right-hand side has a -0 part
    int row_at[max_unknowns];          // position -> row, as the report exchanges them
    int position_of[max_unknowns];
    phasor x[max_unknowns];  // by position, as the report keeps its right-hand side
};

}  // namespace zolmet

#endif
