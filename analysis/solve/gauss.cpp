// Gaussian elimination with row exchanges for real and phasor systems, and
// the listings of a linear system.

#include <cmath>

#include "analysis/solve/forms.h"
#include "analysis/solve/phasor_elimination.h"
#include "platform/message_box.h"

namespace zolmet {

int cannot_solve() {
    show_problem(PROBLEM_CANNOT_SOLVE, -1, "ERROR: cannot solve the linear system");
    return 1;
}

namespace {

// A solution that overflowed during elimination or back substitution is
// no solution either.
template <typename T>
bool all_finite(int n, const T* x) {
    for (int k = 0; k < n; k++)
        if (!is_finite(x[k])) return false;
    return true;
}

template <typename T>
void row_exchange(T** a, T* x, int k, int m) {
    T* row = a[k];
    a[k] = a[m];
    a[m] = row;
    T swap = x[k];
    x[k] = x[m];
    x[m] = swap;
}

}  // namespace

// A zero multiplier skips the row's update: the coefficients are never -0
// (the systems sum into +0, and a sum is -0 only when both terms are), so
// adding the zero products would change none of them. Were a coefficient
// of the pivot row not finite, the solution would not be finite either
// way. The right-hand side takes every update, since a source of -0 puts
// a -0 there.
int gauss(int n, double** a, double* x) {
    for (int k = 0; k < n; k++) {
        int m = k;
        for (int i = k + 1; i < n; i++)
            if (std::fabs(a[i][k]) > std::fabs(a[m][k])) m = i;
        if (!pivot_usable(std::fabs(a[m][k]), PIVOT_MIN_DC)) return cannot_solve();
        row_exchange(a, x, k, m);
        for (int i = k + 1; i < n; i++) {
            double t = -a[i][k] / a[k][k];
            if (t != 0)
                for (int j = k + 1; j < n; j++) a[i][j] = a[k][j] * t + a[i][j];
            x[i] = x[k] * t + x[i];
        }
    }
    for (int k = n - 1; k >= 0; k--) {
        double s = x[k];
        for (int j = k + 1; j < n; j++) s = s - a[k][j] * x[j];
        x[k] = s / a[k][k];
    }
    return all_finite(n, x) ? 0 : cannot_solve();
}

int AC_gauss(int n, phasor** a, phasor* x) {
    for (int k = 0; k < n; k++) {
        int m = k;
        for (int i = k + 1; i < n; i++)
            if (modulus2(a[i][k]) > modulus2(a[m][k])) m = i;
        if (!pivot_usable(modulus2(a[m][k]), PIVOT_MIN_AC_SQUARED)) return cannot_solve();
        row_exchange(a, x, k, m);
        for (int i = k + 1; i < n; i++) {
            phasor q = quotient(a[i][k], a[k][k]);
            phasor t = {-q.Re, -q.Im};
            if (t.Re != 0 || t.Im != 0) {
                for (int j = k + 1; j < n; j++) {
                    phasor tp = product(t, a[k][j]);
                    a[i][j].Re = a[i][j].Re + tp.Re;
                    a[i][j].Im = a[i][j].Im + tp.Im;
                }
            }
            phasor tp = product(t, x[k]);
            x[i].Re = x[i].Re + tp.Re;
            x[i].Im = x[i].Im + tp.Im;
        }
    }
    for (int k = n - 1; k >= 0; k--) {
        phasor s = x[k];
        for (int j = k + 1; j < n; j++) {
            phasor p = product(a[k][j], x[j]);
            s.Re = s.Re - p.Re;
            s.Im = s.Im - p.Im;
        }
        x[k] = quotient(s, a[k][k]);
    }
    return all_finite(n, x) ? 0 : cannot_solve();
}

void (*system_listed_dc)(int n, double** A, const double* b) = nullptr;
void (*system_listed_ac)(int n, phasor** A, const phasor* b) = nullptr;

void linear_fprint(report_stream* fp, int n, double** A, const double* b) {
    for (int i = 0; i < n; i++) {
        for (int j = 0; j < n; j++) print(fp, ' ', fixed_7_3{A[i][j]});
        print(fp, ' ', fixed_7_3{b[i]}, '\n');
    }
    print(fp, '\n');
}

void AC_linear_fprint(report_stream* fp, int n, phasor** A, const phasor* b) {
    print(fp, "real\n");
    for (int i = 0; i < n; i++) {
        for (int j = 0; j < n; j++) print(fp, "   ", sci_13_6{A[i][j].Re});
        print(fp, "   ", sci_13_6{b[i].Re}, '\n');
    }
    print(fp, "imag\n");
    for (int i = 0; i < n; i++) {
        for (int j = 0; j < n; j++) print(fp, "   ", sci_13_6{A[i][j].Im});
        print(fp, "   ", sci_13_6{b[i].Im}, '\n');
    }
    print(fp, '\n');
}

}  // namespace zolmet
