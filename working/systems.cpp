// The two equation systems built up from the elements in the order the
// analyses add their contributions, each term named as a student writes it.

#include <cmath>
#include <string>

#include "analysis/model/tables.h"
#include "analysis/model/values.h"
#include "analysis/run/analyze.h"
#include "platform/message_box.h"
#include "working/working.h"

namespace zolmet {

namespace {

// An element's name as the working writes it: in UTF-8 as every output
// shows names (box_text_for_display), whatever the description's bytes.
std::string name_of(int e) { return box_text_for_display(elem_name[e]); }

const char* const MINUS = "\xE2\x88\x92";  // U+2212, the minus sign of the written terms

// The system under construction: every entry of the n x n matrix and of
// the right-hand side, with the terms that made it.
struct builder {
    int n;
    std::vector<std::vector<entry>> a;
    std::vector<entry> rhs;

    explicit builder(int order) : n(order), a(order, std::vector<entry>(order)), rhs(order) {
        for (int i = 0; i < n; i++) {
            for (int j = 0; j < n; j++) a[i][j].column = j;
            rhs[i].column = -1;
        }
    }
    static void add(entry& x, term t) {
        x.value += t.value;
        x.terms.push_back(std::move(t));
    }
    // An entry the stage assigns rather than adds to: the last one stands.
    static void assign(entry& x, term t) {
        x.value = t.value;
        x.terms.assign(1, std::move(t));
    }
    // The entries that have terms (those that do not are 0), row by row.
    std::vector<system_row> rows() {
        std::vector<system_row> out(n);
        for (int i = 0; i < n; i++) {
            for (int j = 0; j < n; j++)
                if (!a[i][j].terms.empty()) out[i].coefficients.push_back(std::move(a[i][j]));
            out[i].rhs = std::move(rhs[i]);
        }
        return out;
    }
};

// A written term and its negation: "1/R1" and "−1/R1", "−j/(ωL1)" and
// "j/(ωL1)".
std::string signed_as(const std::string& as, int sign) {
    if (sign > 0) return as;
    if (as.compare(0, 3, MINUS) == 0) return as.substr(3);
    return MINUS + as;
}

term signed_term(int e, const std::string& as, cvalue value, int sign) {
    // As the stages add sign * value, part by part.
    return {e, signed_as(as, sign), cvalue(sign * value.real(), sign * value.imag())};
}

// An element's admittance (node system) or impedance (mesh system), and how
// it is written: 1/R1 or R1; jωC1 or −j/(ωC1); −j/(ωL1) or jωL1. False for
// the kinds without one (in DC also the inductor).
bool immittance(int e, bool admittance, cvalue* v, std::string* as) {
    double value = value_of(elem_value[e]);
    std::string name = name_of(e);
    char k = elem_kind(e);
    if (k == 'R') {
        *v = admittance ? cvalue(1 / value, 0) : cvalue(value, 0);
        *as = admittance ? "1/" + name : name;
        return true;
    }
    if (anal == ANAL_DC || (k != 'C' && k != 'L')) return false;
    if ((k == 'C') == admittance) {
        *v = cvalue(0, value * omega);
        *as = "j\xCF\x89" + name;  // jωC1
    } else {
        *v = cvalue(0, -1.0 / (value * omega));
        *as = std::string(MINUS) + "j/(\xCF\x89" + name + ")";
    }
    return true;
}

cvalue source_of(int e) {
    if (anal == ANAL_DC) return cvalue(value_of(elem_value[e]), 0);
    phasor p = phasor_of(elem_value[e]);
    return cvalue(p.Re, p.Im);
}

bool reached(run_stage stage) { return last_run_stage() >= stage; }

bool finite(cvalue v) { return std::isfinite(v.real()) && std::isfinite(v.imag()); }

// Every coefficient, right-hand side and term finite: a system the stage
// did not refuse.
bool all_finite(const equations& system) {
    auto entry_finite = [](const entry& x) {
        for (const term& t : x.terms)
            if (!finite(t.value)) return false;
        return finite(x.value);
    };
    for (const system_row& row : system.rows) {
        if (!entry_finite(row.rhs)) return false;
        for (const entry& c : row.coefficients)
            if (!entry_finite(c)) return false;
    }
    return true;
}

}  // namespace

equations node_system() {
    equations system;
    // A run that ended after its topology ended in the node analysis: its
    // system was listed unless the stage refused it (too many unknowns, a
    // value that is not finite), and it was not solved.
    if (!reached(STAGE_TOPOLOGY)) return system;
    system.built = true;
    system.solved = reached(STAGE_NODE_ANALYSIS);
    if (node_n < 2) return system;
    for (int j = 1; j < node_n; j++) system.unknowns.push_back({"V" + std::to_string(j), "V", j, -1, -1});
    for (int e = 0; e < elem_n; e++)
        if (elem_kind(e) == 'E' && term_node[elem_terms[0][e]] != -1)
            system.unknowns.push_back({"I_" + name_of(e), "A", -1, e, -1});
    if (system.unknowns.size() > std::size_t(NODE_MAX - 1)) return equations();
    builder b(static_cast<int>(system.unknowns.size()));
    int r = node_n - 1;
    for (int e = 0; e < elem_n; e++) {
        char k = elem_kind(e);
        if (k == 'G' || k == 'W') continue;
        int p = term_node[elem_terms[0][e]];
        int q = term_node[elem_terms[1][e]];
        cvalue y;
        std::string as;
        if (immittance(e, true, &y, &as)) {
            if (p > 0) builder::add(b.a[p - 1][p - 1], signed_term(e, as, y, +1));
            if (q > 0) builder::add(b.a[q - 1][q - 1], signed_term(e, as, y, +1));
            if (p > 0 && q > 0) {
                builder::add(b.a[p - 1][q - 1], signed_term(e, as, y, -1));
                builder::add(b.a[q - 1][p - 1], signed_term(e, as, y, -1));
            }
        } else if (k == 'E' && p != -1) {
            // The source's incidence: +1 at its first terminal's node, -1 at its second's.
            if (p > 0) {
                builder::assign(b.a[r][p - 1], {e, "+1", 1});
                builder::assign(b.a[p - 1][r], {e, "+1", 1});
            }
            if (q > 0) {
                builder::assign(b.a[r][q - 1], {e, std::string(MINUS) + "1", -1});
                builder::assign(b.a[q - 1][r], {e, std::string(MINUS) + "1", -1});
            }
            builder::assign(b.rhs[r], {e, name_of(e), source_of(e)});
            r++;
        }
    }
    system.rows = b.rows();
    if (!system.solved) return all_finite(system) ? system : equations();
    for (int i = 0; i < b.n; i++)
        system.solution.push_back(anal == ANAL_DC ? cvalue(node_v[i + 1], 0) : cvalue(node_V[i + 1].Re, node_V[i + 1].Im));
    return system;
}

equations mesh_system() {
    equations system;
    // Listed, as the node system, by a run that ended in the mesh analysis,
    // and then not solved.
    if (!reached(STAGE_NODE_ANALYSIS)) return system;
    system.built = true;
    for (int l = 0; l < mesh_n; l++) system.unknowns.push_back({"Im" + std::to_string(l + 1), "A", -1, -1, l});
    builder b(mesh_n);
    for (int e = 0; e < elem_n; e++) {
        char k = elem_kind(e);
        if (k == 'G' || k == 'W') continue;
        int br = elem_bran[e];
        cvalue z;
        std::string as;
        if (immittance(e, false, &z, &as)) {
            // The sign is that of the two meshes' directions through the branch.
            for (int l1 = 0; l1 < mesh_n; l1++)
                for (int l2 = 0; l2 < mesh_n; l2++)
                    if (mesh_B[l1][br] != 0 && mesh_B[l2][br] != 0)
                        builder::add(b.a[l1][l2], signed_term(e, as, z, mesh_B[l1][br] * mesh_B[l2][br]));
        } else if (k == 'E') {
            // The source moved to the right: against the traversal it adds, along it subtracts.
            cvalue s = source_of(e);
            cvalue d(elem_dir[e] * s.real(), elem_dir[e] * s.imag());
            for (int l = 0; l < mesh_n; l++) {
                int sign = -mesh_B[l][br];
                if (sign == 0) continue;
                term t = signed_term(e, name_of(e), d, sign);
                t.as = signed_as(name_of(e), sign * elem_dir[e]);
                builder::add(b.rhs[l], t);
            }
        }
    }
    system.rows = b.rows();
    if (!reached(STAGE_MESH_ANALYSIS)) return all_finite(system) ? system : equations();
    system.solved = system_solve(system, system_rhs(system, -1), &system.solution);
    return system;
}

std::vector<cvalue> system_rhs(const equations& system, int e) {
    std::vector<cvalue> rhs;
    for (const system_row& row : system.rows) {
        cvalue sum = 0;
        for (const term& t : row.rhs.terms)
            if (e < 0 || t.element == e) sum += t.value;
        rhs.push_back(sum);
    }
    return rhs;
}

}  // namespace zolmet
