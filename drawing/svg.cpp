// The SVG writer: turns a finished layout into an SVG 1.1 document, and the
// drawing's entry points, which lay out the tables and write them.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "drawing/parts.h"
#include "svg/xml.h"

namespace zolmet {

namespace {

const char* colour_of(mark_state s) {
    switch (s) {
    case mark_state::floating: return "#9a9a9a";
    case mark_state::shorted: return "#d00000";
    // With no default case, a compiler can warn when a new state is added without a colour.
    case mark_state::normal: break;
    }
    return "#000000";
}

class svg_text : public picture_text {
public:
    // Appends directly, since add would cut a long name at its 512-byte buffer.
    void escaped(const std::string& s) { text += xml_escaped(s); }
    void attributes(const std::vector<attribute>& list) {
        for (const attribute& a : list) {
            // Attribute names go out as they are, so they must already be valid XML names; only
            // values are escaped.
            text += " " + a.name + "=\"";
            escaped(a.value);
            text += "\"";
        }
    }
};

void points_write(svg_text& svg, const polyline& line) {
    svg.add("<polyline fill=\"none\" points=\"");
    for (std::size_t k = 0; k < line.size(); k++) svg.add("%s%.1f,%.1f", k ? " " : "", line[k].x, line[k].y);
    svg.add("\"/>\n");
}

void line_write(svg_text& svg, point a, point b) {
    svg.add("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"/>\n", a.x, a.y, b.x, b.y);
}

// Text lines centred in their box (the legend: from its left edge).
void label_write(svg_text& svg, const label& l, const char* colour, bool from_left = false) {
    for (std::size_t k = 0; k < l.lines.size(); k++) {
        double x = from_left ? l.where.left + 1.5 : (l.where.left + l.where.right) / 2;
        // SVG's y is the text's baseline, so 3.8 lowers it to make the letters look centred. Lines
        // spread evenly about the middle: two lines sit half a LINE_HEIGHT above and below it. The
        // unsigned size() - 1 can't wrap, as the loop body needs at least one line.
        double y = (l.where.top + l.where.bottom) / 2 + (k - (l.lines.size() - 1) / 2.0) * LINE_HEIGHT + 3.8;
        // stroke="none" is needed because the enclosing element group sets a stroke, which the
        // letters would inherit as an outline.
        svg.add("<text x=\"%.1f\" y=\"%.1f\" fill=\"%s\" stroke=\"none\"%s>", x, y, colour,
                from_left ? "" : " text-anchor=\"middle\"");
        svg.escaped(l.lines[k]);
        svg.add("</text>\n");
    }
}

// A plus or minus sign, upright whatever the element's direction.
void sign_write(svg_text& svg, point c, bool plus) {
    line_write(svg, c - point{3.5, 0}, c + point{3.5, 0});
    if (plus) line_write(svg, c - point{0, 3.5}, c + point{0, 3.5});
}

// The symbol in its own frame: x along the element, y across it.
void symbol_body_write(svg_text& svg, const element_mark& m, bool ansi) {
    // The layout's y and SVG's y both grow downwards, so the angle needs no change of sign: an
    // axis of (0, 1) gives 90 and the symbol points down the page.
    double degrees = std::atan2(m.axis.y, m.axis.x) * 180 / 3.14159265358979323846;
    svg.add("<g transform=\"translate(%.1f %.1f) rotate(%.1f)\">\n", m.center.x, m.center.y, degrees);
    switch (m.symbol) {
    case symbol_kind::resistor:
        // Both resistor forms and the inductor reach from -20 to 20 along the axis, the inductor
        // as four arcs 10 wide.
        if (ansi) svg.add("<polyline fill=\"none\" points=\"-20,0 -17,-6 -10,6 -3,-6 3,6 10,-6 17,6 20,0\"/>\n");
        else svg.add("<rect x=\"-20\" y=\"-7\" width=\"40\" height=\"14\" fill=\"#ffffff\"/>\n");
        break;
    case symbol_kind::capacitor:
        svg.add("<path stroke-width=\"2\" d=\"M-4,-13 V13 M4,-13 V13\"/>\n");
        break;
    case symbol_kind::inductor:
        svg.add("<path fill=\"none\" d=\"M-20,0 a5,5 0 0 1 10,0 a5,5 0 0 1 10,0 a5,5 0 0 1 10,0 a5,5 0 0 1 10,0\"/>\n");
        break;
    case symbol_kind::source:
        // The white fill covers whatever was drawn beneath, so the leads have to be written before
        // the symbol.
        svg.add("<circle r=\"13\" fill=\"#ffffff\"/>\n");
        if (!ansi) svg.add("<line x1=\"-13\" y1=\"0\" x2=\"13\" y2=\"0\"/>\n");
        break;
    case symbol_kind::voltmeter:
    case symbol_kind::ammeter: svg.add("<circle r=\"12\" fill=\"#ffffff\"/>\n"); break;
    case symbol_kind::wire:
    case symbol_kind::ground: break;
    }
    svg.add("</g>\n");
}

// The marks drawn upright over the symbol: polarity, the meter's letter.
void symbol_signs_write(svg_text& svg, const element_mark& m, bool ansi, const char* colour) {
    point normal{-m.axis.y, m.axis.x};
    // Picks the perpendicular that points up, or right for a vertical element, so the plus keeps
    // to one side whichever way the element runs. Axis (1, 0) gives (0, 1), turned to (0, -1);
    // axis (0, 1) gives (-1, 0), turned to (1, 0). The circuitikz writer repeats this rule and
    // must stay in step.
    if (normal.y > 0 || (normal.y == 0 && normal.x < 0)) normal = normal * -1;
    if (m.symbol == symbol_kind::source && ansi) {
        // Plus lies towards the start of the axis. The signs reach 6 + 3.5 = 9.5 from the centre,
        // inside the circle's radius of 13.
        sign_write(svg, m.center - m.axis * 6, true);
        sign_write(svg, m.center + m.axis * 6, false);
    } else if (m.symbol == symbol_kind::source) {
        // Outside the circle and 8 off the conductor, so the sign's 3.5 arm stays 4.5 clear of it.
        sign_write(svg, m.center - m.axis * 19 + normal * 8, true);
    }
    if (m.symbol == symbol_kind::voltmeter || m.symbol == symbol_kind::ammeter)
        svg.add("<text x=\"%.1f\" y=\"%.1f\" fill=\"%s\" stroke=\"none\" text-anchor=\"middle\" "
                "font-weight=\"bold\" font-size=\"13\">%s</text>\n",
                m.center.x, m.center.y + 4.6, colour, m.symbol == symbol_kind::voltmeter ? "V" : "A");
}

void ground_write(svg_text& svg, const element_mark& m) {
    point across{-m.ground_dir.y, m.ground_dir.x};
    const double widths[] = {11, 7, 3};
    for (int k = 0; k < 3; k++) {
        // Three bars at 0, 5 and 10 along ground_dir, shrinking from 22 to 14 to 6 long, as widths
        // holds half lengths.
        point c = m.ground_at + m.ground_dir * (5.0 * k);
        line_write(svg, c - across * widths[k], c + across * widths[k]);
    }
}

void arrow_write(svg_text& svg, const element_mark& m, const char* colour) {
    point across{-m.arrow_dir.y, m.arrow_dir.x};
    // The triangle is 9 long and 8 wide, with its point exactly at arrow_tip.
    point base = m.arrow_tip - m.arrow_dir * 9;
    point a = base + across * 4, b = base - across * 4;
    svg.add("<path class=\"current\" fill=\"%s\" stroke=\"none\" d=\"M%.1f,%.1f L%.1f,%.1f L%.1f,%.1f Z\"/>\n", colour,
            m.arrow_tip.x, m.arrow_tip.y, a.x, a.y, b.x, b.y);
}

void element_write(svg_text& svg, const drawing_layout& out, const element_mark& m) {
    const char* colour = colour_of(m.state);
    svg.add("<g class=\"element\"");
    // Attributes and data-state must come before the ">" that closes the opening tag below.
    svg.attributes(m.attributes);
    if (m.state != mark_state::normal)
        svg.add(" data-state=\"%s\"", m.state == mark_state::floating ? "floating" : "short");
    // Leads and symbol outlines inherit this stroke; filled marks such as the arrow and the texts
    // don't, so they are passed the colour themselves.
    svg.add(" stroke=\"%s\">\n<title>", colour);
    svg.escaped(m.title);
    svg.add("</title>\n");
    // Later SVG items paint over earlier ones, hence leads first, then the symbol, then signs and
    // labels.
    for (const polyline& lead : m.leads) points_write(svg, lead);
    if (m.symbol != symbol_kind::wire && m.symbol != symbol_kind::ground) symbol_body_write(svg, m, out.ansi);
    symbol_signs_write(svg, m, out.ansi, colour);
    if (m.grounded) ground_write(svg, m);
    // A negative index means that the element has no such label.
    if (m.name_label >= 0) label_write(svg, out.labels[m.name_label], colour);
    if (m.arrow) arrow_write(svg, m, colour);
    if (m.current_label >= 0) label_write(svg, out.labels[m.current_label], colour);
    svg.add("</g>\n");
}

void terminal_write(svg_text& svg, const drawing_layout& out, const terminal_mark& m) {
    const char* colour = colour_of(m.state);
    svg.add("<g class=\"terminal\"");
    svg.attributes(m.attributes);
    svg.add(">\n");
    // A terminal that isn't shown loses only its dot; its group, attributes and voltage label are
    // still written.
    if (m.shown)
        svg.add("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"%.1f\" fill=\"%s\"/>\n", m.at.x, m.at.y, TERMINAL_RADIUS, colour);
    if (m.voltage_label >= 0) label_write(svg, out.labels[m.voltage_label], colour);
    svg.add("</g>\n");
}

void mesh_write(svg_text& svg, const drawing_layout& out, const window_mark& m) {
    // Unlike the other marks, a mesh must have a label: the index is used unchecked, and the
    // label's box also gives the circle its centre and radius. A box 30 wide gives radius 15,
    // whatever its height.
    const label& l = out.labels[m.label];
    svg.add("<g class=\"mesh\"");
    svg.attributes(m.attributes);
    svg.add(">\n<circle cx=\"%.1f\" cy=\"%.1f\" r=\"%.1f\" fill=\"none\" stroke=\"#000000\" stroke-width=\"0.8\"/>\n",
            (l.where.left + l.where.right) / 2, (l.where.top + l.where.bottom) / 2, (l.where.right - l.where.left) / 2);
    label_write(svg, l, "#000000");
    svg.add("</g>\n");
}

}  // namespace

drawing_layout layout_create(const drawing_options& options) {
    drawing_options checked = options;
    // Clamped before any step formats a number: 0 becomes 1 and 20 becomes 15.
    checked.digits = std::max(1, std::min(15, options.digits));
    run_stage reached = last_run_stage();
    layout_work work;
    work.layout.ansi = options.ansi;
    // When no stage was reached there is no geometry, yet marks and labels are still made. The
    // order is fixed: marks build on the geometry, and placing needs all the labels to exist.
    if (reached != STAGE_NONE) geometry_create(work, checked);
    marks_create(work, checked, reached);
    labels_place(work);
    return work.layout;
}

std::string svg_write(const drawing_layout& out) {
    svg_text svg;
    const box& e = out.extent;
    double w = e.right - e.left, h = e.bottom - e.top;
    svg.add("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    // The viewBox starts at the extent's own corner, so coordinates are written unshifted even
    // when negative. Width and height are rounded up to whole units while the viewBox keeps one
    // decimal: 120.3 wide becomes 121.
    svg.add("<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"%.0f\" height=\"%.0f\" "
            "viewBox=\"%.1f %.1f %.1f %.1f\">\n",
            std::ceil(w), std::ceil(h), e.left, e.top, w, h);
    // Paints the background, which SVG otherwise leaves transparent.
    svg.add("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"#ffffff\"/>\n", e.left, e.top, w, h);
    svg.add("<g font-family=\"DejaVu Sans Mono, monospace\" font-size=\"%.0f\" stroke-width=\"1.4\" "
            "stroke-linecap=\"round\" stroke-linejoin=\"round\">\n",
            FONT_SIZE);
    svg.add("<g class=\"legend\">\n");
    // The legend's index is used unchecked, so a layout needs a legend label even when it has no
    // elements.
    label_write(svg, out.labels[out.legend], "#000000", true);
    svg.add("</g>\n<g class=\"grid\" fill=\"#b0b0b0\">\n");
    for (const grid_point& g : out.grid) {
        svg.add("<circle class=\"grid-point\" data-point=\"");
        svg.escaped(g.name);
        svg.add("\" cx=\"%.1f\" cy=\"%.1f\" r=\"1.6\"/>\n", g.at.x, g.at.y);
    }
    svg.add("</g>\n");
    // Elements follow the grid so that they cover its points, and terminals follow elements so
    // that their dots lie over the conductors.
    for (const element_mark& m : out.elements) element_write(svg, out, m);
    for (const terminal_mark& m : out.terminals) terminal_write(svg, out, m);
    for (const window_mark& m : out.meshes) mesh_write(svg, out, m);
    svg.add("</g>\n</svg>\n");
    return svg.text;
}

std::string drawing_svg(const drawing_options& options) { return svg_write(layout_create(options)); }

int drawing_write(FILE* fp, const drawing_options& options) {
    std::string svg = drawing_svg(options);
    bool written = std::fwrite(svg.data(), 1, svg.size(), fp) == svg.size();
    // Returns 0 on success and 1 on failure. The flush brings out write errors that buffering
    // would hide until later; after a short write it is skipped. The file stays open for the
    // caller to close.
    return written && std::fflush(fp) == 0 ? 0 : 1;
}

}  // namespace zolmet
