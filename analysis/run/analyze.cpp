// The analysis run driver: opens the description and the report, runs the
// stages in their order and ends the run cleanly whichever stage stops it.

#include "analysis/run/analyze.h"

#include <cstdio>

#include "analysis/model/reader.h"
#include "analysis/model/tables.h"
#include "analysis/report/report.h"
#include "analysis/solve/solve.h"
#include "analysis/topology/topology.h"
#include "platform/message_box.h"

namespace zolmet {

namespace {

run_stage stage_reached = STAGE_NONE;

// Opens the description; a path that opens but cannot be read (a directory,
// on systems that open one as a stream) is no description either.
FILE* description_open(const char* file_in) {
    FILE* in = std::fopen(file_in, "r");
    if (in == nullptr) return nullptr;
    int c = std::getc(in);
    if (c == EOF && std::ferror(in)) {
        std::fclose(in);
        return nullptr;
    }
    if (c != EOF) std::ungetc(c, in);
    return in;
}

int run_end(bool report_open) {
    std::fclose(fp_in);
    if (report_open) std::fclose(fp_out);
    return RUN_ENDED;
}

// The stages in their fixed order; freq is read in AC runs only. The
// report goes to the open stream report, or when that is null to the file
// file_out, which is opened after the description whether or not that
// succeeded. The report is flushed between stage groups so that what the
// earlier stages wrote is in the file before the next group runs. With
// topology_only the run stops, complete, once the meshes are built.
int analyze_circuit(const char* file_in, const char* file_out, FILE* report, int kind,
                    double freq, bool topology_only = false) {
    stage_reached = STAGE_NONE;
    FILE* in = description_open(file_in);
    if (in == nullptr) show_error("ERROR: cannot open input file");
    FILE* out = report != nullptr ? report : std::fopen(file_out, "w");
    if (out == nullptr) show_error("ERROR: cannot open output file");
    if (in == nullptr || out == nullptr) {
        if (in != nullptr) std::fclose(in);
        if (out != nullptr) std::fclose(out);
        return RUN_ENDED;
    }
    fp_in = in;
    fp_out = out;
    fp_debug = fp_out;
    anal = kind;
    if (anal == ANAL_AC) omega = omega_of(freq);

    if (circuit_create(fp_in) == 1) return run_end(true);
    stage_reached = STAGE_READ;
    std::fflush(fp_out);
    if (short_create(fp_out) == 1) return run_end(false);
    node_create();
    bran_create();
    if (mesh_create() == 1) return run_end(true);
    stage_reached = STAGE_TOPOLOGY;
    std::fflush(fp_out);
    if (topology_only) {
        std::fclose(fp_in);
        std::fclose(fp_out);
        return RUN_COMPLETE;
    }

    int failed = anal == ANAL_DC ? DC_modified_node_analysis() : AC_modified_node_analysis();
    if (failed) return run_end(true);
    stage_reached = STAGE_NODE_ANALYSIS;
    if (anal == ANAL_AC) std::fprintf(fp_out, "*** AC ANALYSIS, FREQ=%G\n\n", freq);
    std::fprintf(fp_out, "*** NODE VOLTAGES\n");
    node_v_fprint(fp_out);
    std::fflush(fp_out);

    failed = anal == ANAL_DC ? DC_mesh_analysis() : AC_mesh_analysis();
    if (failed) return run_end(true);
    stage_reached = STAGE_MESH_ANALYSIS;
    std::fprintf(fp_out, "*** BRANCH CURRENTS\n");
    bran_i_fprint(fp_out);
    std::fflush(fp_out);
    std::fprintf(fp_out, "*** KIRCHHOFF CURRENT LAWS\n");
    KCL_fprint(fp_out);
    std::fflush(fp_out);
    std::fprintf(fp_out, "*** KIRCHHOFF VOLTAGE LAWS\n");
    KVL_fprint(fp_out);
    stage_reached = STAGE_LAWS;
    std::fclose(fp_in);
    std::fclose(fp_out);
    return RUN_COMPLETE;
}

}  // namespace

run_stage last_run_stage() { return stage_reached; }

int DC_analyze_circuit(const char* file_in, const char* file_out) {
    return analyze_circuit(file_in, file_out, nullptr, ANAL_DC, 0);
}

int AC_analyze_circuit(const char* file_in, const char* file_out, double freq) {
    return analyze_circuit(file_in, file_out, nullptr, ANAL_AC, freq);
}

int AC_prepare_circuit(const char* file_in) {
    return analyze_circuit(file_in, "/dev/null", nullptr, ANAL_AC, 0, true);
}

int DC_analyze_circuit_to(const char* file_in, FILE* report) {
    return analyze_circuit(file_in, nullptr, report, ANAL_DC, 0);
}

int AC_analyze_circuit_to(const char* file_in, FILE* report, double freq) {
    return analyze_circuit(file_in, nullptr, report, ANAL_AC, freq);
}

}  // namespace zolmet
