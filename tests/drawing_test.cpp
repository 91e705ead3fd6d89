// The drawing: its marks against the report's listings on every fixture
// (parsed as XML), its layout on random grid circuits (no label over a
// label or a symbol), the numbers it shows, and the README's picture.
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "analysis/model/tables.h"
#include "analysis/run/analyze.h"
#include "drawing/drawing.h"
#include "drawing/layout.h"
#include "drawing/numbers.h"
#include "drawing/parts.h"
#include "platform/message_box.h"
#include "results/text.h"
#include "tests/support.h"

namespace {

namespace fs = std::filesystem;
using namespace zolmet_test;

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> all;
    std::string w;
    while (in >> w) all.push_back(w);
    return all;
}

// The marks of a drawing: each group's data attributes, elements in their
// order (names may repeat), terminals by name.
using data = std::map<std::string, std::string>;
struct marks {
    std::vector<data> elements;
    std::vector<std::string> titles;
    std::map<std::string, data> terminals, meshes;
    std::vector<std::string> points;
};

void marks_collect(const tinyxml2::XMLElement* x, marks& m) {
    for (; x != nullptr; x = x->NextSiblingElement()) {
        const char* cls = x->Attribute("class");
        data d;
        for (const tinyxml2::XMLAttribute* a = x->FirstAttribute(); a != nullptr; a = a->Next())
            if (std::string(a->Name()).rfind("data-", 0) == 0) d[a->Name()] = a->Value();
        std::string c = cls != nullptr ? cls : "";
        if (c == "element") {
            m.elements.push_back(d);
            const tinyxml2::XMLElement* title = x->FirstChildElement("title");
            m.titles.push_back(title != nullptr && title->GetText() ? title->GetText() : "");
        }
        if (c == "terminal") m.terminals[d["data-terminal"]] = d;
        if (c == "mesh") m.meshes[d["data-mesh"]] = d;
        if (c == "grid-point") m.points.push_back(d["data-point"]);
        marks_collect(x->FirstChildElement(), m);
    }
}

std::vector<std::string> names_of(const marks& m) {
    std::vector<std::string> names;
    for (const data& e : m.elements) names.push_back(e.at("data-element"));
    return names;
}

// The mark of element name between terminals a and b (either way round);
// of elements alike in both, the one whose attribute key has value.
const data* element_find(const marks& m, const std::string& name, const std::string& a, const std::string& b,
                         const std::string& key, const std::string& value) {
    const data* found = nullptr;
    for (const data& e : m.elements) {
        const std::string& ends = e.at("data-terminals");
        if (e.at("data-element") != name || (ends != a + " " + b && ends != b + " " + a)) continue;
        if (found == nullptr || (e.count(key) && e.at(key) == value)) found = &e;
    }
    return found;
}

// The mark of the element named name, when no other has that name.
const data& element_named(const marks& m, const std::string& name) {
    static const data none;
    for (const data& e : m.elements)
        if (e.at("data-element") == name) return e;
    ADD_FAILURE() << "no element " << name;
    return none;
}

std::string value_of(const data* e, const std::string& key) {
    return e != nullptr && e->count(key) ? e->at(key) : "(none)";
}

// Parses the SVG (it must be well-formed XML with an svg root) into marks.
marks marks_of(const std::string& svg) {
    tinyxml2::XMLDocument doc;
    EXPECT_EQ(tinyxml2::XML_SUCCESS, doc.Parse(svg.c_str(), svg.size())) << doc.ErrorStr();
    marks m;
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (root == nullptr) return m;
    EXPECT_STREQ("svg", root->Name());
    EXPECT_STREQ("1.1", root->Attribute("version"));
    marks_collect(root->FirstChildElement(), m);
    return m;
}

std::string drawn(bool results, double freq = 0) {
    zolmet::drawing_options options;
    options.results = results;
    options.freq = freq;
    options.circuit_name = "fixture.cir";
    return zolmet::drawing_svg(options);
}

// Every mark of the drawing after a run against the report's listings.
void marks_check(const std::string& table_report, const marks& m, bool ac) {
    std::string report;
    std::istringstream lines(table_report);
    for (std::string line; std::getline(lines, line);) report += zolmet::table_text(line.c_str()) + "\n";
    std::vector<std::string> listed = section_lines(report, "*** ELEMENTS");
    EXPECT_EQ(listed, m.titles);
    std::vector<std::string> names;
    for (const std::string& line : listed) names.push_back(words(line)[0]);
    EXPECT_EQ(names, names_of(m));
    std::set<std::string> terms;
    for (const std::string& line : section_lines(report, "*** TERMINALS")) {
        std::string name = words(line)[1];
        terms.insert(name.substr(0, name.size() - 1));
    }
    EXPECT_EQ(terms.size(), m.terminals.size());
    for (const std::string& t : terms) EXPECT_EQ(1u, m.terminals.count(t)) << t;

    // Nodes: "node  1:  1,2 W_A1 2,2": terminals and the joining elements.
    for (const std::string& line : section_lines(report, "*** NODES")) {
        std::vector<std::string> w = words(line);
        std::string node = w[1].substr(0, w[1].size() - 1);
        for (std::size_t k = 2; k < w.size(); k += 2) EXPECT_EQ(node, m.terminals.at(w[k]).at("data-node")) << line;
    }
    for (const std::string& line : section_lines(report, "*** BRANCHES")) {
        std::vector<std::string> w = words(line);
        std::string bran = w[1].substr(0, w[1].size() - 1);
        for (std::size_t k = 4; k < w.size(); k += 2)
            EXPECT_EQ(bran, value_of(element_find(m, w[k], w[k - 1], w[k + 1], "data-branch", bran), "data-branch"))
                << line;
    }
    // Voltages: "node  2: +3.189426e+00  3,2" (AC: "re,im").
    for (const std::string& line : section_lines(report, "*** NODE VOLTAGES")) {
        std::vector<std::string> w = words(line);
        for (std::size_t k = 3; k < w.size(); k++) {
            const auto& t = m.terminals.at(w[k]);
            if (!ac) EXPECT_EQ(w[2], t.at("data-voltage")) << line;
            else EXPECT_EQ(w[2], t.at("data-voltage-re") + "," + t.at("data-voltage-im")) << line;
        }
    }
    // Currents: "bran  2+ +1.449058e-02  2,2 R1  3,2" (AC: "bran  2: re,im").
    for (const std::string& line : section_lines(report, "*** BRANCH CURRENTS")) {
        std::vector<std::string> w = words(line);
        std::string bran = w[1].substr(0, w[1].size() - 1);
        for (std::size_t k = 4; k < w.size(); k += 2) {
            const data* e = element_find(m, w[k], w[k - 1], w[k + 1], "data-branch", bran);
            if (!ac) {
                EXPECT_EQ(w[2], value_of(e, "data-current")) << line;
                EXPECT_EQ(w[1].substr(w[1].size() - 1), value_of(e, "data-current-sign")) << line;
            } else {
                EXPECT_EQ(w[2], value_of(e, "data-current-re") + "," + value_of(e, "data-current-im")) << line;
            }
        }
    }
    // Meshes: one mark per row of the mesh table.
    std::size_t rows = 0;
    for (const std::string& line : section_lines(report, "*** MESHES")) rows += line.rfind("mesh", 0) == 0;
    EXPECT_EQ(rows, m.meshes.size());
}

std::vector<std::string> fixtures() {
    std::vector<std::string> all;
    for (const char* dir : {ZOLMET_TEST_DIR "/golden", ZOLMET_TEST_DIR "/spice", ZOLMET_TEST_DIR "/badinput",
                            ZOLMET_EXAMPLES_DIR})
        for (const auto& f : fs::directory_iterator(dir))
            if (f.path().extension() == ".cir") all.push_back(f.path().string());
    std::sort(all.begin(), all.end());
    return all;
}

TEST(drawing, marks_of_every_fixture_match_the_report_in_dc_and_ac) {
    for (const std::string& path : fixtures()) {
        SCOPED_TRACE(path);
        run_result dc = analyze_file(path);
        marks_check(dc.report, marks_of(drawn(true)), false);
        run_result ac = analyze_file(path, 50);
        marks_check(ac.report, marks_of(drawn(true, 50)), true);
    }
}

TEST(drawing, circuit_as_read_has_every_element_and_grid_point_but_no_results) {
    box_recorder boxes;
    ASSERT_EQ(zolmet::RUN_COMPLETE, zolmet::circuit_read(divider.c_str()));
    EXPECT_EQ(std::vector<std::string>{"WARNING: unknown element (ignored): X9"}, boxes.texts());
    marks m = marks_of(drawn(false));
    // Read as an AC run reads it: the capacitor is there, with its value.
    EXPECT_EQ((std::vector<std::string>{"E1", "W_A1", "R_V2", "R1", "R2", "C1", "W1", "G1"}), names_of(m));
    EXPECT_EQ("C1   3,2 3,1  1e-6", m.titles[5]);
    EXPECT_EQ((std::vector<std::string>{"1,2", "2,2", "3,2", "1,1", "2,1", "3,1"}), m.points);
    EXPECT_EQ("2,2", m.terminals.at("2,2").at("data-point"));
    EXPECT_EQ(0u, m.terminals.at("2,2").count("data-node"));
    EXPECT_EQ(0u, element_named(m, "R1").count("data-branch"));
    EXPECT_EQ(0u, element_named(m, "R1").count("data-current"));
    EXPECT_TRUE(m.meshes.empty());
}

// A meter is what the reader read as one, not a name that looks like the
// name it stores a meter under: the user's resistor R_V1 and wire W_A1 stay
// a resistor and a wire, labelled as written; the meters V1 and A1 are meters.
TEST(drawing, meters_by_what_was_read_not_by_name) {
    std::string path = scratch_dir() + "/meters.cir";
    file_write(path, "E1 1,2 1,1 10\nR_V1 1,2 2,2 470\nW_A1 2,2 3,2\nV1 3,2 1,1 1e6\nA1 3,2 3,1\nR1 3,1 1,1 5\n"
                     "G1 1,1\n");
    ASSERT_EQ(zolmet::RUN_COMPLETE, zolmet::circuit_read(path.c_str()));
    zolmet::drawing_options options;
    zolmet::drawing_layout layout = zolmet::layout_create(options);
    // Elements by their line: the user's R_V1 and the voltmeter V1 are both
    // stored as R_V1.
    std::vector<zolmet::symbol_kind> symbols(zolmet::elem_n);
    for (const zolmet::element_mark& m : layout.elements) symbols[m.elem] = m.symbol;
    using zolmet::symbol_kind;
    EXPECT_EQ((std::vector<symbol_kind>{symbol_kind::source, symbol_kind::resistor, symbol_kind::wire,
                                        symbol_kind::voltmeter, symbol_kind::ammeter, symbol_kind::resistor,
                                        symbol_kind::ground}),
              symbols);
    std::vector<std::string> labels;
    for (const zolmet::label& l : layout.labels) labels.push_back(l.lines[0]);
    for (const char* written : {"R_V1", "W_A1", "V1", "A1"})
        EXPECT_EQ(1, std::count(labels.begin(), labels.end(), written)) << written;
}

// Marks that say what state a part is in: red loops after a short circuit,
// grey parts with no path to ground.
TEST(drawing, short_circuit_loops_are_red_and_floating_parts_grey) {
    analyze_file(golden_dir + "topo_short_example.cir");
    ASSERT_EQ(zolmet::STAGE_READ, zolmet::last_run_stage());
    std::string svg = drawn(true);
    marks m = marks_of(svg);
    EXPECT_EQ("short", element_named(m, "E1").at("data-state"));
    EXPECT_EQ("short", element_named(m, "W1").at("data-state"));
    EXPECT_NE(std::string::npos, svg.find("short circuits: the loops in red"));

    analyze_file(golden_dir + "full_floating.cir");
    m = marks_of(drawn(true));
    for (const char* floating : {"E2", "R3", "L1", "R4", "R6"})
        EXPECT_EQ("floating", element_named(m, floating).at("data-state")) << floating;
    for (const char* grounded : {"E1", "R1", "R2", "W1", "G1"})
        EXPECT_EQ(0u, element_named(m, grounded).count("data-state")) << grounded;
    EXPECT_EQ(0u, m.terminals.at("4,2").count("data-node"));
    EXPECT_EQ(0u, m.terminals.at("4,2").count("data-voltage"));
}

TEST(drawing, description_that_cannot_be_read_gives_only_the_legend) {
    analyze_file(divider);
    box_recorder boxes;
    EXPECT_EQ(zolmet::RUN_ENDED, zolmet::circuit_read("no/such/file.cir"));
    std::string svg = drawn(false);
    marks m = marks_of(svg);
    EXPECT_TRUE(m.elements.empty());
    EXPECT_TRUE(m.terminals.empty());
    EXPECT_NE(std::string::npos, svg.find("the description could not be read"));
}

// Names the tables may hold that are no grid point, or hold what XML must
// not carry raw, still give a well-formed picture with every element.
TEST(drawing, odd_terminal_names_and_markup_characters_stay_well_formed) {
    run_result run = analyze("R&1 1,1 <,\" 5\nR2 ab ab 7\nE1 1,1 &,& 3\nR3 _,_ _,_ 4\nG1 1,1\n");
    ASSERT_EQ(zolmet::RUN_COMPLETE, run.outcome);
    marks m = marks_of(drawn(true));
    marks_check(run.report, m, false);
    EXPECT_EQ(1u, m.terminals.count("<,\""));
    EXPECT_EQ(1u, m.terminals.count("ab"));
    EXPECT_EQ(0u, m.terminals.at("ab").count("data-point"));
    // Control bytes as their pictures, the rest as every output reads it.
    EXPECT_EQ("\u2401\u03b9&\u2421", zolmet::table_text("\x01\xe9&\x7f"));
}

// The drawing shows bytes that are not ASCII as the JSON, the messages and
// the plot do: UTF-8 as it stands, anything else (a noncharacter, a
// surrogate, an overlong form, a code point past U+10FFFF, a Windows-1253
// byte) read as Windows-1253, so that the SVG is always valid UTF-8.
TEST(drawing, names_are_shown_as_every_output_shows_them) {
    const std::pair<const char*, const char*> cases[] = {
        {"W_A\xc3\xa9", "W_A\u00e9"},
        {"\xcf\x86\xce\xaf\xce\xbb\xcf\x84\xcf\x81\xce\xbf.cir", "\u03c6\u03af\u03bb\u03c4\u03c1\u03bf.cir"},
        {"R\xef\xbf\xbe", "R\u03bf\u038f\u038e"},   // U+FFFE
        {"R\xed\xa0\x80", "R\u03bd\u00a0\u20ac"},   // a surrogate
        {"R\xc0\xaf", "R\u0390\u2015"},               // an overlong /
        {"R\xf4\x90\x80\x80", "R\u03c4\ufffd\u20ac\u20ac"},  // past U+10FFFF
        {"R\xe1", "R\u03b1"},                           // Windows-1253 alpha
    };
    for (const auto& [bytes, seen] : cases) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(seen, zolmet::table_text(bytes));
        EXPECT_EQ(zolmet::shown(bytes), zolmet::table_text(bytes));
        EXPECT_TRUE(zolmet::utf8_valid(zolmet::table_text(bytes)));
    }
}

// Random circuits on a 9 x 9 grid, the way they are drawn by hand: elements
// between neighbouring points, some diagonal, some two steps long, some
// side by side, sources, meters and ground connections.
std::string random_circuit(unsigned seed) {
    std::mt19937 random(seed);
    auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; };
    auto pick = [&](int n) { return static_cast<int>(random() % n); };
    std::ostringstream out;
    int count = 0;
    auto point = [](int x, int y) { return std::to_string(x) + "," + std::to_string(y); };
    auto element = [&](int x0, int y0, int x1, int y1) {
        static const char* const kinds[] = {"R", "R", "R", "R", "C", "L", "E", "W", "V", "A"};
        std::string kind = kinds[pick(10)];
        std::string name = kind + std::to_string(++count);
        out << name << " " << point(x0, y0) << " " << point(x1, y1);
        if (kind == "E") out << " " << 1 + pick(20);
        else if (kind == "C") out << " 1e-" << 3 + pick(4);
        else if (kind == "L") out << " 0.0" << 1 + pick(9);
        else if (kind == "R" || kind == "V" || (kind == "A" && chance(0.5))) out << " " << 10 * (1 + pick(100));
        out << "\n";
    };
    std::set<std::pair<int, int>> through;  // points a long element passes
    for (int k = 0; k < 3; k++) {
        int x = 1 + pick(7), y = 1 + pick(9);
        if (chance(0.5)) {
            element(x, y, x + 2, y);
            through.insert({x + 1, y});
        } else {
            element(y, x, y, x + 2);
            through.insert({y, x + 1});
        }
    }
    auto free = [&](int x, int y) { return through.count({x, y}) == 0; };
    for (int y = 1; y <= 9; y++)
        for (int x = 1; x <= 9; x++) {
            if (!free(x, y)) continue;
            if (x < 9 && free(x + 1, y) && chance(0.4)) {
                element(x, y, x + 1, y);
                if (chance(0.12)) element(x, y, x + 1, y);
            }
            if (y < 9 && free(x, y + 1) && chance(0.4)) {
                element(x, y, x, y + 1);
                if (chance(0.12)) element(x, y, x, y + 1);
            }
            if (x < 9 && y < 9 && free(x + 1, y + 1) && chance(0.06)) element(x, y, x + 1, y + 1);
            else if (x < 9 && y < 9 && free(x + 1, y) && free(x, y + 1) && chance(0.05)) element(x + 1, y, x, y + 1);
        }
    for (int k = 0; k < 2; k++) out << "G" << k + 1 << " " << point(1 + pick(9), 1 + pick(9)) << "\n";
    return out.str();
}

// Every label sits clear of every other label, symbol, ground symbol,
// arrow and terminal dot; every element has its name and every branch
// one arrow after a complete run.
void layout_check(const zolmet::drawing_layout& l) {
    using zolmet::boxes_overlap;
    std::vector<std::pair<zolmet::box, std::string>> solid;  // with what it is
    for (const auto& e : l.elements) {
        std::string name = zolmet::elem_name[e.elem];
        solid.push_back({e.symbol_box, "symbol of " + name});
        solid.push_back({e.ground_box, "ground symbol of " + name});
        if (e.arrow) solid.push_back({e.arrow_box, "current arrow on " + name});
    }
    for (const auto& t : l.terminals)
        if (t.shown) solid.push_back({{t.at.x - 3, t.at.y - 3, t.at.x + 3, t.at.y + 3}, zolmet::term_xy[t.term]});
    for (std::size_t a = 0; a < l.labels.size(); a++) {
        const zolmet::box& box = l.labels[a].where;
        ASSERT_LT(box.left, box.right) << l.labels[a].lines[0];
        for (std::size_t b = 0; b < a; b++)
            EXPECT_FALSE(boxes_overlap(box, l.labels[b].where)) << l.labels[a].lines[0] << " / " << l.labels[b].lines[0];
        for (const auto& [s, what] : solid) EXPECT_FALSE(boxes_overlap(box, s)) << l.labels[a].lines[0] << " / " << what;
        EXPECT_TRUE(box.left >= l.extent.left && box.right <= l.extent.right && box.top >= l.extent.top &&
                    box.bottom <= l.extent.bottom)
            << l.labels[a].lines[0];
    }
    std::map<std::string, int> arrows;
    for (const auto& e : l.elements) {
        EXPECT_GE(e.name_label, 0);
        for (const auto& a : e.attributes)
            if (a.name == "data-branch") arrows[a.value] += e.arrow;
    }
    if (zolmet::last_run_stage() == zolmet::STAGE_LAWS) {
        for (const auto& [branch, count] : arrows) EXPECT_EQ(1, count) << "branch " << branch;
    }
}

TEST(drawing, labels_clear_of_labels_and_symbols_on_random_grid_circuits) {
    for (unsigned seed = 1; seed <= 30; seed++) {
        std::string circuit = random_circuit(seed);
        SCOPED_TRACE("seed " + std::to_string(seed) + ":\n" + circuit);
        zolmet::drawing_options options;
        options.results = true;
        analyze(circuit);
        layout_check(zolmet::layout_create(options));
        options.freq = 1000;
        analyze(circuit, 1000);
        layout_check(zolmet::layout_create(options));
        if (testing::Test::HasFailure()) break;
    }
}

// Every character means itself in TeX whatever the document's encoding:
// the output is ASCII, specials escaped, no ligature formed, and other
// characters keep apart by their codes.
TEST(drawing, tex_text_is_ascii_and_escaped) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"R1", "R1"},
        {"470 \u03a9", "470 \\ensuremath{\\Omega}"},
        {"6.81 \u00b5A", "6.81 \\ensuremath{\\mu}A"},
        {"\u2220-2.7\u00b0", "\\ensuremath{\\angle}-2.7\\ensuremath{^\\circ}"},
        {"a \u00b7 DC", "a \\ensuremath{\\cdot} DC"},
        {"#$%&_{}", "\\#\\$\\%\\&\\_\\{\\}"},
        {"\\~^", "\\textbackslash{}\\textasciitilde{}\\textasciicircum{}"},
        {"<|>", "\\textless{}\\textbar{}\\textgreater{}"},
        {"--,,!`", "-{}-,{},!\\textasciigrave{}"},
        {"'\"", "\\textquotesingle{}\\textquotedbl{}"},
        {"\u00e9\u2401", "{\\'{e}}\\textless{}2401\\textgreater{}"},
        {"\u00ef\u00c5\u00df\u00d7\u00fe", "{\\\"{\\i}}{\\r{A}}{\\ss}\\ensuremath{\\times}\\textless{}FE\\textgreater{}"},
        // Greek: the first and last letters of each case, one TeX has only in
        // Latin, the accented ones, and the block's gap.
        {"\u0391\u03a9\u03b1\u03c9\u039f\u03bf",
         "\\ensuremath{\\mathrm{A}}\\ensuremath{\\Omega}\\ensuremath{\\alpha}\\ensuremath{\\omega}"
         "\\ensuremath{\\mathrm{O}}\\ensuremath{o}"},
        {"\u03ac\u038f\u03ca\u03c2\u03a2",
         "\\ensuremath{\\acute{\\alpha}}\\ensuremath{\\acute{\\Omega}}\\ensuremath{\\ddot{\\iota}}"
         "\\ensuremath{\\varsigma}\\textless{}3A2\\textgreater{}"},
    };
    for (const auto& [text, tex] : cases) EXPECT_EQ(tex, zolmet::tex_escaped(text)) << text;
}

TEST(drawing, numbers_rounded_for_reading) {
    struct reading {
        double v;
        int digits;
        const char* text;
    };
    const reading cases[] = {
        {3.189426, 3, "3.19 V"},    {0.01449739, 3, "14.5 mV"},  {6.810574e-06, 3, "6.81 \u00b5V"},
        {0, 3, "0 V"},              {-10, 3, "-10.0 V"},        {999.7, 3, "1.00 kV"},
        {999.7, 4, "999.7 V"},      {1e-18, 3, "1.00e-18 V"},   {123456, 2, "120 kV"},
        {4.7e15, 3, "4.70e+15 V"},  {0.5, 1, "500 mV"},
    };
    for (const reading& c : cases) EXPECT_EQ(c.text, zolmet::reading_number(c.v, c.digits, "V")) << c.v;
    EXPECT_EQ("\u2220-2.7\u00b0", zolmet::reading_angle(3.185, -0.1502, 3));
    EXPECT_EQ("\u2220180.00\u00b0", zolmet::reading_angle(-1, 0, 4));
    EXPECT_EQ("\u22200.0\u00b0", zolmet::reading_angle(1, -1e-9, 3));
    EXPECT_EQ("+1.449739e-02", zolmet::exact_number(0.01449739));
}

// The README shows examples/divider.svg; the test writes it afresh and
// fails when the checked-in picture was not the drawing as it is now.
TEST(drawing, readme_picture_of_the_divider_is_current) {
    analyze_file(divider);
    zolmet::drawing_options options;
    options.results = true;
    options.circuit_name = "divider.cir";
    std::string svg = zolmet::drawing_svg(options);
    std::string path = ZOLMET_EXAMPLES_DIR "/divider.svg";
    std::string checked_in = fs::exists(path) ? file_read(path) : "";
    if (checked_in != svg) file_write(path, svg);
    EXPECT_TRUE(checked_in == svg) << path << " was stale and has been written afresh: commit it";
}

}  // namespace
