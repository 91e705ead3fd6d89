// The Thevenin and Norton equivalents and the superposition in text: each
// value with the circuit that gives it, the unknown it is, and the number.

#include "results/equivalents_text.h"

#include "analysis/model/tables.h"
#include "results/text.h"
#include "results/working_text.h"

namespace zolmet {

namespace {

// Lays out two plain-text reports, each by appending to one string section by section. The
// equivalents and the contributions arrive already solved, and the print helpers choose the
// wording, the order and the cases to leave out. Names and kinds of elements and terminals come
// from the global circuit tables instead, so those must still hold the circuit that the arguments
// were computed from. Symbols outside ASCII are written as UTF-8 bytes.
const char* const OHM = " \xCE\xA9";  // U+03A9

std::string name(int e) { return shown(elem_name[e]); }

std::string node_voltage_name(int n) { return "V" + std::to_string(n); }

// "V2 − V0": the voltage between the nodes of A and B.
std::string between(const equivalent& q) {
    return node_voltage_name(q.node_a) + " \xE2\x88\x92 " + node_voltage_name(q.node_b);
}

std::string between_values(const equivalent& q, const std::vector<cvalue>& solution) {
    std::string b = value_text(node_voltage_of(q.node_b, solution));
    // Only a second value that opens with the three bytes of the minus sign U+2212 needs brackets:
    // 5 and −3 become "5 − (−3)", while 5 and 3 stay "5 − 3".
    if (b.compare(0, 3, "\xE2\x88\x92") == 0) b = "(" + b + ")";
    return value_text(node_voltage_of(q.node_a, solution)) + " \xE2\x88\x92 " + b;
}

// Joins the names of the 'E' elements in table order, such as "E1, E2". The phrase for an empty
// list has to read well inside the brackets that impedance_print puts round the result.
std::string sources_zeroed() {
    std::string s;
    for (int e = 0; e < elem_n; e++)
        if (elem_kind(e) == 'E') s += (s.empty() ? "" : ", ") + name(e);
    return s.empty() ? "there is none" : s;
}

void impedance_print(std::string& out, const working& w, const equivalent& q) {
    out += "\nEquivalent impedance: every source set to 0 V, a short (" + sources_zeroed() +
           "), and 1 A into A and out of B\n";
    out += "  the node system with the right-hand side";
    // Ground is node 0 and has no row of its own, so a terminal there adds no entry: A on node 2
    // with B on node 0 gives "1 in the row of node 2, 0 elsewhere".
    if (q.node_a > 0) out += " 1 in the row of node " + std::to_string(q.node_a);
    if (q.node_a > 0 && q.node_b > 0) out += ",";
    // The literal is split after the minus sign because a hex escape takes in every hex digit that
    // follows it, and the 1 would become part of \x92.
    if (q.node_b > 0) out += " \xE2\x88\x92" "1 in the row of node " + std::to_string(q.node_b);
    out += ", 0 elsewhere, gives\n";
    // One index reads both lists, so q.tested must hold a value for each node unknown, in the same
    // order.
    for (std::size_t i = 0; i < w.node.unknowns.size(); i++)
        out += "    " + w.node.unknowns[i].name + " = " + value_text(q.tested[i]) + " " + w.node.unknowns[i].unit + "\n";
    // With 1 A driven through, the voltage between A and B is the impedance as a number: 3 V
    // stands for 3 Ω.
    out += "  Z_th = (" + between(q) + ") / 1 A = (" + between_values(q, q.tested) + ") / 1 A = " +
           value_text(q.impedance) + OHM + "\n";
}

void current_print(std::string& out, const equivalent& q) {
    out += "\nShort-circuit current: A and B joined by a wire, the sources as they are; the wire's current\n"
           "I_AB from A to B is one more unknown of the node system, " + between(q) + " = 0 one more equation\n";
    if (!q.has_current) {
        out += "  none: " + q.no_current + "\n";
        return;
    }
    // The quotient is worked out here beside q.current, so the reader can compare two routes to
    // one value: 12 V over 4 Ω gives 3 A.
    out += "  I_sc = I_AB = " + value_text(q.current) + " A (check: V_AB / Z_th = " + value_text(q.voltage) + " / " +
           value_text(q.impedance) + " = " + value_text(q.voltage / q.impedance) + " A)\n";
}

void load_print(std::string& out, const working& w, const equivalent& q) {
    out += "\nThe load that takes the most power\n";
    if (!q.has_load) {
        out += "  none: " + q.no_load + "\n";
        return;
    }
    double r = q.impedance.real();
    if (w.ac) {
        // The conjugate load cancels the reactance: for Z_th = 3 + j4 it is 3 − j4, which leaves 6
        // Ω of pure resistance in the loop. That is why only the real part r enters the power
        // below.
        out += "  Z_L = Z_th* = " + value_text(q.load) + OHM + "\n";
        bool peak = w.power.peak;
        // std::norm is the squared magnitude. Amplitudes carry half the mean power of equal rms
        // values, hence 8 in place of 4: |V_AB| = 10 and Re Z_th = 5 give 100 / 20 = 5 W for rms
        // values and 100 / 40 = 2.5 W for amplitudes. q.power is printed as received, so it must
        // have been computed by the same convention.
        out += std::string("  P_max = |V_AB|\xC2\xB2 / (") + (peak ? "8" : "4") + " Re Z_th) = " +
               value_text(std::norm(q.voltage)) + " / " + value_text((peak ? 8 : 4) * r) + " = " +
               value_text(q.power) + " W (the phasors taken as " + (peak ? "amplitudes" : "rms values") + ")\n";
    } else {
        out += "  R_L = R_th = " + value_text(q.load) + OHM + "\n";
        out += "  P_max = V_AB\xC2\xB2 / (4 R_th) = " + value_text(std::norm(q.voltage)) + " / " + value_text(4 * r) +
               " = " + value_text(q.power) + " W\n";
    }
}

// The element currents of a contribution, every element but the ground
// connections (which carry none).
void currents_print(std::string& out, const std::vector<branch_sum>& branches) {
    // A run that ended before the branch currents leaves branches empty; the loop then prints
    // nothing and elem_current_of is not called.
    for (int e = 0; e < elem_n && !branches.empty(); e++)
        if (elem_kind(e) != 'G')
            out += "  I(" + name(e) + ") = " + value_text(elem_current_of(e, branches)) + " A\n";
}

std::string node_named(int n) { return node_voltage_name(n) + " (" + node_terminals_text(n) + ")"; }

// Each value as the sum of the sources' shares, against the run's own.
void sums_print(std::string& out, const working& w, const std::vector<contribution>& shares) {
    // The last entry holds the totals and those before it one source each, so shares must not be
    // empty. Two sources make three entries.
    const contribution& sum = shares.back();
    std::size_t sources = shares.size() - 1;
    for (std::size_t n = 1; n < sum.node_voltages.size(); n++) {
        std::vector<std::string> parts;
        for (std::size_t s = 0; s < sources; s++) parts.push_back(value_text(shares[s].node_voltages[n]));
        out += "  " + node_named(int(n)) + " = " + signed_join(parts) + " = " + value_text(sum.node_voltages[n]) +
               " V (the run: " + value_text(node_voltage_of(int(n), w.node.solution)) + " V)\n";
    }
    // Only the sum's branches are tested, so each source's share must have its branches filled
    // whenever the sum has.
    for (int e = 0; e < elem_n && !sum.branches.empty(); e++) {
        if (elem_kind(e) == 'G') continue;
        std::vector<std::string> parts;
        for (std::size_t s = 0; s < sources; s++) parts.push_back(value_text(elem_current_of(e, shares[s].branches)));
        out += "  I(" + name(e) + ") = " + signed_join(parts) + " = " + value_text(elem_current_of(e, sum.branches)) +
               " A (the run: " + value_text(elem_current_of(e, w.branches)) + " A)\n";
    }
}

}  // namespace

std::string thevenin_text(const char* circuit, const working& w, const equivalent& q, int a, int b, double freq) {
    std::string out = "Th\xC3\xA9venin and Norton equivalents of " + shown(circuit) + " between A = " + shown(term_xy[a]) +
                      " and B = " + shown(term_xy[b]) + ", " + analysis_text(w, freq) + "\n";
    out += "  A is on node " + std::to_string(q.node_a) + " (" + node_terminals_text(q.node_a) + "), B on node " +
           std::to_string(q.node_b) + " (" + node_terminals_text(q.node_b) + "); V0, ground, is 0\n";
    out += "\nOpen-circuit voltage: the circuit as it stands, its node system solved (zolmet explain)\n";
    // The same difference as in the impedance section, but taken from the run's own node solution
    // and not from the 1 A test.
    out += "  V_AB = " + between(q) + " = " + between_values(q, w.node.solution) + " = " + value_text(q.voltage) +
           " V\n";
    impedance_print(out, w, q);
    current_print(out, q);
    out += "\nTh\xC3\xA9venin: V_AB = " + value_text(q.voltage) + " V in series with Z_th = " + value_text(q.impedance) +
           OHM + "\n";
    // Without a short-circuit current there is no Norton form to print; current_print has already
    // given the reason.
    if (q.has_current)
        out += "Norton: I_sc = " + value_text(q.current) + " A in parallel with Z_th = " + value_text(q.impedance) +
               OHM + "\n";
    load_print(out, w, q);
    return out;
}

std::string superpose_text(const char* circuit, const working& w, const std::vector<contribution>& shares,
                           double freq) {
    std::string out = "Superposition in " + shown(circuit) + ", " + analysis_text(w, freq) +
                      ": each source alone, every other one set to 0 V, a short\n";
    // Stops one short of the end, because the last entry is the sum and belongs to sums_print.
    for (std::size_t s = 0; s + 1 < shares.size(); s++) {
        const contribution& c = shares[s];
        out += "\n" + name(c.source) + " alone\n";
        for (std::size_t n = 1; n < c.node_voltages.size(); n++)
            out += "  " + node_named(int(n)) + " = " + value_text(c.node_voltages[n]) + " V\n";
        currents_print(out, c.branches);
    }
    if (shares.size() == 1) out += "\nThe circuit has no source: there is nothing to share, and every value is 0.\n";
    out += "\nThe sums of the contributions, against the run's own solution\n";
    sums_print(out, w, shares);
    if (!w.mesh.solved)
        out += "\nThe run ended in the mesh analysis, before the branch currents: the shares are of the node "
               "voltages only.\n";
    return out;
}

}  // namespace zolmet
