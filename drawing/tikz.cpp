// The circuitikz writer: turns a finished layout into a circuitikz picture
// for LaTeX, the same places as the SVG, the symbols circuitikz's own.
#include <cmath>
#include <cstdio>

#include "drawing/parts.h"

namespace zolmet {

namespace {

// Layout units to centimetres: a grid step of 3.75 cm, the labels' 11
// units of type at 7.8 pt, as the label boxes were measured for.
constexpr double CM = 0.025;

class tex_text : public picture_text {
public:
    void at(point p) { add("(%.3f,%.3f)", p.x * CM, -p.y * CM); }
};

// The next code point of UTF-8 text at k (the drawing's texts are valid
// UTF-8: table_text made them so).
unsigned code_point(const std::string& s, std::size_t& k) {
    unsigned char c = static_cast<unsigned char>(s[k++]);
    if (c < 0x80) return c;
    int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
    unsigned code = c & (0x3F >> more);
    for (int n = 0; n < more && k < s.size(); n++) code = code << 6 | (static_cast<unsigned char>(s[k++]) & 0x3F);
    return code;
}

// The Latin-1 letters as TeX's accents on their ASCII letters (one letter
// wide, as the label was measured), or empty for those TeX's standard
// fonts lack (eth, thorn).
std::string latin1_letter(unsigned code) {
    // From U+00C0: the accent command's character, then the base letter;
    // "-" none, "*" a letter of its own (the base spells it).
    static const char* const table[64] = {
        "`A", "'A", "^A", "~A", "\"A", "rA", "*AE", "cC", "`E", "'E", "^E", "\"E", "`I", "'I", "^I", "\"I",
        "-", "~N", "`O", "'O", "^O", "~O", "\"O", "-", "*O", "`U", "'U", "^U", "\"U", "'Y", "-", "*ss",
        "`a", "'a", "^a", "~a", "\"a", "ra", "*ae", "cc", "`e", "'e", "^e", "\"e", "`i", "'i", "^i", "\"i",
        "-", "~n", "`o", "'o", "^o", "~o", "\"o", "-", "*o", "`u", "'u", "^u", "\"u", "'y", "-", "\"y"};
    std::string t = table[code - 0xC0];
    if (t == "-") return "";
    if (t[0] == '*') return "{\\" + t.substr(1) + "}";
    std::string base = t.substr(1) == "i" ? "\\i" : t.substr(1);
    return "{\\" + t.substr(0, 1) + "{" + base + "}}";
}

// The Greek letters (a description not in UTF-8 is read as Windows-1253,
// Greek) as TeX's math letters, one letter wide as the label was measured.
// A capital TeX has no letter for is the Latin one it looks like, upright
// as TeX's Greek capitals are; tonos and dialytika are math accents. Empty
// outside the Greek block's letters.
std::string greek_letter(unsigned code) {
    // U+0391 to U+03C9; "" where the block has no letter.
    static const char* const letters[57] = {
        "\\mathrm{A}", "\\mathrm{B}", "\\Gamma", "\\Delta", "\\mathrm{E}", "\\mathrm{Z}", "\\mathrm{H}",
        "\\Theta", "\\mathrm{I}", "\\mathrm{K}", "\\Lambda", "\\mathrm{M}", "\\mathrm{N}", "\\Xi",
        "\\mathrm{O}", "\\Pi", "\\mathrm{P}", "", "\\Sigma", "\\mathrm{T}", "\\Upsilon", "\\Phi",
        "\\mathrm{X}", "\\Psi", "\\Omega", "", "", "", "", "", "", "", "\\alpha", "\\beta", "\\gamma",
        "\\delta", "\\varepsilon", "\\zeta", "\\eta", "\\theta", "\\iota", "\\kappa", "\\lambda",
        "\\mu", "\\nu", "\\xi", "o", "\\pi", "\\rho", "\\varsigma", "\\sigma", "\\tau",
        "\\upsilon", "\\varphi", "\\chi", "\\psi", "\\omega"};
    // The accented letters: the letter's code, then the accent.
    static const struct {
        unsigned code, letter;
        const char* accent;
    } accented[] = {
        {0x0386, 0x0391, "acute"}, {0x0388, 0x0395, "acute"}, {0x0389, 0x0397, "acute"}, {0x038A, 0x0399, "acute"},
        {0x038C, 0x039F, "acute"}, {0x038E, 0x03A5, "acute"}, {0x038F, 0x03A9, "acute"}, {0x0390, 0x03B9, "ddot"},
        {0x03AA, 0x0399, "ddot"},  {0x03AB, 0x03A5, "ddot"},  {0x03AC, 0x03B1, "acute"}, {0x03AD, 0x03B5, "acute"},
        {0x03AE, 0x03B7, "acute"}, {0x03AF, 0x03B9, "acute"}, {0x03B0, 0x03C5, "ddot"},  {0x03CA, 0x03B9, "ddot"},
        {0x03CB, 0x03C5, "ddot"},  {0x03CC, 0x03BF, "acute"}, {0x03CD, 0x03C5, "acute"}, {0x03CE, 0x03C9, "acute"},
    };
    for (const auto& a : accented)
        if (a.code == code) return "\\" + std::string(a.accent) + "{" + greek_letter(a.letter) + "}";
    if (code < 0x0391 || code > 0x03C9) return "";
    return letters[code - 0x0391];
}

// A character as TeX input that means itself whatever the document's
// encoding and fonts: ASCII only. The drawing's own signs become math;
// any other character its code in angle brackets, so names stay apart.
std::string tex_char(unsigned code, unsigned next) {
    switch (code) {
    case '\\': return "\\textbackslash{}";
    case '{': return "\\{";
    case '}': return "\\}";
    case '#': return "\\#";
    case '$': return "\\$";
    case '%': return "\\%";
    case '&': return "\\&";
    case '_': return "\\_";
    case '~': return "\\textasciitilde{}";
    case '^': return "\\textasciicircum{}";
    case '<': return "\\textless{}";
    case '>': return "\\textgreater{}";
    case '|': return "\\textbar{}";
    case '`': return "\\textasciigrave{}";
    case '\'': return "\\textquotesingle{}";
    case '"': return "\\textquotedbl{}";
    case 0x03A9: return "\\ensuremath{\\Omega}";
    case 0x00B5: return "\\ensuremath{\\mu}";
    case 0x00B0: return "\\ensuremath{^\\circ}";
    case 0x2220: return "\\ensuremath{\\angle}";
    case 0x00B7: return "\\ensuremath{\\cdot}";
    case 0x00D7: return "\\ensuremath{\\times}";
    case 0x00F7: return "\\ensuremath{\\div}";
    default: break;
    }
    if (code >= 0xC0 && code <= 0xFF) {
        std::string accented = latin1_letter(code);
        if (!accented.empty()) return accented;
    }
    std::string greek = greek_letter(code);
    if (!greek.empty()) return "\\ensuremath{" + greek + "}";
    if (code < 0x80) {
        // No ligature with the next character: "--" (a dash), ",," (T1's low quotes).
        bool joins = (code == '-' || code == ',') && next == code;
        return std::string(1, static_cast<char>(code)) + (joins ? "{}" : "");
    }
    char hex[48];
    std::snprintf(hex, sizeof hex, "\\textless{}%X\\textgreater{}", code);
    return hex;
}

}  // namespace

std::string tex_escaped(const std::string& utf8) {
    std::string out;
    std::size_t k = 0;
    while (k < utf8.size()) {
        unsigned code = code_point(utf8, k);
        std::size_t peek = k;
        unsigned next = k < utf8.size() ? code_point(utf8, peek) : 0;
        out += tex_char(code, next);
    }
    return out;
}

namespace {

const char* colour_of(mark_state s) {
    switch (s) {
    case mark_state::floating: return "zolmetgrey";
    case mark_state::shorted: return "zolmetred";
    case mark_state::normal: break;
    }
    return "black";
}

// Text lines centred on their box (the legend: from its left edge).
void label_write(tex_text& tex, const label& l, const char* colour, bool from_left = false) {
    if (l.lines.empty()) return;
    point c = from_left ? point{l.where.left + 1.5, (l.where.top + l.where.bottom) / 2}
                        : point{(l.where.left + l.where.right) / 2, (l.where.top + l.where.bottom) / 2};
    tex.add("\\node[zolmet label, %s, text=%s] at ", from_left ? "anchor=west, align=left" : "align=center", colour);
    tex.at(c);
    tex.text += " {";
    for (std::size_t k = 0; k < l.lines.size(); k++) tex.text += (k ? "\\\\" : "") + tex_escaped(l.lines[k]);
    tex.text += "};\n";
}

void polyline_write(tex_text& tex, const polyline& line, const char* colour) {
    if (line.size() < 2) return;
    tex.add("\\draw[%s] ", colour);
    for (std::size_t k = 0; k < line.size(); k++) {
        if (k) tex.text += " -- ";
        tex.at(line[k]);
    }
    tex.text += ";\n";
}

// circuitikz's bipole for a symbol.
const char* bipole_of(symbol_kind s) {
    switch (s) {
    case symbol_kind::resistor: return "R";
    case symbol_kind::capacitor: return "C";
    case symbol_kind::inductor: return "L";
    case symbol_kind::source: return "V";
    case symbol_kind::voltmeter: return "rmeter, t=V";
    case symbol_kind::ammeter: return "rmeter, t=A";
    case symbol_kind::wire:
    case symbol_kind::ground: break;
    }
    return "short";
}

// The conductor with the bipole on its straight piece: the leads drawn
// as they are, but for the gap, which the bipole spans from one end of
// the straight piece to the other.
void element_write(tex_text& tex, const drawing_layout& out, const element_mark& m) {
    const char* colour = colour_of(m.state);
    if (m.symbol == symbol_kind::wire || m.symbol == symbol_kind::ground || m.leads.size() != 2) {
        for (const polyline& lead : m.leads) polyline_write(tex, lead, colour);
    } else {
        polyline before(m.leads[0].begin(), m.leads[0].end() - 1);
        polyline after(m.leads[1].begin() + 1, m.leads[1].end());
        polyline_write(tex, before, colour);
        polyline_write(tex, after, colour);
        tex.add("\\draw[%s] ", colour);
        tex.at(m.center - m.axis * m.straight_half);
        tex.add(" to[%s, %s] ", bipole_of(m.symbol), colour);
        tex.at(m.center + m.axis * m.straight_half);
        tex.text += ";\n";
    }
    if (m.symbol == symbol_kind::source && !out.ansi) {
        // The IEC source's plus, where the SVG has it: beside the first terminal's end.
        point normal{-m.axis.y, m.axis.x};
        if (normal.y > 0 || (normal.y == 0 && normal.x < 0)) normal = normal * -1;
        point c = m.center - m.axis * 19 + normal * 8;
        tex.add("\\draw[%s] ", colour);
        tex.at(c - point{3.5, 0});
        tex.text += " -- ";
        tex.at(c + point{3.5, 0});
        tex.text += " ";
        tex.at(c - point{0, 3.5});
        tex.text += " -- ";
        tex.at(c + point{0, 3.5});
        tex.text += ";\n";
    }
    if (m.grounded) {
        // circuitikz's ground points down; turned to face ground_dir.
        double degrees = std::atan2(-m.ground_dir.y, m.ground_dir.x) * 180 / 3.14159265358979323846 + 90;
        tex.text += "\\draw ";
        tex.at(m.ground_at);
        tex.add(" node[ground, rotate=%.1f, %s] {};\n", degrees, colour);
    }
    if (m.name_label >= 0) label_write(tex, out.labels[m.name_label], colour);
    if (m.arrow) {
        point across{-m.arrow_dir.y, m.arrow_dir.x};
        point base = m.arrow_tip - m.arrow_dir * 9;
        tex.add("\\fill[%s] ", colour);
        tex.at(m.arrow_tip);
        tex.text += " -- ";
        tex.at(base + across * 4);
        tex.text += " -- ";
        tex.at(base - across * 4);
        tex.text += " -- cycle;\n";
    }
    if (m.current_label >= 0) label_write(tex, out.labels[m.current_label], colour);
}

}  // namespace

std::string tikz_write(const drawing_layout& out, bool standalone) {
    tex_text tex;
    tex.text += "% The circuit drawn by zolmet: circuitikz, with \\usepackage{circuitikz}.\n";
    if (standalone)
        tex.text += "\\documentclass[border=2mm]{standalone}\n\\usepackage{circuitikz}\n\\begin{document}\n";
    // The IEC inductor is the row of arcs the SVG draws (circuitikz's
    // american one), not the european style's filled box.
    tex.add("\\begin{circuitikz}[%s, line width=0.5pt,\n"
            "  zolmet label/.style={inner sep=0pt, font=\\ttfamily\\fontsize{7.8pt}{9.2pt}\\selectfont}]\n",
            out.ansi ? "american" : "european, american inductors");
    tex.text += "\\ctikzset{bipoles/length=1.1cm}\n\\definecolor{zolmetgrey}{RGB}{154,154,154}\n\\definecolor{zolmetred}{RGB}{208,0,0}\n";
    label_write(tex, out.labels[out.legend], "black", true);
    for (const grid_point& g : out.grid) {
        tex.add("\\fill[black!30] ");
        tex.at(g.at);
        tex.add(" circle[radius=%.3f];\n", 1.6 * CM);
    }
    for (const element_mark& m : out.elements) element_write(tex, out, m);
    for (const terminal_mark& m : out.terminals) {
        if (m.shown) {
            tex.add("\\fill[%s] ", colour_of(m.state));
            tex.at(m.at);
            tex.add(" circle[radius=%.3f];\n", TERMINAL_RADIUS * CM);
        }
        if (m.voltage_label >= 0) label_write(tex, out.labels[m.voltage_label], colour_of(m.state));
    }
    for (const window_mark& m : out.meshes) {
        const label& l = out.labels[m.label];
        tex.text += "\\draw[line width=0.3pt] ";
        tex.at({(l.where.left + l.where.right) / 2, (l.where.top + l.where.bottom) / 2});
        tex.add(" circle[radius=%.3f];\n", (l.where.right - l.where.left) / 2 * CM);
        label_write(tex, l, "black");
    }
    tex.text += "\\end{circuitikz}\n";
    if (standalone) tex.text += "\\end{document}\n";
    return tex.text;
}

std::string drawing_tikz(const drawing_options& options, bool standalone) {
    return tikz_write(layout_create(options), standalone);
}

}  // namespace zolmet
