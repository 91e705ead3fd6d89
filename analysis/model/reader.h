// The circuit description reader and its two listings.
#ifndef ZOLMET_ANALYSIS_MODEL_READER_H
#define ZOLMET_ANALYSIS_MODEL_READER_H

#include <cstdio>
#include <string>

namespace zolmet {

// Reads the description fp to its end into the terminal and element tables,
// builds term_order and elem_order, and writes "*** TERMINALS" and
// "*** ELEMENTS" with their listings to fp_debug. Returns 0 to go on, 1 when
// the circuit needs more terminals or elements than the tables hold: the
// run must end, since a truncated circuit would give wrong results.
int circuit_create(FILE* fp);

void term_fprint(FILE* fp);  // terminal listing, in term_order
void elem_fprint(FILE* fp);  // element listing, in elem_order

// Element e's line of the element listing, without its line end.
std::string elem_line(int e);
// Whether the run stored a value text for element e (R and E; AC also C, L).
bool elem_has_value(int e);

// Builds term_order and elem_order from the tables (the reader's step 3).
void orders_create();

}  // namespace zolmet

#endif
