// What the DC and AC forms of the two analyses have in common: the element
// values in real or complex arithmetic, and the solver and listing of each.
#ifndef ZOLMET_ANALYSIS_SOLVE_FORMS_H
#define ZOLMET_ANALYSIS_SOLVE_FORMS_H

#include <cmath>

#include "analysis/model/tables.h"
#include "analysis/model/values.h"
#include "analysis/solve/solve.h"
#include "platform/message_box.h"

namespace zolmet {

inline void add_to(double& a, double b, int sign) { a += sign * b; }
inline void add_to(phasor& a, phasor b, int sign) {
    a.Re += sign * b.Re;
    a.Im += sign * b.Im;
}

inline bool is_finite(double z) { return std::isfinite(z); }
inline bool is_finite(phasor z) { return std::isfinite(z.Re) && std::isfinite(z.Im); }

inline int solve(int n, double** a, double* x) { return gauss(n, a, x); }
inline int solve(int n, phasor** a, phasor* x) { return AC_gauss(n, a, x); }

inline void system_fprint(report_stream* fp, int n, double** a, const double* x) {
    if (system_listed_dc != nullptr) system_listed_dc(n, a, x);
    linear_fprint(fp, n, a, x);
}
inline void system_fprint(report_stream* fp, int n, phasor** a, const phasor* x) {
    if (system_listed_ac != nullptr) system_listed_ac(n, a, x);
    AC_linear_fprint(fp, n, a, x);
}

// The source value of an E element: a number in DC, "re,im" in AC.
inline void source_value(int e, double* s) { *s = value_of(elem_value[e]); }
inline void source_value(int e, phasor* s) { *s = phasor_of(elem_value[e]); }

// Admittance of element e into *y; false for kinds without one.
inline bool admittance(int e, double* y) {
    if (elem_kind(e) != 'R') return false;
    *y = 1 / value_of(elem_value[e]);
    return true;
}

// The same of an element of kind k and value `value` at omega.
inline bool admittance_of(char k, double value, phasor* y) {
    switch (k) {
    case 'R': *y = {1 / value, 0}; return true;
    case 'C': *y = {0, value * omega}; return true;
    case 'L': *y = {0, -1.0 / (value * omega)}; return true;
    default: return false;
    }
}

inline bool admittance(int e, phasor* y) { return admittance_of(elem_kind(e), value_of(elem_value[e]), y); }

// Impedance of element e into *z; false for kinds without one (in DC an
// inductor has none).
inline bool impedance(int e, double* z) {
    if (elem_kind(e) != 'R') return false;
    *z = value_of(elem_value[e]);
    return true;
}

// The same of an element of kind k and value `value` at omega.
inline bool impedance_of(char k, double value, phasor* z) {
    switch (k) {
    case 'R': *z = {value, 0}; return true;
    case 'C': *z = {0, -1.0 / (value * omega)}; return true;
    case 'L': *z = {0, value * omega}; return true;
    default: return false;
    }
}

inline bool impedance(int e, phasor* z) { return impedance_of(elem_kind(e), value_of(elem_value[e]), z); }

inline int memory_refused() {
    show_problem(PROBLEM_NO_MEMORY, -1, "ERROR: insufficient memory for the equation system");
    return 1;
}

}  // namespace zolmet

#endif
