// The SVG writer: black on white, one element per shape, coordinates to a
// hundredth of a pixel, styles as presentation attributes (no style sheet,
// which not every renderer reads).
#include "plot/svg.h"

#include <cstdio>

#include "svg/xml.h"

namespace zolmet {

namespace {

// Builds an SVG document as one string, in painting order: background, ruled lines grouped by
// style, curves, legend swatches, then texts. bode_svg drives the helpers, which hold no state and
// each return a finished fragment. Coordinates and sizes pass through number, whose %.2f writes
// the decimal point of the current locale, so the caller must be in the C locale: a decimal comma
// would break up the x,y pairs of a polyline.
std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    // The two decimals are always there, so stripping zeros stops at the point: "100.00" becomes
    // "100." and then "100", and "12.50" becomes "12.5". A tiny negative such as -0.001 gives
    // "-0.00", then "-0", returned as "0".
    std::string s = text;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

const char* line_attributes(line_style style) {
    switch (style) {
    case LINE_FRAME: return "stroke=\"#000000\" stroke-width=\"1\"";
    case LINE_GRID: return "stroke=\"#c8c8c8\" stroke-width=\"1\"";
    case LINE_GRID_MINOR: return "stroke=\"#ebebeb\" stroke-width=\"1\"";
    case LINE_TICK: return "stroke=\"#000000\" stroke-width=\"1\"";
    }
    return "";
}

const char* anchor_name(text_anchor anchor) {
    switch (anchor) {
    case ANCHOR_START: return "start";
    case ANCHOR_MIDDLE: return "middle";
    case ANCHOR_END: return "end";
    }
    return "start";
}

std::string points_text(const std::vector<plot_point>& points) {
    std::string s;
    for (const plot_point& q : points) {
        if (!s.empty()) s += ' ';
        s += number(q.x) + "," + number(q.y);
    }
    return s;
}

std::string curve_svg(const plot_curve& c) {
    std::string colour = series_colour(c.series);
    // A polyline through a single point draws no segment, so a lone point becomes a small dot.
    if (c.points.size() == 1)
        return "<circle cx=\"" + number(c.points[0].x) + "\" cy=\"" + number(c.points[0].y) +
               "\" r=\"2.5\" fill=\"" + colour + "\"/>\n";
    std::string s =
        "<polyline fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"2\" stroke-linejoin=\"round\"";
    if (series_dashed(c.series)) s += " stroke-dasharray=\"6,3\"";
    return s + " points=\"" + points_text(c.points) + "\"/>\n";
}

std::string text_svg(const plot_text& t) {
    std::string s = "<text x=\"" + number(t.at.x) + "\" y=\"" + number(t.at.y) + "\" font-size=\"" +
                    number(text_size(t.style)) + "\" text-anchor=\"" + anchor_name(t.anchor) + "\"";
    if (t.style == TEXT_TITLE) s += " font-weight=\"bold\"";
    // The turn is about the text's own anchor point, so a vertical label stays at its x and y and
    // reads upwards.
    if (t.vertical) s += " transform=\"rotate(-90 " + number(t.at.x) + " " + number(t.at.y) + ")\"";
    return s + ">" + xml_escaped(t.text) + "</text>\n";
}

}  // namespace

std::string bode_svg(const bode_layout& p) {
    std::string w = number(p.width), h = number(p.height);
    std::string s =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
        w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h +
        "\" font-family=\"DejaVu Sans, Arial, Helvetica, sans-serif\">\n";
    s += "<rect x=\"0\" y=\"0\" width=\"" + w + "\" height=\"" + h + "\" fill=\"#ffffff\"/>\n";
    // Grid first, then the frames and ticks over it, the curves over both.
    for (line_style style : {LINE_GRID_MINOR, LINE_GRID, LINE_FRAME, LINE_TICK}) {
        // Each style makes its own pass over the lines, because SVG paints later elements over
        // earlier ones. The group carries the stroke once for its lines, and a style without lines
        // leaves no empty group.
        std::string group;
        for (const plot_line& l : p.lines)
            if (l.style == style)
                group += "<line x1=\"" + number(l.from.x) + "\" y1=\"" + number(l.from.y) + "\" x2=\"" +
                         number(l.to.x) + "\" y2=\"" + number(l.to.y) + "\"/>\n";
        if (!group.empty()) s += std::string("<g ") + line_attributes(style) + ">\n" + group + "</g>\n";
    }
    for (const plot_curve& c : p.curves) s += curve_svg(c);
    for (const plot_curve& c : p.swatches) s += curve_svg(c);
    s += "<g fill=\"#000000\">\n";
    for (const plot_text& t : p.texts) s += text_svg(t);
    s += "</g>\n</svg>\n";
    return s;
}

}  // namespace zolmet
