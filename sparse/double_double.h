// Sums of doubles carried with their rounding error (a pair hi + lo), so
// that a residual or a difference of nearly equal voltages keeps the
// digits a double sum would lose. Built on exact transformations of the
// IEEE operations; fused multiply-add is off in this build, as they need.
#ifndef ZOLMET_SPARSE_DOUBLE_DOUBLE_H
#define ZOLMET_SPARSE_DOUBLE_DOUBLE_H

#include "analysis/model/tables.h"

namespace zolmet {

// A double with its halves of 26 bits (Dekker's split), split once for
// the many products it takes part in.
struct split_double {
    double value = 0, hi = 0, lo = 0;

    static split_double of(double a) {
        double t = 134217729.0 * a;  // 2^27 + 1
        double hi = t - (t - a);
        return {a, hi, a - hi};
    }
    split_double negated() const { return {-value, -hi, -lo}; }
};

struct double_double {
    double hi = 0, lo = 0;

    double value() const { return hi + lo; }

    // a + b exactly, as the rounded sum and its error.
    static double_double sum_of(double a, double b) {
        double s = a + b;
        double v = s - a;
        return {s, (a - (s - v)) + (b - v)};
    }

    // a b exactly (Dekker's product through halves of 26 bits).
    static double_double product_of(const split_double& a, const split_double& b) {
        double p = a.value * b.value;
        return {p, ((a.hi * b.hi - p) + a.hi * b.lo + a.lo * b.hi) + a.lo * b.lo};
    }
    static double_double product_of(double a, double b) { return product_of(split_double::of(a), split_double::of(b)); }

    void add(double x) {
        double_double s = sum_of(hi, x);
        s.lo += lo;
        *this = sum_of(s.hi, s.lo);
    }

    void add(const double_double& x) {
        add(x.hi);
        add(x.lo);
    }

    void add_product(double a, double b) { add(product_of(a, b)); }
};

// A sum of products carried as its rounded sum and the sum of the
// rounding errors (the compensated dot product of Ogita, Rump and Oishi):
// as accurate as if summed in twice the precision, at a third of the cost
// of a double_double sum.
struct compensated_sum {
    double sum = 0, error = 0;

    double value() const { return sum + error; }
    void add(double x) {
        double_double s = double_double::sum_of(sum, x);
        sum = s.hi;
        error += s.lo;
    }
    void add_product(const split_double& a, const split_double& b) {
        double_double p = double_double::product_of(a, b);
        add(p.hi);
        error += p.lo;
    }
    void add_product(double a, double b) { add_product(split_double::of(a), split_double::of(b)); }
};

// A phasor whose parts are double_double sums.
struct phasor_dd {
    double_double re, im;

    phasor value() const { return {re.value(), im.value()}; }
    void add(phasor x) {
        re.add(x.Re);
        im.add(x.Im);
    }
    void add(const phasor_dd& x) {
        re.add(x.re);
        im.add(x.im);
    }
    void subtract(const phasor_dd& x) {
        re.add(double_double{-x.re.hi, -x.re.lo});
        im.add(double_double{-x.im.hi, -x.im.lo});
    }
    // this -= a b, the product's four parts exactly.
    void subtract_product(phasor a, phasor b) {
        re.add_product(-a.Re, b.Re);
        re.add_product(a.Im, b.Im);
        im.add_product(-a.Re, b.Im);
        im.add_product(-a.Im, b.Re);
    }
};

}  // namespace zolmet

#endif
