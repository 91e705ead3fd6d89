// The drawing's geometry: grid points and terminal places from the terminal
// names, every element's conductor and symbol between its two terminals
// (parallel elements side by side, ground connections as a ground symbol).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>

#include "analysis/model/tables.h"
#include "drawing/parts.h"

namespace zolmet {

namespace {

constexpr double PARALLEL_STEP = 0.4 * GRID_STEP;   // between elements side by side
constexpr double BEND = 0.15 * GRID_STEP;           // a side-by-side conductor's bend
constexpr double LOOP_HEIGHT = 0.4 * GRID_STEP;     // an element on one terminal
constexpr double LOOP_STEP = 0.22 * GRID_STEP;
constexpr double GROUND_STUB = 18;            // terminal to the ground bars
constexpr double GROUNDED_STUB = 0.7 * GRID_STEP;  // other elements to the ground terminal

bool is_ground(int t) { return std::strcmp(term_xy[t], "_,_") == 0; }

bool printable(char c) { return c > ' ' && c < 127; }

// A grid point name: x and y one printable character each, a comma between.
bool on_grid(int t) {
    const char* name = term_xy[t];
    return !is_ground(t) && printable(name[0]) && name[1] == ',' && printable(name[2]) && name[3] == '\0';
}

int column(int t) { return term_xy[t][0] - '0'; }
int row(int t) { return term_xy[t][2] - '0'; }

// The symbol's half extent along and across its axis, for its box, and the
// half gap it leaves in the conductor.
struct symbol_size {
    double along;
    double across;
    double gap;
};

symbol_size size_of(symbol_kind s) {
    switch (s) {
    case symbol_kind::resistor: return {20, 7, 20};
    case symbol_kind::capacitor: return {5, 13, 4};
    case symbol_kind::inductor: return {20, 7, 20};
    case symbol_kind::source: return {25, 13, 13};
    case symbol_kind::voltmeter:
    case symbol_kind::ammeter: return {13, 13, 12};
    case symbol_kind::wire:
    case symbol_kind::ground: break;
    }
    return {0, 0, 0};
}

// A meter by the reader's mark, whatever its stored kind and name.
symbol_kind symbol_of(int e) {
    if (elem_meter[e] == 'V') return symbol_kind::voltmeter;
    if (elem_meter[e] == 'A') return symbol_kind::ammeter;
    switch (elem_kind(e)) {
    case 'R': return symbol_kind::resistor;
    case 'W': return symbol_kind::wire;
    case 'C': return symbol_kind::capacitor;
    case 'L': return symbol_kind::inductor;
    case 'E': return symbol_kind::source;
    default: return symbol_kind::ground;
    }
}

// The box of a symbol of half extents (along, across) about centre c.
box turned_box(point c, point axis, double along, double across) {
    double ex = std::fabs(axis.x) * along + std::fabs(axis.y) * across;
    double ey = std::fabs(axis.y) * along + std::fabs(axis.x) * across;
    return {c.x - ex, c.y - ey, c.x + ex, c.y + ey};
}

// The three bars of a ground symbol at p, facing d: their box.
box ground_bars_box(point p, point d) { return turned_box(p + d * 5, d, 5.5, 11.5); }

// Splits the conductor where the symbol sits: the straight piece from a to
// b carries the symbol in its middle.
void leads_set(element_mark& m, const polyline& before, point a, point b, const polyline& after) {
    double gap = size_of(m.symbol).gap;
    polyline first = before, second;
    first.push_back(a);
    if (gap > 0) {
        first.push_back(m.center - m.axis * gap);
        second.push_back(m.center + m.axis * gap);
    }
    second.push_back(b);
    second.insert(second.end(), after.begin(), after.end());
    if (gap > 0) {
        m.leads = {first, second};
    } else {
        first.insert(first.end(), second.begin(), second.end());
        m.leads = {first};
    }
}

void symbol_place(element_mark& m, point a, point b) {
    m.center = (a + b) * 0.5;
    m.straight_half = length(b - a) / 2;
    symbol_size s = size_of(m.symbol);
    m.half_length = s.along;
    m.half_width = s.across;
    if (s.along > 0) m.symbol_box = turned_box(m.center, m.axis, s.along, s.across);
}

// Element between two different places p and q, offset sideways (to the
// right of p towards q) by offset.
void between_place(element_mark& m, point p, point q, double offset) {
    point d = q - p;
    m.axis = d * (1 / length(d));
    point normal{-m.axis.y, m.axis.x};
    if (offset == 0) {
        symbol_place(m, p, q);
        leads_set(m, {}, p, q, {});
        return;
    }
    double bend = std::min(BEND, length(d) / 4);
    point a = p + m.axis * bend + normal * offset;
    point b = q - m.axis * bend + normal * offset;
    symbol_place(m, a, b);
    leads_set(m, {p}, a, b, {q});
}

// The same conductor run from its other end.
void ends_swap(element_mark& m) {
    m.axis = m.axis * -1;
    for (polyline& lead : m.leads) std::reverse(lead.begin(), lead.end());
    std::reverse(m.leads.begin(), m.leads.end());
}

// Whether the straight line from p to q runs through a terminal other than
// its ends: an element drawn there would seem joined to it, or lie on top
// of the elements of a shorter step along the same line.
bool line_blocked(const drawing_layout& out, point p, point q) {
    point d = q - p;
    double l = length(d);
    for (const terminal_mark& t : out.terminals) {
        if (!t.shown) continue;
        point v = t.at - p;
        double along = (v.x * d.x + v.y * d.y) / l;
        double across = std::fabs(v.x * d.y - v.y * d.x) / l;
        if (along > 1 && along < l - 1 && across < TERMINAL_RADIUS + 1) return true;
    }
    return false;
}

// Element whose two terminals are the same place p: a loop above it.
void loop_place(element_mark& m, point p, int k) {
    double h = LOOP_HEIGHT + k * LOOP_STEP, w = 0.25 * GRID_STEP;
    point a{p.x - w, p.y - h}, b{p.x + w, p.y - h};
    m.axis = {1, 0};
    symbol_place(m, a, b);
    leads_set(m, {p}, a, b, {p});
}

// The direction most clear of the conductors that leave it; downward
// when that is clear enough.
point ground_direction(const std::vector<point>& taken) {
    static const point choices[] = {{0, 1}, {1, 1}, {-1, 1}, {1, 0}, {-1, 0}, {1, -1}, {-1, -1}, {0, -1}};
    point best = choices[0];
    double best_clear = -1;
    for (point c : choices) {
        point u = c * (1 / length(c));
        double clear = 4;  // smallest angle to a taken direction, in radians
        for (point t : taken) clear = std::min(clear, std::acos(std::max(-1.0, std::min(1.0, u.x * t.x + u.y * t.y))));
        if (clear >= 0.7) return u;
        if (clear > best_clear) {
            best_clear = clear;
            best = u;
        }
    }
    return best;
}

// Element with one terminal at ground: a stub from its other terminal to a
// ground symbol, the element's own symbol on the stub (none for G).
void grounded_place(element_mark& m, point p, point d) {
    double stub = m.symbol == symbol_kind::ground ? GROUND_STUB : GROUNDED_STUB;
    point end = p + d * stub;
    m.axis = d;
    m.grounded = true;
    m.ground_at = end;
    m.ground_dir = d;
    m.ground_box = ground_bars_box(end, d);
    if (m.symbol == symbol_kind::ground) {
        m.center = (p + end) * 0.5;
        m.straight_half = stub / 2;
        m.leads = {{p, end}};
        return;
    }
    symbol_place(m, p, end);
    leads_set(m, {}, p, end, {});
}

}  // namespace

double length(point a) { return std::hypot(a.x, a.y); }

bool boxes_overlap(const box& a, const box& b) {
    constexpr double touch = 0.01;
    if (a.right <= a.left || b.right <= b.left) return false;
    return a.left < b.right - touch && b.left < a.right - touch && a.top < b.bottom - touch &&
           b.top < a.bottom - touch;
}

bool segment_crosses(point a, point b, const box& r) {
    // Liang-Barsky clipping of the segment against the box.
    double t0 = 0, t1 = 1;
    double dx = b.x - a.x, dy = b.y - a.y;
    double p[4] = {-dx, dx, -dy, dy};
    double q[4] = {a.x - r.left, r.right - a.x, a.y - r.top, r.bottom - a.y};
    for (int i = 0; i < 4; i++) {
        if (p[i] == 0) {
            if (q[i] <= 0) return false;
            continue;
        }
        double t = q[i] / p[i];
        if (p[i] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 >= t1) return false;
    }
    return true;
}

void geometry_create(layout_work& work, const drawing_options& options) {
    drawing_layout& out = work.layout;
    int cmin = 1 << 20, cmax = -(1 << 20), rmin = 1 << 20, rmax = -(1 << 20);
    if (options.columns > 0 && options.rows > 0) {
        cmin = rmin = 1;
        cmax = options.columns;
        rmax = options.rows;
    }
    for (int t = 0; t < term_n; t++) {
        if (!on_grid(t)) continue;
        cmin = std::min(cmin, column(t));
        cmax = std::max(cmax, column(t));
        rmin = std::min(rmin, row(t));
        rmax = std::max(rmax, row(t));
    }
    if (cmin > cmax) cmin = cmax = rmin = rmax = 0;
    else
        for (int r = rmax; r >= rmin; r--)
            for (int c = cmin; c <= cmax; c++) {
                const char name[] = {static_cast<char>(c + '0'), ',', static_cast<char>(r + '0'), '\0'};
                out.grid.push_back({{(c - cmin) * GRID_STEP, (rmax - r) * GRID_STEP}, table_text(name)});
            }

    // Terminals that are no grid point wait in a row of their own below.
    work.terminal_of.assign(term_n, -1);
    int off_grid = 0;
    for (int o = 0; o < term_n; o++) {
        int t = term_order[o];
        terminal_mark m;
        m.term = t;
        if (on_grid(t)) m.at = {(column(t) - cmin) * GRID_STEP, (rmax - row(t)) * GRID_STEP};
        else m.at = {off_grid++ * GRID_STEP, (rmax - rmin + 1) * GRID_STEP};
        m.shown = !is_ground(t);
        work.terminal_of[t] = static_cast<int>(out.terminals.size());
        out.terminals.push_back(m);
    }
    auto place = [&](int t) { return out.terminals[work.terminal_of[t]].at; };

    // Side by side: elements between the same two terminals, in listing order.
    std::map<std::pair<int, int>, std::vector<int>> between;
    std::vector<int> grounded;
    work.element_of.assign(elem_n, -1);
    for (int o = 0; o < elem_n; o++) {
        int e = elem_order[o];
        element_mark m;
        m.elem = e;
        m.symbol = symbol_of(e);
        work.element_of[e] = static_cast<int>(out.elements.size());
        out.elements.push_back(m);
        int t0 = elem_terms[0][e], t1 = elem_terms[1][e];
        if (is_ground(t0) != is_ground(t1)) grounded.push_back(e);
        else between[{std::min(t0, t1), std::max(t0, t1)}].push_back(e);
    }
    std::map<int, std::vector<point>> taken;  // directions of the conductors leaving a terminal
    for (const auto& [ends, group] : between) {
        for (int k = 0; k < static_cast<int>(group.size()); k++) {
            element_mark& m = out.elements[work.element_of[group[k]]];
            if (ends.first == ends.second) {
                loop_place(m, place(ends.first), k);
                if (is_ground(ends.first)) {  // a loop at the ground terminal shows it
                    out.terminals[work.terminal_of[ends.first]].shown = true;
                    m.grounded = true;
                    m.ground_at = place(ends.first);
                    m.ground_dir = {0, 1};
                    m.ground_box = ground_bars_box(m.ground_at, {0, 1});
                }
                continue;
            }
            // Side by side about the line between the two terminals, or
            // all to one side of it when it runs through another terminal.
            point p = place(ends.first), q = place(ends.second);
            double slot = line_blocked(out, p, q) ? k + 1 : k - (group.size() - 1) / 2.0;
            between_place(m, p, q, slot * PARALLEL_STEP);
            if (elem_terms[0][group[k]] != ends.first) ends_swap(m);
            point first_step = m.leads.front()[1] - m.leads.front()[0];
            point last_step = m.leads.back()[m.leads.back().size() - 2] - m.leads.back().back();
            taken[elem_terms[0][group[k]]].push_back(first_step * (1 / length(first_step)));
            taken[elem_terms[1][group[k]]].push_back(last_step * (1 / length(last_step)));
        }
    }
    for (int e : grounded) {
        int t = is_ground(elem_terms[0][e]) ? elem_terms[1][e] : elem_terms[0][e];
        point d = ground_direction(taken[t]);
        taken[t].push_back(d);
        grounded_place(out.elements[work.element_of[e]], place(t), d);
        // Along the element means from its first terminal to its second.
        if (t != elem_terms[0][e]) out.elements[work.element_of[e]].axis = d * -1;
    }
}

}  // namespace zolmet
