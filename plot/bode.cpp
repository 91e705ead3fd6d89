// The Bode plot layout: axis ranges and ticks from the data, then the grid,
// labels, curves and legend placed in picture coordinates.
#include "plot/bode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zolmet {

namespace {

// The picture: two panels above each other, the legend to their right.
constexpr double panel_left = 78;
constexpr double panel_right = 650;
constexpr double magnitude_top = 48;
constexpr double magnitude_bottom = 298;
constexpr double phase_top = 338;
constexpr double phase_bottom = 568;
constexpr double legend_left = 672;
constexpr double picture_width = 860;
constexpr double picture_height = 630;
constexpr double tick_length = 5;
constexpr int value_ticks_max = 8;            // intervals on a value axis at most
constexpr std::size_t linear_labels_max = 8;  // labels on a linear frequency axis at most

const char* const colours[] = {"#0072b2", "#d55e00", "#009e73", "#cc79a7", "#e69f00", "#56b4e9", "#000000"};
constexpr int colours_n = sizeof colours / sizeof colours[0];

// Maps values between lo and hi onto pixels between from and to.
struct axis {
    double lo, hi;
    bool log;
    double from, to;
    double at(double v) const {
        // Logarithms apart: hi / lo may overflow.
        double share =
            log ? (std::log10(v) - std::log10(lo)) / (std::log10(hi) - std::log10(lo)) : (v - lo) / (hi - lo);
        return from + (to - from) * share;
    }
};

struct value_range {
    double lo, hi, step;
};

// The steps a value axis may take: 1, 2 and 5 times the powers of ten, and
// for degrees the fractions and multiples of a right angle as well.
std::vector<double> steps_for(bool degrees) {
    std::vector<double> steps;
    for (int e = -6; e <= 9; e++)
        for (double m : {1.0, 2.0, 5.0}) steps.push_back(m * std::pow(10.0, e));
    if (degrees)
        for (double s : {15.0, 30.0, 45.0, 90.0, 180.0, 360.0, 720.0}) steps.push_back(s);
    std::sort(steps.begin(), steps.end());
    return steps;
}

// The range of the finite values of every series, widened to whole steps
// (the smallest step that needs no more than value_ticks_max intervals).
value_range range_of(const std::vector<const std::vector<double>*>& data, bool degrees, double flat_margin,
                     value_range none) {
    double lo = INFINITY, hi = -INFINITY;
    for (const std::vector<double>* values : data)
        for (double v : *values)
            if (std::isfinite(v)) {
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
    if (!(lo <= hi)) return none;
    if (hi - lo < 1e-9 * std::max(1.0, std::fabs(hi))) {
        lo -= flat_margin;
        hi += flat_margin;
    }
    for (double step : steps_for(degrees)) {
        double first = std::floor(lo / step), last = std::ceil(hi / step);
        if (last - first <= value_ticks_max) return {first * step, last * step, step};
    }
    return {lo, hi, hi - lo};
}

void line_add(bode_layout& p, double x0, double y0, double x1, double y1, line_style style) {
    p.lines.push_back({{x0, y0}, {x1, y1}, style});
}

void text_add(bode_layout& p, const std::string& text, double x, double y, text_style style,
              text_anchor anchor, bool vertical = false) {
    p.texts.push_back({text, {x, y}, style, anchor, vertical});
}

void frame_add(bode_layout& p, const plot_box& b) {
    line_add(p, b.left, b.top, b.right, b.top, LINE_FRAME);
    line_add(p, b.right, b.top, b.right, b.bottom, LINE_FRAME);
    line_add(p, b.right, b.bottom, b.left, b.bottom, LINE_FRAME);
    line_add(p, b.left, b.bottom, b.left, b.top, LINE_FRAME);
}

// Grid lines, ticks and labels of a value axis along the left of panel b.
void value_axis_add(bode_layout& p, const plot_box& b, const value_range& r, const axis& y) {
    for (double k = std::round(r.lo / r.step); k * r.step <= r.hi + r.step * 1e-9; k++) {
        double v = k * r.step, at = y.at(v);
        if (v > r.lo && v < r.hi) line_add(p, b.left, at, b.right, at, LINE_GRID);
        line_add(p, b.left - tick_length, at, b.left, at, LINE_TICK);
        text_add(p, tick_text(v, r.step), b.left - tick_length - 3, at + 4, TEXT_TICK, ANCHOR_END);
    }
}

bool overlapping(const plot_box& a, const plot_box& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The frequency labels below the phase panel at the values in `at`, if no
// two of them overlap (a gap of a few pixels kept between them).
bool labels_fit(const std::vector<double>& at, const axis& x, std::vector<plot_text>* labels) {
    labels->clear();
    for (double v : at) {
        plot_text t{
            frequency_text(v), {x.at(v), phase_bottom + tick_length + 14}, TEXT_TICK, ANCHOR_MIDDLE, false};
        plot_box box = text_box(t);
        box.right += 6;
        if (!labels->empty() && overlapping(text_box(labels->back()), box)) return false;
        labels->push_back(t);
    }
    return true;
}

// Values m * step from lo to hi.
std::vector<double> multiples(double lo, double hi, double step) {
    std::vector<double> at;
    for (double k = std::ceil(lo / step - 1e-9); k * step <= hi * (1 + 1e-12); k++) at.push_back(k * step);
    return at;
}

// Evenly spaced values for a linear axis (or a log axis narrower than its
// leading digit): the most that still leave room between their labels, or
// else the two ends.
std::vector<double> linear_ticks(const axis& x, std::vector<plot_text>* labels) {
    for (double step : steps_for(false)) {
        if ((x.hi - x.lo) / step > linear_labels_max) continue;
        std::vector<double> at = multiples(x.lo, x.hi, step);
        if (at.size() >= 2 && at.size() <= linear_labels_max && labels_fit(at, x, labels)) return at;
    }
    std::vector<double> ends = {x.lo, x.hi};
    labels_fit(ends, x, labels);
    return ends;
}

// The frequency axis of both panels. Grid lines at every decade and its 2
// to 9 multiples (at the labelled decades only when there are many);
// labels at the decades, every second, fifth, tenth... decade when they
// would crowd, or at the 2 and 5 multiples, or at evenly spaced values,
// when too few decades lie in the range.
void frequency_axis_add(bode_layout& p, const axis& x) {
    std::vector<double> grid, minor, labelled;
    std::vector<plot_text> labels;
    if (x.log) {
        int d0 = int(std::floor(std::log10(x.lo))), d1 = int(std::ceil(std::log10(x.hi)));
        bool minors = d1 - d0 <= 12;
        std::vector<double> decades, one_two_five;
        for (int d = d0; d <= d1; d++)
            for (int m = 1; m <= 9; m++) {
                double v = m * std::pow(10.0, d);
                if (v < x.lo * (1 - 1e-12) || v > x.hi * (1 + 1e-12)) continue;
                if (m == 1)
                    decades.push_back(v);
                else if (minors)
                    minor.push_back(v);
                if (m == 1 || m == 2 || m == 5) one_two_five.push_back(v);
            }
        grid = decades;
        if (decades.size() >= 2) {
            for (std::size_t stride : {1, 2, 5, 10, 20, 50, 100, 200}) {
                labelled.clear();
                for (std::size_t i = 0; i < decades.size(); i += stride) labelled.push_back(decades[i]);
                if (labels_fit(labelled, x, &labels)) break;
            }
            if (!minors) grid = labelled;  // hundreds of lines would grey the panels
        } else if (one_two_five.size() >= 2 && labels_fit(one_two_five, x, &labels)) {
            labelled = one_two_five;
        } else {
            labelled = linear_ticks(x, &labels);
            grid.insert(grid.end(), labelled.begin(), labelled.end());
        }
    } else {
        labelled = linear_ticks(x, &labels);
        grid = labelled;
    }
    for (const plot_box& b : {p.magnitude_panel, p.phase_panel}) {
        for (double v : minor) line_add(p, x.at(v), b.top, x.at(v), b.bottom, LINE_GRID_MINOR);
        for (double v : grid)
            if (x.at(v) > b.left + 0.5 && x.at(v) < b.right - 0.5)
                line_add(p, x.at(v), b.top, x.at(v), b.bottom, LINE_GRID);
    }
    for (double v : labelled)
        line_add(p, x.at(v), phase_bottom, x.at(v), phase_bottom + tick_length, LINE_TICK);
    p.texts.insert(p.texts.end(), labels.begin(), labels.end());
}

// The runs of consecutive finite values of one series in one panel.
void curves_add(bode_layout& p, int s, const std::vector<double>& freq, const std::vector<double>& values,
                const axis& x, const axis& y) {
    plot_curve run{{}, s};
    for (std::size_t k = 0; k <= values.size(); k++) {
        if (k < values.size() && std::isfinite(values[k])) {
            run.points.push_back({x.at(freq[k]), y.at(values[k])});
            continue;
        }
        if (!run.points.empty()) p.curves.push_back(run);
        run.points.clear();
    }
}

std::size_t code_points(const std::string& text) {
    std::size_t n = 0;
    for (unsigned char c : text) n += (c & 0xc0) != 0x80;
    return n;
}

}  // namespace

const char* series_colour(int s) { return colours[s % colours_n]; }
bool series_dashed(int s) { return s >= colours_n; }

double text_size(text_style style) {
    switch (style) {
    case TEXT_TITLE: return 15;
    case TEXT_AXIS_TITLE: return 13;
    case TEXT_TICK: return 11;
    case TEXT_LEGEND: return 12;
    }
    return 12;
}

plot_box text_box(const plot_text& t) {
    double size = text_size(t.style);
    double length = 0.6 * size * code_points(t.text);
    double start = t.anchor == ANCHOR_START ? 0 : t.anchor == ANCHOR_MIDDLE ? -length / 2 : -length;
    double ascent = 0.8 * size, descent = 0.25 * size;
    if (t.vertical) return {t.at.x - ascent, t.at.y - start - length, t.at.x + descent, t.at.y - start};
    return {t.at.x + start, t.at.y - ascent, t.at.x + start + length, t.at.y + descent};
}

std::vector<double> phase_unwrapped(const std::vector<double>& phase) {
    std::vector<double> out(phase);
    double last = NAN;
    for (double& v : out) {
        if (!std::isfinite(v)) continue;
        // A jump of exactly half a turn keeps its principal value.
        if (std::isfinite(last) && std::fabs(v - last) > 180) v -= 360 * std::round((v - last) / 360);
        last = v;
    }
    return out;
}

std::string frequency_text(double hertz, const char* unit) {
    if (hertz == 0) return *unit != '\0' ? std::string("0 ") + unit : "0";
    static const char* const prefixes[] = {"p", "n", "\xc2\xb5", "m", "", "k", "M", "G", "T"};
    char text[32];
    std::snprintf(text, sizeof text, "%.3e", hertz);
    int exponent = std::atoi(std::strchr(text, 'e') + 1);
    int group = int(std::floor(exponent / 3.0));
    const char* space = *unit != '\0' ? " " : "";
    if (group < -4 || group > 4)
        std::snprintf(text, sizeof text, "%.4g%s%s", hertz, space, unit);
    else
        std::snprintf(text, sizeof text, "%.4g%s%s%s", hertz / std::pow(10.0, 3 * group), space,
                      prefixes[group + 4], unit);
    return text;
}

std::string tick_text(double value, double step) {
    int decimals = step >= 1 ? 0 : int(std::ceil(-std::log10(step) - 1e-9));
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string s = text;
    if (s.find_first_not_of("-0.") == std::string::npos) return decimals ? s.substr(s[0] == '-') : "0";
    return s;
}

bode_layout bode_plot(const bode_input& in) {
    bode_layout p;
    p.magnitude_panel = {panel_left, magnitude_top, panel_right, magnitude_bottom};
    p.phase_panel = {panel_left, phase_top, panel_right, phase_bottom};
    p.height = picture_height;
    p.width = picture_width;

    std::vector<std::vector<double>> phases;
    std::vector<const std::vector<double>*> db_data, phase_data;
    for (const bode_series& s : in.series) phases.push_back(phase_unwrapped(s.phase));
    for (std::size_t s = 0; s < in.series.size(); s++) {
        db_data.push_back(&in.series[s].db);
        phase_data.push_back(&phases[s]);
    }
    value_range db = range_of(db_data, false, 5, {-20, 0, 5});
    value_range phase = range_of(phase_data, true, 45, {-90, 90, 45});

    axis x{in.freq.front(), in.freq.back(), in.log_axis, panel_left, panel_right};
    axis y_db{db.lo, db.hi, false, magnitude_bottom, magnitude_top};
    axis y_phase{phase.lo, phase.hi, false, phase_bottom, phase_top};

    frequency_axis_add(p, x);
    value_axis_add(p, p.magnitude_panel, db, y_db);
    value_axis_add(p, p.phase_panel, phase, y_phase);
    frame_add(p, p.magnitude_panel);
    frame_add(p, p.phase_panel);

    double middle = (panel_left + panel_right) / 2;
    text_add(p, in.title, middle, 28, TEXT_TITLE, ANCHOR_MIDDLE);
    text_add(p, "Frequency (Hz)", middle, phase_bottom + 46, TEXT_AXIS_TITLE, ANCHOR_MIDDLE);
    text_add(p, in.db_title, 22, (magnitude_top + magnitude_bottom) / 2, TEXT_AXIS_TITLE, ANCHOR_MIDDLE,
             true);
    text_add(p, "Phase (\xc2\xb0)", 22, (phase_top + phase_bottom) / 2, TEXT_AXIS_TITLE, ANCHOR_MIDDLE, true);

    for (std::size_t s = 0; s < in.series.size(); s++) {
        int si = int(s);
        curves_add(p, si, in.freq, in.series[s].db, x, y_db);
        curves_add(p, si, in.freq, phases[s], x, y_phase);
        double y = magnitude_top + 12 + 22 * si;
        p.swatches.push_back({{{legend_left, y - 4}, {legend_left + 24, y - 4}}, si});
        text_add(p, in.series[s].label, legend_left + 30, y, TEXT_LEGEND, ANCHOR_START);
        p.width = std::max(p.width, text_box(p.texts.back()).right + 12);
        p.height = std::max(p.height, y + 12);
    }
    return p;
}

}  // namespace zolmet
