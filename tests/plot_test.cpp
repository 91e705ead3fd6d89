// The Bode plot layout: labelled decades, ticks that do not crowd, gaps,
// curves inside their panels, the legend, phase unwrapping, tick texts.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "plot/bode.h"
#include "plot/svg.h"

namespace {

using namespace zolmet;

// A series over freq whose dB and phase fall steadily, with NaN at the
// points given.
bode_series falling(const std::string& label, const std::vector<double>& freq,
                    std::set<std::size_t> gaps = {}) {
    bode_series s{label, {}, {}};
    for (std::size_t k = 0; k < freq.size(); k++) {
        bool gap = gaps.count(k) > 0;
        s.db.push_back(gap ? NAN : -20.0 * k / freq.size());
        s.phase.push_back(gap ? NAN : -90.0 * k / freq.size());
    }
    return s;
}

std::vector<double> log_points(double from, double to, int n) {
    std::vector<double> f;
    double first = std::log10(from), span = std::log10(to) - first;
    for (int k = 0; k < n; k++) f.push_back(std::pow(10.0, first + span * k / (n - 1)));
    return f;
}

bode_input input_of(std::vector<double> freq, bool log, int series = 2) {
    bode_input in{"circuit.cir: AC sweep", "Magnitude (dB re 1 V)", freq, log, {}};
    for (int s = 0; s < series; s++) in.series.push_back(falling("v(" + std::to_string(s) + ",1)", freq));
    return in;
}

// The tick labels below the phase panel, left to right.
std::vector<plot_text> frequency_labels(const bode_layout& p) {
    std::vector<plot_text> labels;
    for (const plot_text& t : p.texts)
        if (t.style == TEXT_TICK && t.anchor == ANCHOR_MIDDLE) labels.push_back(t);
    return labels;
}

std::vector<std::string> texts_of(const std::vector<plot_text>& texts) {
    std::vector<std::string> s;
    for (const plot_text& t : texts) s.push_back(t.text);
    return s;
}

bool overlapping(const plot_box& a, const plot_box& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool inside(const plot_point& q, const plot_box& b) {
    return q.x >= b.left - 1e-9 && q.x <= b.right + 1e-9 && q.y >= b.top - 1e-9 && q.y <= b.bottom + 1e-9;
}

// No two texts overlap, every text lies in the picture, and every curve
// point lies in one of the panels.
void expect_tidy(const bode_layout& p, const std::string& what) {
    plot_box picture{0, 0, p.width, p.height};
    for (std::size_t i = 0; i < p.texts.size(); i++) {
        plot_box a = text_box(p.texts[i]);
        EXPECT_TRUE(inside({a.left, a.top}, picture) && inside({a.right, a.bottom}, picture))
            << what << ": " << p.texts[i].text << " leaves the picture";
        for (std::size_t j = i + 1; j < p.texts.size(); j++)
            EXPECT_FALSE(overlapping(a, text_box(p.texts[j])))
                << what << ": " << p.texts[i].text << " overlaps " << p.texts[j].text;
    }
    for (const plot_curve& c : p.curves)
        for (const plot_point& q : c.points)
            EXPECT_TRUE(inside(q, p.magnitude_panel) || inside(q, p.phase_panel)) << what;
}

// Which frequencies get labels: decades when there are several (every
// second one when they would crowd), the 1-2-5 steps or evenly spaced
// values when there are too few; every label's x grows from left to right.
TEST(plot, frequency_axis_labels) {
    struct row {
        std::vector<double> freq;
        bool log;
        std::vector<std::string> labels;
    };
    const std::vector<row> rows = {
        {log_points(10, 1e5, 50), true, {"10", "100", "1k", "10k", "100k"}},
        {log_points(0.001, 1, 50), true, {"1m", "10m", "100m", "1"}},
        {log_points(1e-3, 1e12, 50),
         true,
         {"1m", "10m", "100m", "1", "10", "100", "1k", "10k", "100k", "1M", "10M", "100M", "1G", "10G",
          "100G", "1T"}},
        {log_points(1e-9, 1e15, 50),
         true,
         {"1n", "100n", "10\xc2\xb5", "1m", "100m", "10", "1k", "100k", "10M", "1G", "100G", "10T", "1e+15"}},
        {log_points(1e-300, 1e300, 50),
         true,
         {"1e-300", "1e-250", "1e-200", "1e-150", "1e-100", "1e-50", "1", "1e+50", "1e+100", "1e+150",
          "1e+200", "1e+250", "1e+300"}},
        {log_points(150, 1800, 20), true, {"200", "500", "1k"}},
        {log_points(1000, 1500, 20), true, {"1k", "1.1k", "1.2k", "1.3k", "1.4k", "1.5k"}},
        {{0, 1000, 3000}, false, {"0", "500", "1k", "1.5k", "2k", "2.5k", "3k"}},
        {{49.5, 50.5}, false, {"49.6", "49.8", "50", "50.2", "50.4"}},
    };
    for (const row& r : rows) {
        bode_layout p = bode_plot(input_of(r.freq, r.log));
        std::vector<plot_text> labels = frequency_labels(p);
        std::string what = r.labels.front() + "...";
        EXPECT_EQ(r.labels, texts_of(labels)) << what;
        for (std::size_t i = 1; i < labels.size(); i++) EXPECT_LT(labels[i - 1].at.x, labels[i].at.x) << what;
        expect_tidy(p, what);
    }
}

// Four decades: a major grid line at each inner decade and 8 minor ones
// per decade in each panel; the outer decades coincide with the frames.
TEST(plot, log_grid_has_decades_and_their_multiples) {
    bode_layout p = bode_plot(input_of(log_points(10, 1e5, 50), true));
    int vertical_major = 0, minor = 0;
    for (const plot_line& l : p.lines) {
        if (l.from.x != l.to.x) continue;
        if (l.style == LINE_GRID) vertical_major++;
        if (l.style == LINE_GRID_MINOR) minor++;
    }
    EXPECT_EQ(2 * 3, vertical_major);
    EXPECT_EQ(2 * 4 * 8, minor);
}

// A gap splits a series into runs; a lone value between gaps is a run of
// one point (drawn as a dot); the phase panel has the same runs.
TEST(plot, gaps_split_the_curves) {
    std::vector<double> freq = log_points(10, 1e4, 10);
    bode_input in = input_of(freq, true, 0);
    in.series.push_back(falling("i(R1)", freq, {3, 5, 6}));
    in.series.push_back(falling("v(2,2)", freq, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    bode_layout p = bode_plot(in);
    std::vector<std::size_t> run_sizes;
    for (const plot_curve& c : p.curves) {
        EXPECT_EQ(0, c.series);
        run_sizes.push_back(c.points.size());
    }
    EXPECT_EQ((std::vector<std::size_t>{3, 1, 3, 3, 1, 3}), run_sizes);
    EXPECT_EQ(2u, p.swatches.size()) << "a series with no value keeps its legend entry";
    expect_tidy(p, "gaps");
}

// One legend entry per series in its colour, all colours different up to
// seven series; the legend and the values' range never push texts into
// each other.
TEST(plot, legend_has_an_entry_per_series) {
    bode_input in = input_of(log_points(1, 1e6, 30), true, 9);
    in.series[4].label = "i(R_V2_long_name)";
    in.series[2].db.assign(30, -300);  // a range of hundreds of dB
    bode_layout p = bode_plot(in);
    ASSERT_EQ(9u, p.swatches.size());
    std::set<std::string> colours;
    for (int s = 0; s < 7; s++) colours.insert(series_colour(s));
    EXPECT_EQ(7u, colours.size());
    EXPECT_FALSE(series_dashed(6));
    EXPECT_TRUE(series_dashed(7));
    std::vector<std::string> legend;
    for (const plot_text& t : p.texts)
        if (t.style == TEXT_LEGEND) legend.push_back(t.text);
    EXPECT_EQ(9u, legend.size());
    EXPECT_EQ("i(R_V2_long_name)", legend[4]);
    for (std::size_t s = 0; s < p.swatches.size(); s++) EXPECT_EQ(int(s), p.swatches[s].series);
    expect_tidy(p, "legend");
}

TEST(plot, phase_is_unwrapped_across_the_half_turn) {
    const std::vector<std::pair<std::vector<double>, std::vector<double>>> rows = {
        {{170, -170, -150}, {170, 190, 210}},        {{-170, 170}, {-170, -190}},
        {{0, -180, 180}, {0, -180, -180}},           {{90, -90}, {90, -90}},
        {{179, NAN, -179, 0}, {179, NAN, 181, 360}},
    };
    for (const auto& [phase, unwrapped] : rows) {
        std::vector<double> got = phase_unwrapped(phase);
        ASSERT_EQ(unwrapped.size(), got.size());
        for (std::size_t k = 0; k < got.size(); k++) {
            if (std::isnan(unwrapped[k]))
                EXPECT_TRUE(std::isnan(got[k]));
            else
                EXPECT_DOUBLE_EQ(unwrapped[k], got[k]) << k;
        }
    }
}

TEST(plot, tick_texts) {
    const std::vector<std::pair<double, std::string>> frequencies = {
        {0, "0"},    {1, "1"},       {999.99999, "1k"}, {1500, "1.5k"},  {2e-4, "200\xc2\xb5"},
        {1e9, "1G"}, {1e14, "100T"}, {1e15, "1e+15"},   {1e16, "1e+16"}, {2.5e-13, "2.5e-13"},
    };
    for (const auto& [hertz, text] : frequencies) EXPECT_EQ(text, frequency_text(hertz)) << hertz;
    EXPECT_EQ("15.92 kHz", frequency_text(15915.494, "Hz"));
    EXPECT_EQ("0 Hz", frequency_text(0, "Hz"));
    EXPECT_EQ("-20", tick_text(-20, 5));
    EXPECT_EQ("0", tick_text(-1e-15, 5));
    EXPECT_EQ("-0.5", tick_text(-0.5, 0.5));
    EXPECT_EQ("0.00", tick_text(-1e-17, 0.01));
    EXPECT_EQ("135", tick_text(135, 45));
}

// The writer: one document, texts escaped, a dot for a lone value, dashes
// for the eighth series.
TEST(plot, svg_writer) {
    std::vector<double> freq = log_points(10, 1e3, 5);
    bode_input in = input_of(freq, true, 8);
    in.title = "a<b & \"c\"";
    in.series[0] = falling("v(1,1)", freq, {1, 3});
    std::string svg = bode_svg(bode_plot(in));
    EXPECT_EQ(
        0u,
        svg.find("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\""));
    EXPECT_NE(std::string::npos, svg.find(">a&lt;b &amp; &quot;c&quot;</text>"));
    EXPECT_EQ(svg.size() - 7, svg.find("</svg>\n"));
    EXPECT_NE(std::string::npos, svg.find("<circle "));
    EXPECT_NE(std::string::npos, svg.find("stroke-dasharray"));
    EXPECT_EQ(std::string::npos, svg.find("nan"));
    EXPECT_EQ(std::string::npos, svg.find("inf"));
}

}  // namespace
