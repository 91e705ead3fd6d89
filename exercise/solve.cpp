// The test of an exercise circuit, and the question and answers read off
// the tables of its run: the voltages of the nodes no source fixes, the
// currents of the resistors, inductors and capacitors.
#include "exercise/solve.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "analysis/model/tables.h"
#include "analysis/run/analyze.h"
#include "drawing/numbers.h"
#include "results/check.h"
#include "results/quantities.h"
#include "results/run_capture.h"

namespace zolmet {

namespace {

// A thousandth: smaller currents and voltage differences would make the
// answer look like a slip.
constexpr double SMALLEST = 1e-3;

double magnitude(const quantity& q) { return std::hypot(q.re, q.im); }

bool asked_kind(int e) { return elem_kind(e) == 'R' || elem_kind(e) == 'L' || elem_kind(e) == 'C'; }

// The nodes whose voltage is given: ground's and those of the sources'
// terminals.
std::set<int> given_nodes() {
    std::set<int> given;
    for (int t = 0; t < term_n; t++)
        if (term_xy[t][0] == '_') given.insert(term_node[t]);
    for (int e = 0; e < elem_n; e++)
        if (elem_kind(e) == 'E') given.insert({term_node[elem_terms[0][e]], term_node[elem_terms[1][e]]});
    return given;
}

// Each node the question asks for, named by its first terminal in the
// terminal order (the top row first, from the left).
std::vector<int> asked_terminals(const std::set<int>& given) {
    std::vector<int> asked;
    std::set<int> seen = given;
    for (int o = 0; o < term_n; o++) {
        int t = term_order[o];
        if (term_node[t] >= 0 && seen.insert(term_node[t]).second) asked.push_back(t);
    }
    return asked;
}

std::string fault_of(const std::set<int>& given) {
    double largest_v = 0, largest_i = 0;
    for (int e = 0; e < elem_n; e++) {
        if (elem_kind(e) == 'E') largest_v = std::fmax(largest_v, magnitude(elem_voltage(e)));
        if (elem_kind(e) != 'G') largest_i = std::fmax(largest_i, magnitude(elem_current(e)));
    }
    for (int e = 0; e < elem_n; e++)
        if (elem_kind(e) != 'G' && !(magnitude(elem_current(e)) >= SMALLEST * largest_i))
            return std::string("next to no current through ") + elem_written_name(e);
    for (int t = 0; t < term_n; t++) {
        if (term_node[t] < 0 || given.count(term_node[t])) continue;
        quantity v = terminal_voltage(t);
        for (int n : given) {
            quantity g = node_voltage(n);
            if (!(std::hypot(v.re - g.re, v.im - g.im) >= SMALLEST * largest_v))
                return std::string("terminal ") + term_xy[t] + " at a given voltage";
        }
    }
    return "";
}

// The items as lines of at most about 64 characters: the first line starts
// with lead, each item but the last ends in a comma, the last in end.
std::vector<std::string> listed(const std::string& lead, const std::vector<std::string>& items, const char* end) {
    std::vector<std::string> lines = {lead};
    for (std::size_t k = 0; k < items.size(); k++) {
        std::string item = items[k] + (k + 1 < items.size() ? "," : end);
        if (lines.back().size() + 1 + item.size() > 64) lines.push_back("   ");
        lines.back() += " " + item;
    }
    return lines;
}

// A DC value, or a phasor by magnitude and angle (a positive real one by
// its value alone, as the sources are written).
std::string value_text(const quantity& q, const char* unit, bool ac) {
    if (!ac || (q.im == 0 && q.re > 0)) return reading_number(q.re, 3, unit);
    return reading_number(std::hypot(q.re, q.im), 3, unit) + " " + reading_angle(q.re, q.im, 3);
}

// An element's impedance as the equations write it: "8.20 k\u03a9", "j 295 \u03a9".
std::string impedance_text(int e, bool ac) {
    double v = std::strtod(elem_value[e], nullptr);
    if (!ac || elem_kind(e) == 'R') return reading_number(v, 3, "\u03a9");
    if (elem_kind(e) == 'L') return "j " + reading_number(omega * v, 3, "\u03a9");
    return "\u2212j " + reading_number(1 / (omega * v), 3, "\u03a9");
}

// Kirchhoff's current law at the node of asked terminal t, the currents
// leaving it through each element towards the other node: the unknowns
// by name, the given voltages by value.
std::vector<std::string> node_equation(int t, const std::vector<int>& asked, bool ac) {
    int n = term_node[t];
    auto voltage_of = [&](int node) {
        for (int a : asked)
            if (term_node[a] == node) return std::string("V(") + term_xy[a] + ")";
        quantity v = node_voltage(node);
        return v.re == 0 && v.im == 0 ? std::string() : value_text(v, "V", ac);
    };
    std::vector<std::string> lines = {"at " + std::string(term_xy[t]) + ":"};
    bool first = true;
    for (int e = 0; e < elem_n; e++) {
        int a = term_node[elem_terms[0][e]], b = term_node[elem_terms[1][e]];
        if (!asked_kind(e) || a == b || (a != n && b != n)) continue;
        std::string other = voltage_of(a == n ? b : a);
        std::string across = "V(" + std::string(term_xy[t]) + ")";
        if (!other.empty() && other[0] == '-') across = "(" + across + " + " + other.substr(1) + ")";
        else if (!other.empty()) across = "(" + across + " \u2212 " + other + ")";
        std::string z = impedance_text(e, ac);
        if (ac && elem_kind(e) != 'R') z = "(" + z + ")";
        std::string term = (first ? " " : " + ") + across + "/" + z;
        if (!first && lines.back().size() + term.size() > 72) lines.push_back("       ");
        lines.back() += term;
        first = false;
    }
    lines.back() += " = 0";
    return lines;
}

// The ground connection's terminal.
const char* ground_terminal() {
    for (int e = 0; e < elem_n; e++)
        if (elem_kind(e) == 'G') return term_xy[elem_terms[0][e]];
    return "_,_";
}

void question_and_answers(exercise_result& result, const std::set<int>& given, bool ac, double freq) {
    std::vector<std::string> voltages, currents, values;
    std::vector<int> asked = asked_terminals(given);
    result.answers.push_back("Node equations (the currents leaving each node):");
    for (int t : asked) {
        std::string name = std::string("V(") + term_xy[t] + ")";
        voltages.push_back(name);
        values.push_back(name + " = " + value_text(terminal_voltage(t), "V", ac));
        for (const std::string& line : node_equation(t, asked, ac)) result.answers.push_back("   " + line);
    }
    for (int e = 0; e < elem_n; e++) {
        if (!asked_kind(e)) continue;
        std::string name = std::string("I(") + elem_written_name(e) + ")";
        currents.push_back(name);
        quantity i = elem_current(e);
        // DC: the way the current flows; AC: the phasor's own direction.
        bool reversed = !ac && i.re < 0;
        if (reversed) i.re = -i.re;
        const char* from = term_xy[elem_terms[reversed ? 1 : 0][e]];
        const char* to = term_xy[elem_terms[reversed ? 0 : 1][e]];
        values.push_back(name + " = " + value_text(i, "A", ac) + " from " + from + " to " + to);
    }
    result.answers.push_back("");
    result.answers.push_back("Results:");
    for (const std::string& v : values) result.answers.push_back("   " + v);
    char lead[96];
    // The frequency as it was given (%G would make 1234567 Hz 1.23457E+06).
    if (ac) std::snprintf(lead, sizeof lead, "At %.15G Hz, find the phasors of the node voltages", freq);
    else std::snprintf(lead, sizeof lead, "Find the node voltages");
    result.question = listed(lead, voltages, "");
    std::vector<std::string> more = listed(ac ? "and of the currents" : "and the currents", currents, ".");
    result.question.insert(result.question.end(), more.begin(), more.end());
    result.question.push_back(std::string("Ground is terminal ") + ground_terminal() +
                              "; give each current with the way it flows.");
    // The phases of the answers are measured from the sources', which the
    // drawing gives by their size alone.
    if (ac) result.question.push_back("Each source's voltage is its phasor at 0\u00b0.");
}

}  // namespace

exercise_result exercise_solve(const char* path, bool ac, double freq) {
    exercise_result result;
    std::vector<diagnostic> found = circuit_check(path, ac, freq, &result.scratch_problem);
    if (!result.scratch_problem.empty()) return result;
    if (!found.empty()) {
        result.fault = "check: " + found.front().message;
        return result;
    }
    scratch_run run = run_to_scratch(path, ac, freq, false);
    if (run.outcome != RUN_COMPLETE || !run.boxes.empty()) {
        result.fault = run.boxes.empty() ? "the run ended early" : run.boxes.front().text;
        return result;
    }
    std::set<int> given = given_nodes();
    result.fault = fault_of(given);
    if (!result.fault.empty()) return result;
    result.sound = true;
    result.report = run.report;
    question_and_answers(result, given, ac, freq);
    return result;
}

}  // namespace zolmet
