// The arithmetic of the phasor elimination: its products, quotients and
// pivot test, shared by every solver that must come to the same bits and
// the same verdict as the report's.
#ifndef ZOLMET_ANALYSIS_SOLVE_PHASOR_ELIMINATION_H
#define ZOLMET_ANALYSIS_SOLVE_PHASOR_ELIMINATION_H

#include <cmath>

#include "analysis/model/tables.h"

namespace zolmet {

inline double modulus2(phasor z) { return z.Re * z.Re + z.Im * z.Im; }

inline phasor product(phasor p, phasor q) { return {p.Re * q.Re - p.Im * q.Im, p.Re * q.Im + p.Im * q.Re}; }

// q / p, through the conjugate over the squared modulus.
inline phasor quotient(phasor q, phasor p) {
    double D = p.Re * p.Re + p.Im * p.Im;
    return {(q.Re * p.Re + q.Im * p.Im) / D, (q.Im * p.Re - q.Re * p.Im) / D};
}

// Besides being too small, a pivot whose magnitude (or squared modulus) has
// overflowed cannot be divided by: the quotients would come out as 0 or
// undefined instead of failing.
inline bool pivot_usable(double magnitude, double threshold) {
    return magnitude >= threshold && std::isfinite(magnitude);
}

// "cannot solve the linear system" shown; 1.
int cannot_solve();

}  // namespace zolmet

#endif
