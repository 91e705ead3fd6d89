// The steps of the layout, shared by the drawing's own files: geometry from
// the tables, marks and their texts from what the run reached, then the
// placing of every label.
#ifndef ZOLMET_DRAWING_PARTS_H
#define ZOLMET_DRAWING_PARTS_H

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/run/analyze.h"
#include "drawing/layout.h"

namespace zolmet {

// A place for a branch current's arrow: on an element's conductor, beside
// its symbol, pointing the way the current flows.
struct arrow_spot {
    int element;   // position in layout.elements
    point middle;
    point dir;
    double room;  // free straight conductor beyond the arrow, either way
    double cost;  // how much less it is liked than the best place, as distance
};

// Where a label belongs, for its placing.
struct label_anchor {
    enum { along, around, inside } how = around;
    point at;           // along: middle of the marked piece; around: the dot; inside: unused
    point axis;         // along: unit vector of the marked piece
    double across = 0;  // along: half width of the marked piece
    double room = 0;    // along: half length of the straight conductor there
    polyline window;    // inside: the loop's corners
    std::vector<arrow_spot> arrows;  // a current: its arrow's places, liked in this order
};

// The layout in the making: the labels' anchors beside the labels.
struct layout_work {
    drawing_layout layout;
    std::vector<label_anchor> anchors;
    std::vector<int> element_of;  // table index -> position in layout.elements
    std::vector<int> terminal_of; // table index -> position in layout.terminals
};

// The text of a picture being written (SVG, circuitikz), in printf-style
// pieces of at most 511 bytes each (numbers and fixed words only: names
// and labels are appended as they are).
class picture_text {
public:
    void add(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        char piece[512];
        va_list args;
        va_start(args, format);
        std::vsnprintf(piece, sizeof piece, format, args);
        va_end(args);
        text += piece;
    }
    std::string text;
};

// Inline: label placement calls these millions of times for a large circuit.
inline point operator+(point a, point b) { return {a.x + b.x, a.y + b.y}; }
inline point operator-(point a, point b) { return {a.x - b.x, a.y - b.y}; }
inline point operator*(point a, double k) { return {a.x * k, a.y * k}; }
double length(point a);

// Grid points, terminal places, element conductors and symbols.
void geometry_create(layout_work& work, const drawing_options& options);

// Attributes, states, label texts, meshes and current arrows, as far as the
// stage reached allows.
void marks_create(layout_work& work, const drawing_options& options, run_stage reached);

// A new label with these lines and its anchor; returns its index.
int label_add(layout_work& work, std::vector<std::string> lines, const label_anchor& anchor);

// Places every label clear of the symbols, the dots and each other, then
// the legend above all, and sets the extent.
void labels_place(layout_work& work);

// Table text as valid UTF-8 for the picture, read as every output of the
// tool reads it (box_text_for_display: UTF-8 when it is, else each byte
// from 0x80 on as Windows-1253, the description's own platform), control
// bytes as their pictures (U+2400 on).
std::string table_text(const char* text);

}  // namespace zolmet

#endif
