// `zolmet sweep` as its own process: its values against the reports of
// `zolmet ac`, the known answers of an RC low-pass and a series RLC circuit
// read from its table, points where the run ends early, its argument
// checks, and the example plot of the README.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "results/sweep_table.h"
#include "tests/support.h"

namespace {

namespace fs = std::filesystem;
using namespace zolmet_test;

using csv_row = std::vector<std::string>;
using args = std::vector<std::string>;

std::string text_of(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

// The rows of a CSV table, quoted fields unquoted.
std::vector<csv_row> csv_parse(const std::string& text) {
    std::vector<csv_row> rows;
    csv_row row;
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); i++) {
        char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                field += text[++i];
            else if (c == '"')
                quoted = false;
            else
                field += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',' || c == '\n') {
            row.push_back(field);
            field.clear();
            if (c == '\n') rows.push_back(row), row.clear();
        } else {
            field += c;
        }
    }
    return rows;
}

// The column named `name` of the table, as numbers (NaN for an empty cell).
std::vector<double> column(const std::vector<csv_row>& table, const std::string& name) {
    std::size_t c = 0;
    while (c < table[0].size() && table[0][c] != name) c++;
    EXPECT_LT(c, table[0].size()) << name;
    std::vector<double> values;
    for (std::size_t r = 1; r < table.size() && c < table[0].size(); r++)
        values.push_back(table[r][c].empty() ? NAN : std::strtod(table[r][c].c_str(), nullptr));
    return values;
}

std::string printed(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%+13.6e", v);
    return text;
}

std::string sign_flipped(std::string text) {
    text[0] = text[0] == '-' ? '+' : '-';
    return text;
}

// A listing line of a report: "node  1: re,im  terminals" or
// "bran  1: re,im  start element end element end...".
struct listed_value {
    std::string re, im;
    std::vector<std::string> words;
};

std::vector<listed_value> listing(const std::string& report, const std::string& title) {
    std::vector<listed_value> lines;
    std::size_t at = report.find(title);
    EXPECT_NE(std::string::npos, at) << title;
    std::istringstream in(report.substr(at + title.size()));
    std::string line;
    while (std::getline(in, line) && !line.empty()) {
        std::istringstream words(line.substr(line.find(':') + 1));
        listed_value v;
        std::string value;
        words >> value;
        v.re = value.substr(0, value.find(','));
        v.im = value.substr(value.find(',') + 1);
        for (std::string w; words >> w;) v.words.push_back(w);
        lines.push_back(v);
    }
    return lines;
}

// Each element's first terminal, from the description's lines.
std::map<std::string, std::string> first_terminals(const std::string& description) {
    std::map<std::string, std::string> first;
    std::istringstream in(description);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string name, terminal;
        if (words >> name >> terminal && name[0] != '#') first[name] = terminal;
    }
    return first;
}

// At each frequency of a linear sweep, every terminal's voltage and every
// element's current as the sweep writes them, printed as the report prints
// them, are the report's text, by the sweep's own solver and by the
// report's (--exact); an element that runs against its branch has the
// branch current with the other sign.
TEST(sweep_cli, values_are_the_ac_reports_values) {
    for (const std::string& circuit :
         {golden_dir + "full_rlc.cir", golden_dir + "full_ladder.cir", divider}) {
        for (const char* solver : {"", "--exact"}) {
            const std::string name = circuit + " " + solver;
            std::string dir = scratch_dir();
            const std::vector<std::string> freqs = {"50", "150", "250"};
            std::vector<std::vector<listed_value>> nodes, branches;
            for (const std::string& f : freqs) {
                tool_run ac = run_tool({"ac", circuit, "-", f}, dir);
                ASSERT_EQ(0, ac.status) << name;
                nodes.push_back(listing(ac.out, "*** NODE VOLTAGES\n"));
                branches.push_back(listing(ac.out, "*** BRANCH CURRENTS\n"));
            }
            // The probes: each terminal's voltage, each element's current.
            args sweep_args = {"sweep", circuit, "50", "250", "3", "--lin"};
            if (*solver != '\0') sweep_args.push_back(solver);
            sweep_args.push_back("--probe");
            std::vector<std::pair<std::string, int>> terminal_node, element_branch;
            std::vector<int> element_sign;
            std::map<std::string, std::string> first = first_terminals(file_read(circuit));
            for (std::size_t n = 0; n < nodes[0].size(); n++)
                for (const std::string& t : nodes[0][n].words) {
                    sweep_args.push_back("v(" + t + ")");
                    terminal_node.push_back({t, int(n)});
                }
            for (std::size_t b = 0; b < branches[0].size(); b++) {
                const std::vector<std::string>& chain = branches[0][b].words;
                for (std::size_t w = 1; w < chain.size(); w += 2) {
                    std::string element = chain[w];
                    std::string own =
                        element.rfind("W_", 0) == 0 || element.rfind("R_", 0) == 0 ? element.substr(2) : element;
                    sweep_args.push_back("i(" + element + ")");
                    element_branch.push_back({element, int(b)});
                    element_sign.push_back(first[own] == chain[w - 1] ? +1 : -1);
                }
            }
            tool_run sweep = run_tool(sweep_args, dir);
            ASSERT_EQ(0, sweep.status) << name << ": " << sweep.err;
            std::vector<csv_row> table = csv_parse(sweep.out);
            ASSERT_EQ(4u, table.size()) << name;
            for (std::size_t k = 0; k < freqs.size(); k++) {
                EXPECT_EQ(freqs[k], table[k + 1][0]);
                for (const auto& [t, n] : terminal_node) {
                    double re = column(table, "v(" + t + ") re (V)")[k],
                           im = column(table, "v(" + t + ") im (V)")[k];
                    EXPECT_EQ(nodes[k][n].re, printed(re)) << name << " v(" << t << ") at " << freqs[k];
                    EXPECT_EQ(nodes[k][n].im, printed(im)) << name << " v(" << t << ") at " << freqs[k];
                }
                for (std::size_t e = 0; e < element_branch.size(); e++) {
                    const auto& [element, b] = element_branch[e];
                    double re = column(table, "i(" + element + ") re (A)")[k];
                    double im = column(table, "i(" + element + ") im (A)")[k];
                    const listed_value& listed = branches[k][b];
                    bool along = element_sign[e] == +1;
                    EXPECT_EQ(along ? listed.re : sign_flipped(listed.re), printed(re))
                        << name << " i(" << element << ")";
                    EXPECT_EQ(along ? listed.im : sign_flipped(listed.im), printed(im))
                        << name << " i(" << element << ")";
                }
            }
        }
    }
}

double relative(double expected, double actual) { return std::fabs(actual - expected) / std::fabs(expected); }

// RC low-pass, R = 1 kohm, C = 1 uF: at 1/(2 pi RC) the output is 3 dB down
// (1/sqrt 2) and 45 degrees behind. The middle frequency of the sweep is the
// corner frequency.
TEST(sweep_cli, rc_low_pass_corner) {
    std::string dir = scratch_dir();
    file_write(dir + "/rc.cir", "E1 1,2 1,1 1\nR1 1,2 2,2 1000\nC1 2,2 2,1 1e-6\nW1 2,1 1,1\nG1 1,1\n");
    const double corner = 1 / (2 * 3.141592653589793 * 1000 * 1e-6);
    tool_run r = run_tool({"sweep", "rc.cir", text_of(corner / 100), text_of(corner * 100), "5", "--probe",
                           "v(2,2)", "--csv", "rc.csv"},
                          dir);
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_EQ("", r.out);
    EXPECT_EQ("", r.err) << "no progress line when standard error is no terminal";
    std::vector<csv_row> table = csv_parse(file_read(dir + "/rc.csv"));
    ASSERT_EQ(6u, table.size());
    EXPECT_LT(relative(corner, column(table, "frequency (Hz)")[2]), 1e-12);
    EXPECT_LT(relative(20 * std::log10(1 / std::sqrt(2.0)), column(table, "v(2,2) magnitude (dB)")[2]), 1e-9);
    EXPECT_LT(relative(1 / std::sqrt(2.0), column(table, "v(2,2) magnitude (V)")[2]), 1e-9);
    EXPECT_LT(relative(-45, column(table, "v(2,2) phase (deg)")[2]), 1e-9);
    // A decade below and above: -0.0432 dB and -20.0432 dB.
    EXPECT_LT(relative(-10 * std::log10(1.0001), column(table, "v(2,2) magnitude (dB)")[0]), 1e-9);
    EXPECT_LT(relative(-10 * std::log10(1 + 1e4), column(table, "v(2,2) magnitude (dB)")[4]), 1e-9);
}

// Series RLC, R = 10 ohm, L = 10 mH, C = 1 uF: the current peaks at
// 1/(2 pi sqrt(LC)) at E/R, in phase with the source.
TEST(sweep_cli, series_rlc_peak) {
    std::string dir = scratch_dir();
    file_write(dir + "/rlc.cir",
               "E1 1,2 1,1 1\nR1 1,2 2,2 10\nL1 2,2 3,2 10e-3\nC1 3,2 3,1 1e-6\nW1 3,1 1,1\nG1 1,1\n");
    const double resonance = 1 / (2 * 3.141592653589793 * std::sqrt(10e-3 * 1e-6));
    tool_run r = run_tool({"sweep", "rlc.cir", text_of(resonance / 10), text_of(resonance * 10), "201",
                           "--probe", "i(R1)", "--csv", "-"},
                          dir);
    ASSERT_EQ(0, r.status) << r.err;
    std::vector<csv_row> table = csv_parse(r.out);
    std::vector<double> freq = column(table, "frequency (Hz)"),
                        current = column(table, "i(R1) magnitude (A)");
    ASSERT_EQ(201u, current.size());
    std::size_t peak = 0;
    for (std::size_t k = 1; k < current.size(); k++)
        if (current[k] > current[peak]) peak = k;
    EXPECT_EQ(100u, peak);
    EXPECT_LT(relative(resonance, freq[peak]), 1e-9);
    EXPECT_LT(relative(0.1, current[peak]), 1e-9);
    EXPECT_NEAR(0, column(table, "i(R1) phase (deg)")[peak], 1e-7);
    EXPECT_LT(relative(-20, column(table, "i(R1) magnitude (dB)")[peak]), 1e-9);
}

const char* const lc_loop = "E1 1,2 1,1 1\nL1 1,2 2,2 10e-3\nC1 2,2 2,1 1e-6\nW1 2,1 1,1\nG1 1,1\n";

// The LC loop cannot be solved at its resonance: that point is a row of
// empty cells and a gap in both panels, with one warning naming it; the
// sweep goes on, writes everything and exits 1.
TEST(sweep_cli, point_without_solution_is_a_gap_with_one_warning) {
    std::string dir = scratch_dir();
    file_write(dir + "/lc.cir", lc_loop);
    const double resonance = 1 / (2 * 3.141592653589793 * std::sqrt(10e-3 * 1e-6));
    tool_run r = run_tool({"sweep", "lc.cir", text_of(resonance / 100), text_of(resonance * 100), "5",
                           "--probe", "v(2,2)", "i(L1)", "--csv", "lc.csv", "--svg", "lc.svg"},
                          dir);
    EXPECT_EQ(1, r.status);
    std::vector<csv_row> table = csv_parse(file_read(dir + "/lc.csv"));
    ASSERT_EQ(6u, table.size());
    EXPECT_EQ(csv_row(table[3].size() - 1, ""), csv_row(table[3].begin() + 1, table[3].end()));
    for (std::size_t k : {1, 2, 4, 5}) EXPECT_NE("", table[k][1]) << k;
    EXPECT_EQ("zolmet sweep: warning: at " + table[3][0] +
                  " Hz the run ended early (cannot solve the linear system); no value for v(2,2), i(L1)\n",
              r.err);
    EXPECT_LT(relative(resonance, std::strtod(table[3][0].c_str(), nullptr)), 1e-12);
    // Two runs of two points per probe and panel, and the two legend swatches.
    std::string svg = file_read(dir + "/lc.svg");
    std::size_t polylines = 0;
    for (std::size_t at = svg.find("<polyline"); at != std::string::npos; at = svg.find("<polyline", at + 1))
        polylines++;
    EXPECT_EQ(2u * 2 * 2 + 2, polylines);

    // 0 Hz ends at the inductor's value; the node voltages are kept where
    // only the mesh system fails.
    file_write(dir + "/huge.cir", "E1 1,2 1,1 1\nR1 1,2 2,2 1\nL1 2,2 2,1 1e300\nW1 2,1 1,1\nG1 1,1\n");
    tool_run ends = run_tool(
        {"sweep", "lc.cir", "0", "10", "2", "--lin", "--probe", "v(2,2)", "--csv", "/dev/null"}, dir);
    EXPECT_EQ(1, ends.status);
    EXPECT_EQ(
        "zolmet sweep: warning: at 0 Hz the run ended early (L1 divides by zero or overflows (check "
        "its value and the frequency)); no value for v(2,2)\n",
        ends.err);
    tool_run mesh = run_tool({"sweep", "huge.cir", "1e-300", "1e10", "2", "--probe", "v(2,2)", "i(R1)"}, dir);
    EXPECT_EQ(1, mesh.status);
    table = csv_parse(mesh.out);
    ASSERT_EQ(3u, table.size());
    EXPECT_EQ("1e+10", table[2][0]);
    EXPECT_EQ("1", table[2][1]) << "the node voltage at the inductor's end";
    EXPECT_EQ("", table[2][6]);
    EXPECT_EQ(
        "zolmet sweep: warning: at 1e+10 Hz the run ended early (L1 divides by zero or overflows "
        "(check its value and the frequency)); no value for i(R1)\n",
        mesh.err);
}

// Each case fails before anything is written, naming the problem on the
// line before the command's usage line.
TEST(sweep_cli, bad_arguments_exit_2_with_the_problem_named) {
    const std::vector<std::pair<args, std::string>> cases = {
        {{}, "CIRCUIT, FROM, TO and POINTS are needed"},
        {{"c.cir", "10", "1000", "--probe", "v(2,2)"}, "CIRCUIT, FROM, TO and POINTS are needed"},
        {{"c.cir", "0", "1000", "5", "--probe", "v(2,2)"}, "FROM must be above 0 for a logarithmic sweep"},
        {{"c.cir", "-10", "1000", "5", "--probe", "v(2,2)"}, "FROM must be above 0 for a logarithmic sweep"},
        {{"c.cir", "-10", "1000", "5", "--lin", "--probe", "v(2,2)"}, "FROM must not be negative"},
        {{"c.cir", "1000", "10", "5", "--probe", "v(2,2)"}, "TO must be above FROM"},
        {{"c.cir", "10", "10", "5", "--lin", "--probe", "v(2,2)"}, "TO must be above FROM"},
        // A text that is not a number is named, with the argument it stands for.
        {{"c.cir", "1k", "10k", "5", "--probe", "v(2,2)"}, "FROM must be a plain decimal number of hertz: 1k\n"},
        {{"c.cir", "10", "inf", "5", "--probe", "v(2,2)"}, "TO must be a plain decimal number of hertz: inf\n"},
        {{"c.cir", " 10", "1000", "5", "--probe", "v(2,2)"}, "FROM must be a plain decimal number of hertz:  10\n"},
        {{"c.cir", "10", "1000 ", "5", "--probe", "v(2,2)"}, "TO must be a plain decimal number of hertz: 1000 \n"},
        {{"c.cir", "10", "1000", " 5", "--probe", "v(2,2)"}, "POINTS must be a whole number from 2 to 10000:  5\n"},
        {{"c.cir", "10", "1000", "1", "--probe", "v(2,2)"}, "POINTS must be a whole number from 2 to 10000: 1\n"},
        {{"c.cir", "10", "1000", "5.5", "--probe", "v(2,2)"}, "POINTS must be a whole number from 2 to 10000: 5.5\n"},
        {{"c.cir", "10", "1000", "10001", "--probe", "v(2,2)"},
         "POINTS must be a whole number from 2 to 10000: 10001\n"},
        {{"c.cir", "10", "1000", "-3", "--probe", "v(2,2)"}, "POINTS must be a whole number from 2 to 10000: -3\n"},
        {{"c.cir", "10", "1000", "5"}, "--probe names what to follow"},
        {{"c.cir", "10", "1000", "5", "--probe", "v(2,2)", "v(2,2)", "v(2,2)", "v(2,2)", "v(2,2)", "v(2,2)", "v(2,2)",
          "v(2,2)", "v(2,2)", "v(2,2)", "v(2,2)", "v(2,2)", "v(2,2)", "v(2,2)", "v(2,2)", "v(2,2)", "v(2,2)", "v(2,2)",
          "v(2,2)", "v(2,2)", "v(2,2)"},
         "at most 20 probes"},
        {{"c.cir", "10", "1000", "5", "--probe", "v(2,2"},
         "a probe is v(x,y), v(NAME) or i(NAME), not v(2,2"},
        {{"c.cir", "10", "1000", "5", "--probe", "p(R1)"},
         "a probe is v(x,y), v(NAME) or i(NAME), not p(R1)"},
        {{"c.cir", "10", "1000", "5", "--probe", "v()"}, "a probe is v(x,y), v(NAME) or i(NAME), not v()"},
        {{"c.cir", "10", "1000", "5", "--probe", "v(9,9)"},
         "c.cir has no terminal or element 9,9 (probe v(9,9))"},
        {{"c.cir", "10", "1000", "5", "--probe", "v(2,2)", "I(R9)"}, "c.cir has no element R9 (probe i(R9))"},
        {{"c.cir", "10", "1000", "5", "--probe", "i(2,2)"}, "c.cir has no element 2,2 (probe i(2,2))"},
        {{"twice.cir", "10", "1000", "5", "--probe", "i(R1)"}, "several elements are named R1 (probe i(R1))"},
        {{"c.cir", "10", "1000", "5", "--probe", "v(2,2)", "--svg", "-", "--csv", "-"},
         "the table and the plot cannot both go to"},
        {{"c.cir", "10", "1000", "5", "--probe", "v(2,2)", "--log"}, "unknown option --log"},
        {{"c.cir", "10", "1000", "5", "--probe", "v(2,2)", "--csv", "./c.cir"},
         "./c.cir is the circuit description c.cir"},
        {{"c.cir", "10", "1000", "5", "--probe", "v(2,2)", "--svg", "link.cir"},
         "link.cir is the circuit description c.cir"},
        {{"c.cir", "10", "1000", "5", "--probe", "v(2,2)", "--csv", "x", "--svg", "x"},
         "the table and the plot need two files"},
        {{"c.cir", "10", "1000", "5", "--probe"}, "--probe needs a value"},
    };
    for (const auto& [case_args, problem] : cases) {
        std::string shown;
        for (const std::string& a : case_args) shown += a + " ";
        std::string dir = scratch_dir();
        file_write(dir + "/c.cir", lc_loop);
        file_write(dir + "/twice.cir", "E1 1,2 1,1 1\nR1 1,2 2,2 1\nR1 2,2 2,1 1\nW1 2,1 1,1\nG1 1,1\n");
        fs::create_symlink("c.cir", dir + "/link.cir");
        args all = {"sweep", "--csv", "out.csv", "--svg", "out.svg"};
        all.insert(all.end(), case_args.begin(), case_args.end());
        tool_run r = run_tool(all, dir);
        EXPECT_EQ(2, r.status) << shown;
        EXPECT_EQ(0u, r.err.find("zolmet sweep: ")) << shown << ": " << r.err;
        EXPECT_NE(std::string::npos, r.err.find(problem)) << shown << ": " << r.err;
        EXPECT_NE(std::string::npos,
                  r.err.find("\nusage: zolmet sweep CIRCUIT FROM TO POINTS --probe WHAT... [--lin]"))
            << shown << ": " << r.err;
        EXPECT_EQ("", r.out) << shown;
        EXPECT_FALSE(fs::exists(dir + "/out.csv")) << shown;
        EXPECT_FALSE(fs::exists(dir + "/out.svg")) << shown;
        EXPECT_EQ(lc_loop, file_read(dir + "/c.cir")) << shown;
        EXPECT_FALSE(fs::exists(dir + "/x")) << shown;
    }
}

// A description that cannot be read, a voltage with no path to ground and
// an output that cannot be written end with 1.
TEST(sweep_cli, run_problems_exit_1) {
    std::string dir = scratch_dir();
    tool_run missing = run_tool({"sweep", "missing.cir", "10", "100", "2", "--probe", "v(1,1)"}, dir);
    EXPECT_EQ(1, missing.status);
    EXPECT_EQ("ERROR: cannot open input file\n", missing.err);

    tool_run floating = run_tool({"sweep", golden_dir + "full_floating.cir", "10", "100", "2", "--probe",
                                  "i(R3)", "v(R3)", "--csv", "f.csv"},
                                 dir);
    EXPECT_EQ(1, floating.status);
    EXPECT_EQ("zolmet sweep: v(R3) has no voltage: a terminal of the element has no path to ground\n",
              floating.err);
    EXPECT_FALSE(fs::exists(dir + "/f.csv"));

    file_write(dir + "/lc.cir", lc_loop);
    tool_run unwritable = run_tool(
        {"sweep", "lc.cir", "10", "100", "2", "--probe", "v(2,2)", "--svg", "no/such/dir/plot.svg"}, dir);
    EXPECT_EQ(1, unwritable.status);
    EXPECT_EQ("zolmet sweep: cannot write no/such/dir/plot.svg\n", unwritable.err);

    tool_run full =
        run_tool({"sweep", "lc.cir", "10", "100", "2", "--probe", "v(2,2)", "--csv", "/dev/full"}, dir);
    EXPECT_EQ(1, full.status);
    EXPECT_EQ("zolmet sweep: cannot write /dev/full\n", full.err);

    tool_run help = run_tool({"sweep", "--help"}, dir);
    EXPECT_EQ(0, help.status);
    EXPECT_EQ(0u, help.out.find("usage: zolmet sweep CIRCUIT FROM TO POINTS --probe WHAT... [--lin]")) << help.out;
    // The help says the limits the sweep holds to.
    EXPECT_NE(std::string::npos, help.out.find("(2 to " + std::to_string(zolmet::SWEEP_POINTS_MAX) + ")"));
    EXPECT_NE(std::string::npos, help.out.find("(at most " + std::to_string(zolmet::SWEEP_PROBES_MAX) + ";"));
}

// Names are the user's bytes: in the plot a control character is escaped
// and a byte that is not UTF-8 is read as the messages read it, so that the
// SVG stays well-formed XML.
TEST(sweep_cli, plot_texts_from_the_users_bytes_are_fit_for_xml) {
    std::string dir = scratch_dir();
    std::string circuit = "a\x01\xff.cir";
    file_write(dir + "/" + circuit, "E\x01 1,2 1,1 1\nR1 1,2 1,1 1\nG1 1,1\n");
    tool_run r = run_tool({"sweep", circuit, "10", "100", "2", "--probe", "i(E\x01)", "--svg", "p.svg"}, dir);
    ASSERT_EQ(0, r.status) << r.err;
    std::string svg = file_read(dir + "/p.svg");
    EXPECT_NE(std::string::npos, svg.find(">a\\x01\xef\xbf\xbd.cir: AC sweep")) << svg;
    EXPECT_NE(std::string::npos, svg.find(">i(E\\x01)<")) << svg;
    auto control = [](unsigned char c) { return c < 0x20 && c != '\n'; };
    EXPECT_EQ(svg.end(), std::find_if(svg.begin(), svg.end(), control));
}

// What ends an AC run ends the sweep's point the same way, with its
// message: a short circuit (which the AC report lists in itself) is said on
// standard error and nothing is swept; a frequency where the voltage laws'
// values overflow (C1's voltage at resonance) is a gap with C1 named, as
// the AC run ends there with an error.
TEST(sweep_cli, what_ends_an_ac_run_ends_the_sweep) {
    std::string dir = scratch_dir();
    file_write(dir + "/short.cir", "E1 1,2 1,1 10\nW1 1,2 1,1\nG1 1,1\n");
    tool_run shorted = run_tool({"sweep", "short.cir", "10", "100", "3", "--probe", "v(1,2)", "--csv", "s.csv"}, dir);
    EXPECT_EQ(1, shorted.status);
    EXPECT_EQ("zolmet sweep: short circuit: the loop 1,2 1,1 1,2 through E1 (line 1) W1 (line 2) has no impedance; "
              "the run stops here\n",
              shorted.err);
    EXPECT_FALSE(fs::exists(dir + "/s.csv"));

    file_write(dir + "/resonance.cir",
               "E1 1,2 1,1 8.35737e+222\nR1 1,2 2,2 0.690721\nL1 2,2 3,2 1.22069e-167\nC1 3,2 3,1 6.31461e-106\n"
               "W1 3,1 1,1\nG1 1,1\n");
    const std::string freq = "1.8127741671423968e+135";
    const std::string overflow = "C1 divides by zero or overflows (check its value and the frequency)";
    tool_run ac = run_tool({"ac", "resonance.cir", "-", freq}, dir);
    EXPECT_EQ(1, ac.status);
    EXPECT_EQ("ERROR: " + overflow + "\n", ac.err);
    for (const char* solver : {"--quiet", "--exact"}) {
        SCOPED_TRACE(solver);
        tool_run sweep =
            run_tool({"sweep", "resonance.cir", freq, "1.9e135", "2", "--lin", "--probe", "i(R1)", solver}, dir);
        EXPECT_EQ(1, sweep.status);
        EXPECT_EQ(0u, sweep.err.find("zolmet sweep: warning: at " + freq + " Hz the run ended early (" + overflow +
                                     "); no value for i(R1)\n"))
            << sweep.err;
        std::vector<csv_row> table = csv_parse(sweep.out);
        ASSERT_EQ(3u, table.size());
        EXPECT_EQ(csv_row({freq, "", "", "", "", ""}), table[1]);
    }
}

// The table's header holds the user's names as they are, quoted where they
// hold a line end, a comma or a quote (RFC 4180), and in UTF-8: a lone CR
// in a name does not split the header, a noncharacter is read as every
// output reads it.
TEST(sweep_cli, table_header_fields_are_quoted_and_utf8) {
    std::string dir = scratch_dir();
    file_write(dir + "/odd.cir", "E1 1,2 1,1 1\nR\r\"x 1,2 2,2 1\nR\xef\xbf\xbe 2,2 1,1 1\nG1 1,1\n");
    tool_run r = run_tool({"sweep", "odd.cir", "10", "100", "3", "--probe", "i(R\r\"x)", "i(R\xef\xbf\xbe)"}, dir);
    ASSERT_EQ(0, r.status) << r.err;
    std::vector<csv_row> table = csv_parse(r.out);
    ASSERT_EQ(4u, table.size()) << r.out;
    ASSERT_EQ(11u, table[0].size());
    EXPECT_EQ("i(R\r\"x) re (A)", table[0][1]);
    EXPECT_EQ(0u, r.out.find("frequency (Hz),\"i(R\r\"\"x) re (A)\","));
    EXPECT_EQ("i(R\u03bf\u038f\u038e) re (A)", table[0][6]);
    EXPECT_TRUE(zolmet::utf8_valid(r.out));
}

// The README's plot of examples/filter.cir is what the tool draws today.
TEST(sweep_cli, example_plot_is_up_to_date) {
    std::string dir = scratch_dir();
    tool_run r = run_tool({"sweep", ZOLMET_EXAMPLES_DIR "/filter.cir", "10", "100000", "401", "--probe",
                           "v(3,2)", "v(R1)", "v(L1)", "--svg", "filter.svg"},
                          dir);
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_TRUE(file_read(dir + "/filter.svg") == file_read(ZOLMET_EXAMPLES_DIR "/filter.svg"))
        << "examples/filter.svg is stale; regenerate it with\n"
           "  ./build/zolmet sweep examples/filter.cir 10 100000 401 --probe 'v(3,2)' 'v(R1)' 'v(L1)' "
           "--svg examples/filter.svg";
}

}  // namespace
