// The result listings: node voltages, branch currents and Kirchhoff's laws.
#ifndef ZOLMET_ANALYSIS_REPORT_REPORT_H
#define ZOLMET_ANALYSIS_REPORT_REPORT_H

#include "analysis/text/report_stream.h"

namespace zolmet {

// The lines of the sections "*** NODE VOLTAGES", "*** BRANCH CURRENTS",
// "*** KIRCHHOFF CURRENT LAWS" and "*** KIRCHHOFF VOLTAGE LAWS"; the run
// driver writes each title before its listing.
void node_v_fprint(report_stream* fp);  // one line per node: voltage and terminals
void bran_i_fprint(report_stream* fp);  // one line per branch: current and its chain
void KCL_fprint(report_stream* fp);     // current law at each terminal where branches meet
// Voltage law around the loops of the drawing; 1 when a listed value is not
// finite (message naming the element shown; the run must end), else 0.
int KVL_fprint(report_stream* fp);
// The first R, C or L element whose voltage as that law lists it is not
// finite in an AC run (the element KVL_fprint would refuse), -1 for none;
// nothing is written or shown. values, when given, holds each element's
// value as value_of reads it, so that a sweep reads its texts once.
int KVL_overflow_element(const double* values = nullptr);

// Orientation code of element e on the grid: 0 x grows, 1 y falls, 2 x
// falls, 3 y grows, from its first terminal to its second.
int elem_rot(int e);

}  // namespace zolmet

#endif
