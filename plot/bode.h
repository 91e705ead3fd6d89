// The Bode plot of a frequency sweep, worked out as plain shapes: the two
// panels (magnitude in dB above, phase in degrees below) with their grid,
// ticks, labels, curves and legend. plot/svg.h turns it into SVG.
#ifndef ZOLMET_PLOT_BODE_H
#define ZOLMET_PLOT_BODE_H

#include <string>
#include <vector>

namespace zolmet {

// One followed value of the sweep: its magnitude in dB and its phase in
// degrees at each frequency, NaN where the sweep has no value (a gap).
struct bode_series {
    std::string label;  // as the legend shows it: "v(3,2)"
    std::vector<double> db;
    std::vector<double> phase;
};

struct bode_input {
    std::string title;         // the line above the plot
    std::string db_title;      // the magnitude axis title: "Magnitude (dB re 1 V)"
    std::vector<double> freq;  // ascending, from the first to the last point
    bool log_axis;             // a logarithmic frequency axis
    std::vector<bode_series> series;
};

// Picture coordinates: x to the right, y downwards, in pixels.
struct plot_point {
    double x, y;
};

struct plot_box {
    double left, top, right, bottom;
};

enum line_style { LINE_FRAME, LINE_GRID, LINE_GRID_MINOR, LINE_TICK };

struct plot_line {
    plot_point from, to;
    line_style style;
};

enum text_style { TEXT_TITLE, TEXT_AXIS_TITLE, TEXT_TICK, TEXT_LEGEND };
enum text_anchor { ANCHOR_START, ANCHOR_MIDDLE, ANCHOR_END };

// A line of text; `at` is its base line's anchor point. A vertical text
// reads upwards, turned about `at`.
struct plot_text {
    std::string text;
    plot_point at;
    text_style style;
    text_anchor anchor;
    bool vertical;
};

// A run of consecutive values of one series (a point alone is drawn as a
// dot), or the swatch of its legend entry.
struct plot_curve {
    std::vector<plot_point> points;
    int series;
};

struct bode_layout {
    double width, height;
    plot_box magnitude_panel, phase_panel;
    std::vector<plot_line> lines;
    std::vector<plot_text> texts;
    std::vector<plot_curve> curves;
    std::vector<plot_curve> swatches;  // one per series, beside its legend text
};

bode_layout bode_plot(const bode_input& input);

// The colour of series s (#rrggbb), and whether it is drawn dashed (once the
// colours are used up they come round again, dashed).
const char* series_colour(int s);
bool series_dashed(int s);

// Font size of a style in pixels, and the box a text takes (its width
// estimated from an average character width).
double text_size(text_style style);
plot_box text_box(const plot_text& text);

// The phases with whole turns added so that neighbouring values differ by
// at most 180 degrees (gaps kept as NaN).
std::vector<double> phase_unwrapped(const std::vector<double>& phase);

// A tick value as the axes write it: the hertz of the frequency axis with
// an SI prefix ("1k", "200m"; with a unit "1 kHz"; beyond p and T without
// one, "1e+20"), dB and degrees with as many decimals as the tick step needs.
std::string frequency_text(double hertz, const char* unit = "");
std::string tick_text(double value, double step);

}  // namespace zolmet

#endif
