// The drawing of a circuit: an SVG 1.1 picture (or a circuitikz one) of the circuit tables as the
// last run (or circuit_read) left them, with that run's results on it.
//
// The picture is made from the tables alone, after the run has returned:
// the circuit as read, then whatever the run reached (last_run_stage()):
// nodes, branches and meshes after the topology, node voltages, branch
// currents. A run that ended early draws what it has, and after a short
// circuit the loops of the short-circuit listing in red.
#ifndef ZOLMET_DRAWING_DRAWING_H
#define ZOLMET_DRAWING_DRAWING_H

#include <cstdio>
#include <string>

namespace zolmet {

struct drawing_options {
    const char* circuit_name = "";  // the legend's first words: the description's file name
    bool results = false;           // draw the last run's results; false: the circuit as read
    double freq = 0;                // the AC run's frequency in hertz, for the legend
    bool ansi = false;              // zigzag resistors (ANSI) instead of IEC rectangles
    int digits = 3;                 // significant digits of the numbers shown, 1 to 15
    int columns = 0;                // the grid shown spans at least points 1,1 to
    int rows = 0;                   // columns,rows (an editor's empty grid); 0: the terminals' extent
};

// The SVG document of the tables.
std::string drawing_svg(const drawing_options& options);

// The same drawing as a circuitikz picture for LaTeX (the IEC symbols as
// circuitikz's european style, ANSI as american); standalone: a whole
// document for pdflatex, else the circuitikz environment alone.
std::string drawing_tikz(const drawing_options& options, bool standalone);

// Writes drawing_svg(options) to fp; returns 0 when it was written in
// full, 1 when the stream reported an error.
int drawing_write(FILE* fp, const drawing_options& options);

}  // namespace zolmet

#endif
