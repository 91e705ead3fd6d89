// The layout of a drawing: every mark's place, worked out from the tables as
// plain data (points, polylines, symbol boxes, label boxes) before any SVG
// is written. Coordinates are SVG user units, x to the right, y downward.
#ifndef ZOLMET_DRAWING_LAYOUT_H
#define ZOLMET_DRAWING_LAYOUT_H

#include <string>
#include <vector>

#include "drawing/drawing.h"

namespace zolmet {

struct point {
    double x = 0;
    double y = 0;
};

struct box {  // axis-parallel; empty when right <= left
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

// Boxes that share more than an edge.
bool boxes_overlap(const box& a, const box& b);
// Whether segment a-b passes through the inside of the box.
bool segment_crosses(point a, point b, const box& r);

using polyline = std::vector<point>;

enum class symbol_kind { wire, resistor, capacitor, inductor, source, voltmeter, ammeter, ground };
enum class mark_state { normal, floating, shorted };  // drawn black, grey, red

struct attribute {
    std::string name;  // "data-node"
    std::string value;
};

struct label {
    std::vector<std::string> lines;  // UTF-8, one text line each
    box where;
};

// Grid measures.
constexpr double GRID_STEP = 150;      // between neighbouring grid points
constexpr double FONT_SIZE = 11;       // DejaVu Sans Mono (or another monospace face)
constexpr double TEXT_ADVANCE = 6.65;    // its advance, 0.602 em, rounded up
constexpr double LINE_HEIGHT = 13;
constexpr double TERMINAL_RADIUS = 3;  // the filled dot

struct element_mark {
    int elem = -1;  // table index
    symbol_kind symbol = symbol_kind::wire;
    mark_state state = mark_state::normal;
    std::vector<polyline> leads;  // the conductor, with a gap where the symbol sits
    point center;                 // the symbol's middle
    point axis;                   // unit vector along the symbol, first terminal to second
    double half_length = 0;       // the symbol's extent along axis and across it
    double half_width = 0;
    double straight_half = 0;     // half the straight conductor the symbol sits on
    box symbol_box;  // what the symbol covers (empty for a wire)
    bool grounded = false;  // one terminal is the ground terminal: ground bars
    point ground_at;        // where the bars start
    point ground_dir;       // unit vector from the conductor's end through the bars
    box ground_box;
    int name_label = -1;
    bool arrow = false;  // the branch current's arrow
    point arrow_tip;
    point arrow_dir;  // unit vector in the direction of the current
    box arrow_box;
    int current_label = -1;
    std::string title;  // the element listing's line
    std::vector<attribute> attributes;
};

struct terminal_mark {
    int term = -1;  // table index
    bool shown = true;  // false for the ground terminal "_,_", which has no place
    point at;
    mark_state state = mark_state::normal;
    int voltage_label = -1;
    std::vector<attribute> attributes;
};

struct window_mark {
    int mesh = -1;
    int label = -1;
    std::vector<attribute> attributes;
};

struct grid_point {
    point at;
    std::string name;  // "x,y"
};

struct drawing_layout {
    box extent;  // the whole picture, legend included
    bool ansi = false;
    std::vector<grid_point> grid;
    std::vector<terminal_mark> terminals;  // in the terminal listing's order
    std::vector<element_mark> elements;    // in the element listing's order
    std::vector<window_mark> meshes;
    std::vector<label> labels;
    int legend = -1;  // label index
};

// Lays out the drawing of the tables as the last run left them.
drawing_layout layout_create(const drawing_options& options);

// The SVG document of a layout.
std::string svg_write(const drawing_layout& layout);

// The circuitikz picture of a layout (a whole document when standalone).
std::string tikz_write(const drawing_layout& layout, bool standalone);

// UTF-8 text as TeX input in ASCII alone: TeX's special characters and
// the drawing's signs (Ω, µ, °, ∠) and the Latin-1 letters as commands,
// any other character as its code.
std::string tex_escaped(const std::string& utf8);

// Width and height of a label's text lines (monospace advance).
double text_width(const std::string& utf8);
box label_box(const std::vector<std::string>& lines, point center);

}  // namespace zolmet

#endif
