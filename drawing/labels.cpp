// The placing of labels: each label takes, of its candidate places, the
// one nearest its anchor that covers no symbol, dot or placed label, a
// conductor through it counting as some distance more.
#include <algorithm>
#include <cmath>
#include <map>

#include "drawing/parts.h"

namespace zolmet {

namespace {

constexpr double PAD = 1.5;         // around a label's text
constexpr double WIRE_COST = 60;  // a conductor through a label, as distance

// What labels keep clear of: solid boxes (symbols, arrows, dots, placed
// labels) and conductor segments, kept in square buckets so that a query
// looks only at what lies near it.
class field {
public:
    void solid_add(const box& b) {
        if (b.right <= b.left) return;
        solids.push_back(b);
        cells_visit(b, [&](std::vector<int>& cell) { cell.push_back(static_cast<int>(solids.size()) - 1); }, solid_cells);
    }
    void solid_remove_last() {
        cells_visit(solids.back(), [&](std::vector<int>& cell) { cell.pop_back(); }, solid_cells);
        solids.pop_back();
    }
    void wire_add(point a, point b) {
        wires.push_back({a, b});
        box around{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 0.01, std::max(a.y, b.y) + 0.01};
        cells_visit(around, [&](std::vector<int>& cell) { cell.push_back(static_cast<int>(wires.size()) - 1); }, wire_cells);
    }
    bool covers(const box& b) const {
        bool hit = false;
        cells_find(b, solid_cells, [&](int k) { hit = hit || boxes_overlap(b, solids[k]); });
        return hit;
    }
    int crossings(const box& b) const {
        std::vector<int> seen;
        cells_find(b, wire_cells, [&](int k) {
            if (std::find(seen.begin(), seen.end(), k) == seen.end() &&
                segment_crosses(wires[k].first, wires[k].second, b))
                seen.push_back(k);
        });
        return static_cast<int>(seen.size());
    }

private:
    static constexpr double CELL = 40;
    using cells = std::map<std::pair<long, long>, std::vector<int>>;
    static long cell_of(double v) { return static_cast<long>(std::floor(v / CELL)); }
    template <typename Visit>
    static void cells_visit(const box& b, Visit visit, cells& all) {
        for (long x = cell_of(b.left); x <= cell_of(b.right); x++)
            for (long y = cell_of(b.top); y <= cell_of(b.bottom); y++) visit(all[{x, y}]);
    }
    template <typename Visit>
    static void cells_find(const box& b, const cells& all, Visit visit) {
        for (long x = cell_of(b.left); x <= cell_of(b.right); x++)
            for (long y = cell_of(b.top); y <= cell_of(b.bottom); y++) {
                auto found = all.find({x, y});
                if (found != all.end())
                    for (int k : found->second) visit(k);
            }
    }
    std::vector<box> solids;
    std::vector<std::pair<point, point>> wires;
    cells solid_cells, wire_cells;
};

void field_fill(field& f, const drawing_layout& out) {
    for (const element_mark& m : out.elements) {
        f.solid_add(m.symbol_box);
        f.solid_add(m.ground_box);
        for (const polyline& lead : m.leads)
            for (std::size_t k = 0; k + 1 < lead.size(); k++) f.wire_add(lead[k], lead[k + 1]);
    }
    for (const terminal_mark& m : out.terminals) {
        if (!m.shown) continue;
        double r = TERMINAL_RADIUS + 0.5;
        f.solid_add({m.at.x - r, m.at.y - r, m.at.x + r, m.at.y + r});
    }
    for (const grid_point& g : out.grid) f.solid_add({g.at.x - 2, g.at.y - 2, g.at.x + 2, g.at.y + 2});
}

// A candidate place for a label's centre, with how much less it is liked
// than the best place (about the distance in user units).
struct candidate {
    point centre;
    double score;
};

// Beside a straight piece: both sides, stepping away from it and along it;
// above (or right of) the piece first.
std::vector<candidate> along_candidates(const label_anchor& a, double w, double h) {
    point normal{-a.axis.y, a.axis.x};
    if (normal.y > 0 || (normal.y == 0 && normal.x < 0)) normal = normal * -1;
    double across_extent = std::fabs(normal.x) * w / 2 + std::fabs(normal.y) * h / 2;
    double along_extent = std::fabs(a.axis.x) * w / 2 + std::fabs(a.axis.y) * h / 2;
    double room = std::max(0.0, a.room - along_extent - 4);
    // Along the straight conductor, then a little past its ends.
    const double shifts[] = {0, 0.5 * room, -0.5 * room, room, -room, room + 10, -room - 10,
                             room + 20, -room - 20, room + 32, -room - 32};
    const double gaps[] = {2, 7, 13, 21, 31, 44};
    std::vector<candidate> all;
    for (double g : gaps)
        for (double s : shifts)
            for (int side = 0; side < 2; side++) {
                point n = side == 0 ? normal : normal * -1;
                point c = a.at + a.axis * s + n * (a.across + g + across_extent);
                all.push_back({c, g + std::fabs(s) * 0.5 + side * 3});
            }
    return all;
}

// Round a dot: the four corners first, then the four sides.
std::vector<candidate> around_candidates(const label_anchor& a, double w, double h) {
    const point directions[] = {{1, -1}, {-1, -1}, {1, 1}, {-1, 1}, {1, 0}, {-1, 0}, {0, -1}, {0, 1}};
    const double gaps[] = {3, 8, 15, 25, 38};
    std::vector<candidate> all;
    for (double g : gaps)
        for (int d = 0; d < 8; d++)
            all.push_back({a.at + point{directions[d].x * (g + w / 2), directions[d].y * (g + h / 2)}, g + d});
    return all;
}

bool inside(const polyline& window, point p) {
    bool in = false;
    for (std::size_t i = 0, j = window.size() - 1; i < window.size(); j = i++) {
        const point& u = window[i];
        const point& v = window[j];
        if ((u.y > p.y) != (v.y > p.y) && p.x < (v.x - u.x) * (p.y - u.y) / (v.y - u.y) + u.x) in = !in;
    }
    return in;
}

// The middle of a window: its centroid, or the mean of its corners when it
// encloses no area.
point window_centre(const polyline& window) {
    point mean, weighted;
    double area = 0;
    for (std::size_t i = 0, j = window.size() - 1; i < window.size(); j = i++) {
        double cross = window[j].x * window[i].y - window[i].x * window[j].y;
        area += cross;
        weighted = weighted + (window[j] + window[i]) * cross;
        mean = mean + window[i] * (1.0 / window.size());
    }
    return std::fabs(area) > 1 ? weighted * (1 / (3 * area)) : mean;
}

// Points on rings round the origin, every step units out to reach, nearest
// first, each with its distance.
std::vector<candidate> rings(double step, double reach) {
    std::vector<candidate> all;
    for (double r = 0; r <= reach; r += step) {
        int count = r == 0 ? 1 : static_cast<int>(2 * 3.14159265358979323846 * r / step);
        for (int k = 0; k < count; k++) {
            double angle = 2 * 3.14159265358979323846 * k / count;
            all.push_back({point{std::cos(angle), std::sin(angle)} * r, r});
        }
    }
    return all;
}

std::vector<candidate> rings_round(point centre, const std::vector<candidate>& offsets, double score) {
    std::vector<candidate> all = offsets;
    for (candidate& c : all) c = {centre + c.centre, score + c.score};
    return all;
}

// In a window: rings round its middle, places inside it liked better.
std::vector<candidate> inside_candidates(const label_anchor& a) {
    if (a.window.empty()) return {{a.at, 0}};
    static const std::vector<candidate> offsets = rings(8, 0.6 * GRID_STEP);
    std::vector<candidate> all = rings_round(window_centre(a.window), offsets, 0);
    for (candidate& c : all)
        if (!inside(a.window, c.centre)) c.score += 100;
    return all;
}

void extent_grow(box& e, const box& b) {
    if (b.right <= b.left) return;
    e.left = std::min(e.left, b.left);
    e.top = std::min(e.top, b.top);
    e.right = std::max(e.right, b.right);
    e.bottom = std::max(e.bottom, b.bottom);
}

void extent_grow(box& e, point p, double r) { extent_grow(e, {p.x - r, p.y - r, p.x + r, p.y + r}); }

box content_extent(const drawing_layout& out) {
    box e{1e300, 1e300, -1e300, -1e300};
    for (const grid_point& g : out.grid) extent_grow(e, g.at, 4);
    for (const terminal_mark& m : out.terminals)
        if (m.shown) extent_grow(e, m.at, 4);
    for (const element_mark& m : out.elements) {
        for (const polyline& lead : m.leads)
            for (point p : lead) extent_grow(e, p, 2);
        extent_grow(e, m.symbol_box);
        extent_grow(e, m.ground_box);
        if (m.arrow) extent_grow(e, m.arrow_box);
    }
    for (std::size_t k = 0; k < out.labels.size(); k++)
        if (static_cast<int>(k) != out.legend) extent_grow(e, out.labels[k].where);
    if (e.right < e.left) e = {0, 0, 0, 0};
    return e;
}

}  // namespace

double text_width(const std::string& utf8) {
    int chars = 0;
    for (unsigned char c : utf8) chars += (c & 0xC0) != 0x80;
    return chars * TEXT_ADVANCE;
}

box label_box(const std::vector<std::string>& lines, point center) {
    double w = 0;
    for (const std::string& line : lines) w = std::max(w, text_width(line));
    w += 2 * PAD;
    double h = lines.size() * LINE_HEIGHT + 2 * PAD;
    return {center.x - w / 2, center.y - h / 2, center.x + w / 2, center.y + h / 2};
}

int label_add(layout_work& work, std::vector<std::string> lines, const label_anchor& anchor) {
    work.layout.labels.push_back({std::move(lines), {}});
    work.anchors.push_back(anchor);
    return static_cast<int>(work.layout.labels.size()) - 1;
}

namespace {

box centred(point c, double w, double h) { return {c.x - w / 2, c.y - h / 2, c.x + w / 2, c.y + h / 2}; }

box arrow_box(const arrow_spot& spot) {
    double ex = std::fabs(spot.dir.x) * 5 + std::fabs(spot.dir.y) * 4.5;
    double ey = std::fabs(spot.dir.y) * 5 + std::fabs(spot.dir.x) * 4.5;
    return {spot.middle.x - ex, spot.middle.y - ey, spot.middle.x + ex, spot.middle.y + ey};
}

// The best place for a label of w x h at anchor a, with its score; the
// score is limit when nothing better than limit is free.
std::pair<box, double> place_find(const label_anchor& a, double w, double h, const field& f, double limit) {
    std::vector<candidate> near = a.how == label_anchor::along    ? along_candidates(a, w, h)
                                  : a.how == label_anchor::around ? around_candidates(a, w, h)
                                                                  : inside_candidates(a);
    std::stable_sort(near.begin(), near.end(), [](const candidate& x, const candidate& y) { return x.score < y.score; });
    // Further out when every place near the anchor is taken (never over
    // another mark); these come after the near places, nearest first.
    static const std::vector<candidate> far_offsets = rings(7, 3 * GRID_STEP);
    constexpr double FAR = 60;
    point far_centre = a.how == label_anchor::inside && !a.window.empty() ? window_centre(a.window) : a.at;
    // The best place covers nothing and crosses as few conductors as it
    // can; each crossing counts as some distance.
    std::pair<box, double> best = {centred(near[0].centre, w, h), limit};
    auto consider = [&](point centre, double score) {
        if (score >= best.second) return false;
        box b = centred(centre, w, h);
        if (f.covers(b)) return true;
        score += WIRE_COST * f.crossings(b);
        if (score < best.second) best = {b, score};
        return true;
    };
    for (const candidate& c : near)
        if (!consider(c.centre, c.score)) break;
    for (const candidate& c : far_offsets)
        if (!consider(far_centre + c.centre, FAR + c.score)) break;
    return best;
}

// A current label with its arrow: the arrow's place and the label's are
// chosen together, a less liked arrow place counting as some distance more.
box current_place(drawing_layout& out, int k, const label_anchor& a, double w, double h, field& f) {
    std::pair<box, double> best = {centred(a.arrows[0].middle, w, h), 1e300};
    std::size_t chosen = 0;
    // When no arrow place is free, the first is taken all the same.
    bool any_free = false;
    for (const arrow_spot& spot : a.arrows) any_free |= !f.covers(arrow_box(spot));
    for (std::size_t s = 0; s < a.arrows.size(); s++) {
        const arrow_spot& spot = a.arrows[s];
        if (any_free ? f.covers(arrow_box(spot)) : s > 0) continue;
        label_anchor at = a;
        at.at = spot.middle;
        at.axis = out.elements[spot.element].axis;
        at.across = 4.5;
        at.room = spot.room;
        f.solid_add(arrow_box(spot));  // the label keeps clear of its own arrow
        std::pair<box, double> found = place_find(at, w, h, f, best.second - spot.cost);
        f.solid_remove_last();
        if (found.second + spot.cost < best.second) {
            best = {found.first, found.second + spot.cost};
            chosen = s;
        }
    }
    const arrow_spot& spot = a.arrows[chosen];
    element_mark& m = out.elements[spot.element];
    m.arrow = true;
    m.arrow_dir = spot.dir;
    m.arrow_tip = spot.middle + spot.dir * 4.5;
    m.arrow_box = arrow_box(spot);
    m.current_label = k;
    f.solid_add(m.arrow_box);
    return best.first;
}

}  // namespace

void labels_place(layout_work& work) {
    drawing_layout& out = work.layout;
    field f;
    field_fill(f, out);
    // In the order the labels were made (names first).
    for (std::size_t k = 0; k < out.labels.size(); k++) {
        if (static_cast<int>(k) == out.legend) continue;
        label& l = out.labels[k];
        const label_anchor& a = work.anchors[k];
        box size = label_box(l.lines, {0, 0});
        double w = size.right - size.left, h = size.bottom - size.top;
        if (a.how == label_anchor::inside) w = h = std::max(w, h) + 4;  // a ring round the number
        if (!a.arrows.empty()) l.where = current_place(out, static_cast<int>(k), a, w, h, f);
        else l.where = place_find(a, w, h, f, 1e300).first;
        f.solid_add(l.where);
    }

    box content = content_extent(out);
    label& legend = out.labels[out.legend];
    box size = label_box(legend.lines, {0, 0});
    double h = size.bottom - size.top;
    legend.where = {content.left, content.top - 12 - h, content.left + (size.right - size.left), content.top - 12};
    extent_grow(content, legend.where);
    out.extent = {content.left - 10, content.top - 10, content.right + 10, content.bottom + 10};
}

}  // namespace zolmet
