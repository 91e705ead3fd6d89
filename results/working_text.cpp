// The worked solution in text: both systems written out term by term, the
// solution, the branch currents, Kirchhoff's laws and the power balance.

#include "results/working_text.h"

#include <cmath>
#include <cstdio>

#include "analysis/model/kinds.h"
#include "analysis/model/tables.h"
#include "analysis/run/analyze.h"
#include "analysis/topology/topology.h"
#include "results/text.h"

namespace zolmet {

namespace {

// The minus sign U+2212, three bytes in UTF-8. starts_minus and signed_join count on that length.
const char* const MINUS = "\xE2\x88\x92";

// Six significant digits, for reading and not for exact values: 12345678 gives 1.23457e+07. Only a
// leading minus is replaced, so the one in an exponent stays ASCII.
std::string g6(double x) {
    if (x == 0) x = 0;  // -0 is shown as 0
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6g", x);
    std::string s = buffer;
    return s[0] == '-' ? MINUS + s.substr(1) : s;
}

// Recognises MINUS only, not an ASCII hyphen. A text shorter than three bytes simply compares
// unequal.
bool starts_minus(const std::string& s) { return s.compare(0, 3, MINUS) == 0; }

std::string name(int e) { return shown(elem_name[e]); }


// A row 1, 0, -1 of mesh_B gives "branch 1 along, 3 against".
std::string mesh_branches(int l) {
    std::string s;
    for (int b = 0; b < bran_n; b++)
        if (mesh_B[l][b] != 0)
            s += (s.empty() ? "branch " : ", ") + std::to_string(b + 1) + (mesh_B[l][b] > 0 ? " along" : " against");
    return s;
}

std::string unknown_meaning(const unknown& u) {
    if (u.node >= 0) return "the voltage of node " + std::to_string(u.node) + " (" + node_terminals_text(u.node) + ")";
    if (u.element >= 0) return "the current through " + name(u.element) + " from its first terminal to its second";
    return "the current of mesh " + std::to_string(u.mesh + 1) + " (" + mesh_branches(u.mesh) + ")";
}

// Which equation a row is, in words.
std::string row_title(const equations& s, std::size_t i, bool node) {
    // Row i is described by unknown i, so the rows and the unknowns must be in the same order.
    const unknown& u = s.unknowns[i];
    if (!node) return "Mesh " + std::to_string(u.mesh + 1) + " (" + mesh_branches(u.mesh) + "): the voltages round it add up to 0";
    if (u.node >= 0) return "Node " + std::to_string(u.node) + " (" + node_terminals_text(u.node) + "): the currents that leave it add up to 0";
    return "Source " + name(u.element) + ": its first terminal less its second is its value";
}

// A coefficient or right-hand side: its terms by name, or by value.
std::string entry_text(const entry& x, bool names) {
    // An entry without terms gives no pieces, which signed_join turns into "0".
    std::vector<std::string> pieces;
    for (const term& t : x.terms) pieces.push_back(names ? shown(t.as) : value_text(t.value));
    return signed_join(pieces);
}

// One equation in three lines: names, numbers, the coefficients added up.
void row_print(std::string& out, const equations& s, const system_row& r, bool node) {
    // The three lists grow in step, one piece for each coefficient. Terms of 0.5 and 0.25 for an
    // unknown x appear as (0.5 + 0.25)·x in the second line and as 0.75·x in the third.
    std::vector<std::string> names, numbers, sums;
    for (const entry& c : r.coefficients) {
        const std::string& u = s.unknowns[c.column].name;
        names.push_back("(" + entry_text(c, true) + ")\xC2\xB7" + u);
        numbers.push_back("(" + entry_text(c, false) + ")\xC2\xB7" + u);
        sums.push_back(value_text(c.value) + "\xC2\xB7" + u);
    }
    // Pieces of the first two lines open with a bracket, so they are joined by plus signs and a
    // minus stays inside its bracket. In the third line a negative real sum such as −2·x becomes "
    // − 2·x".
    out += "    " + signed_join(names) + " = " + entry_text(r.rhs, true) + "\n";
    out += "    " + signed_join(numbers) + " = " + entry_text(r.rhs, false) + "\n";
    out += "    " + signed_join(sums) + " = " + value_text(r.rhs.value) + "\n";
    if (r.coefficients.empty())
        out += node ? "    Every coefficient is 0: no element at this node has an admittance.\n"
                    : "    Every coefficient is 0: no element round this mesh has an impedance.\n";
}

void solution_print(std::string& out, const equations& s) {
    if (!s.solved) {
        out += "  The system cannot be solved.\n";
        return;
    }
    out += "  Solution:\n";
    for (std::size_t i = 0; i < s.unknowns.size(); i++)
        out += "    " + s.unknowns[i].name + " = " + value_text(s.solution[i]) + " " + s.unknowns[i].unit + "\n";
}

// The order of printing is unknowns, rows, solution, so that a name is explained before an
// equation uses it. A system without unknowns ends early, whether or not it is marked solved.
void system_print(std::string& out, const char* title, const equations& s, bool node) {
    out += std::string("\n") + title + "\n";
    if (s.unknowns.empty()) {
        out += "  No unknowns: nothing to solve.\n";
        return;
    }
    out += "  Unknowns:\n";
    for (const unknown& u : s.unknowns) out += "    " + u.name + ": " + unknown_meaning(u) + "\n";
    for (std::size_t i = 0; i < s.rows.size(); i++) {
        out += "  " + row_title(s, i, node) + "\n";
        row_print(out, s, s.rows[i], node);
    }
    solution_print(out, s);
}

void branches_print(std::string& out, const working& w) {
    out += "\nBranch currents from the mesh currents (along each branch, start to end)\n";
    for (const branch_sum& b : w.branches) {
        std::vector<std::string> names;
        // The sign goes in front of the name as MINUS, and signed_join makes an operator of it.
        // This reads the unknowns of the mesh system by mesh index, so explain_text calls the
        // function only after that system is solved.
        for (auto [l, sign] : b.meshes) names.push_back((sign < 0 ? MINUS : "") + w.mesh.unknowns[l].name);
        std::string ib = "  Ib" + std::to_string(b.branch + 1) + " = ";
        out += b.meshes.empty() ? ib + "0 A (in no mesh)\n" : ib + signed_join(names) + " = " + value_text(b.value) + " A\n";
    }
}

void laws_print(std::string& out, const working& w) {
    out += "\nKirchhoff's laws with these values\n";
    for (const law_line& line : w.laws) {
        // A line with a node of 0 or more is a current law; otherwise line.mesh is used and it is
        // a voltage law.
        bool current = line.node >= 0;
        std::vector<std::string> names, values;
        for (const law_term& t : line.terms) {
            names.push_back((t.sign < 0 ? MINUS : "") + std::string(current ? "I(" : "V(") + name(t.element) + ")");
            // The value is joined as it stands, while t.sign is applied to the name only; the
            // printed sum holds only if t.value already carries the sign.
            values.push_back(value_text(t.value));
        }
        const char* unit = current ? " A" : " V";
        out += current ? "  Node " + std::to_string(line.node) + ": " : "  Mesh " + std::to_string(line.mesh + 1) + ": ";
        out += signed_join(names) + " = " + signed_join(values) + " = " + value_text(line.residual) + unit + "\n";
    }
}

void power_print(std::string& out, const working& w) {
    const power_balance& p = w.power;
    const char* unit = w.ac ? " VA" : " W";
    out += "\nPower absorbed by each element";
    if (w.ac)
        out += p.peak ? " (S = V\xC2\xB7I*/2, the phasors taken as amplitudes)"
                      : " (S = V\xC2\xB7I*, the phasors taken as rms values)";
    else
        out += " (P = V\xC2\xB7I)";
    out += "\n";
    for (const elem_power& x : p.elements) {
        // An element that joins its terminals has no voltage across it: no power.
        if (rules_of(elem_kind(x.element)).zero_impedance[w.ac ? ANAL_AC : ANAL_DC]) continue;
        out += "  " + name(x.element) + ": ";
        std::string i = value_text(x.current);
        // The star marks the conjugate and must apply to the whole current, so a value without
        // brackets gets them: j3 becomes (j3)*, while (1 + j2) becomes (1 + j2)* without a second
        // pair.
        if (w.ac) i = (i[0] == '(' ? i : "(" + i + ")") + "*";
        out += value_text(x.voltage) + " V \xC2\xB7 " + i +
               " A" + (w.ac && p.peak ? " / 2" : "") + " = " + value_text(x.power) + unit + "\n";
    }
    // The totals come from the balance itself, so the elements skipped above do not change what is
    // printed here.
    out += "  Delivered by the sources: " + value_text(p.delivered) + unit + "\n";
    out += "  Absorbed by the rest: " + value_text(p.absorbed) + unit + "\n";
    out += "  Residual: " + value_text(p.residual) + unit + "\n";
}

// Where the run ended, and what the working therefore leaves out.
std::string ended_text(const working& w) {
    // The stage is the last one completed, so the text speaks of the step after it. There, built
    // tells a system that could not be solved from one that was never set up.
    switch (w.stage) {
    case STAGE_NONE: return "The circuit could not be read: there is no working.\n";
    case STAGE_READ:
        return "The run ended after reading the circuit (at short circuits, or a circuit it cannot analyse; zolmet "
               "check names them): there is no working.\n";
    case STAGE_TOPOLOGY:
        return w.node.built ? "The run ended in the node analysis, whose system cannot be solved: there is no "
                              "working past it.\n"
                            : "The run ended in the node analysis before its system was built (the messages say "
                              "why): there is no working.\n";
    // Would also catch a run that got as far as the laws, so explain_text calls this only for
    // stages before STAGE_LAWS.
    default:
        return w.mesh.built ? "The run ended in the mesh analysis, whose system cannot be solved: there are no "
                              "branch currents, laws or powers.\n"
                            : "The run ended in the mesh analysis before its system was built (the messages say "
                              "why): there are no branch currents, laws or powers.\n";
    }
}

}  // namespace

// Joins signed pieces into a sum, turning their signs into operators: "+a", "−b", "c" give "a − b
// + c". The first piece keeps its minus without a blank but loses a plus.
std::string signed_join(const std::vector<std::string>& pieces) {
    std::string out;
    for (std::size_t i = 0; i < pieces.size(); i++) {
        std::string p = pieces[i];
        if (i == 0) {
            out = p[0] == '+' ? p.substr(1) : p;
        } else if (starts_minus(p)) {
            // Drops the three bytes of MINUS, which is written again with blanks round it.
            out += " " + std::string(MINUS) + " " + p.substr(3);
        } else {
            out += " + " + (p[0] == '+' ? p.substr(1) : p);
        }
    }
    return out.empty() ? "0" : out;
}

std::string analysis_text(const working& w, double freq) {
    return w.ac ? "AC analysis at " + g6(freq) + " Hz (\xCF\x89 = " + g6(w.omega) + " rad/s)" : "DC analysis";
}

std::string node_terminals_text(int n) {
    std::string s;
    for_each_cell(node_terms[n], terms_next, [&](int c) { s += (s.empty() ? "" : " ") + shown(term_xy[terms_term[c]]); });
    return s;
}

// The sign of the imaginary part is taken out first so that it stands before the j: 3 gives "3",
// -2j gives "−j2" and 3-4j gives "(3 − j4)". The brackets keep a two-part value together when a
// unit or factor follows. The zero tests are exact, so a tiny rounding remainder is still shown.
std::string value_text(cvalue v) {
    if (v.imag() == 0) return g6(v.real());
    std::string im = g6(std::fabs(v.imag()));
    if (v.real() == 0) return (v.imag() < 0 ? MINUS : "") + std::string("j") + im;
    return "(" + g6(v.real()) + (v.imag() < 0 ? " " + std::string(MINUS) + " j" : " + j") + im + ")";
}

// Prints the parts that exist, in the order in which the run produces them. The stage comparison
// relies on the stages being numbered in that order. circuit must not be null, as its length is
// taken.
std::string explain_text(const char* circuit, const working& w, double freq) {
    std::string out = "The working of " + shown(circuit) + ", " + analysis_text(w, freq) + "\n";
    if (w.node.built) system_print(out, "Modified node analysis", w.node, true);
    if (w.mesh.built) {
        system_print(out, "Mesh analysis", w.mesh, false);
        if (w.mesh.solved) branches_print(out, w);
    }
    if (!w.laws.empty()) laws_print(out, w);
    if (w.power.built) power_print(out, w);
    if (w.stage < STAGE_LAWS) out += "\n" + ended_text(w);
    return out;
}

}  // namespace zolmet
