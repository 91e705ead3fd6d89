// The circuit description reader and its two listings.
#ifndef ZOLMET_ANALYSIS_MODEL_READER_H
#define ZOLMET_ANALYSIS_MODEL_READER_H

#include <cstdio>

#include "analysis/model/tables.h"
#include "analysis/text/report_stream.h"

namespace zolmet {

// The longest description read: far beyond the 200 elements the tables
// hold (a line each, with its comment), and a bound on the time and memory
// a file that never ends (/dev/zero) can take.
constexpr long DESCRIPTION_BYTES_MAX = 1L << 20;

// Reads the description fp to its end into the terminal and element tables
// (a UTF-8 byte-order mark at the very start of the file is skipped),
// builds term_order and elem_order, and writes "*** TERMINALS" and
// "*** ELEMENTS" with their listings to fp_debug. Returns 0 to go on, 1 when
// the circuit needs more terminals or elements than the tables hold, is
// longer than DESCRIPTION_BYTES_MAX, or the stream could not be read to its
// end: the run must end, since a truncated circuit would give wrong results.
int circuit_create(FILE* fp);

void term_fprint(report_stream* fp);  // terminal listing, in term_order
void elem_fprint(report_stream* fp);  // element listing, in elem_order

// Whether the run stored a value text for element e (R and E; AC also C, L).
bool elem_has_value(int e);

// Element e's line of the element listing, without its line end, to a
// report stream or a text buffer.
template <typename Sink>
void elem_line_print(Sink* out, int e) {
    print(out, left_3{elem_name[e]}, "  ", term_xy[elem_terms[0][e]], ' ', term_xy[elem_terms[1][e]]);
    if (elem_has_value(e)) print(out, "  ", elem_value[e]);
}

// Builds term_order and elem_order from the tables (the reader's step 3).
void orders_create();

}  // namespace zolmet

#endif
