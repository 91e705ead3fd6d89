// The analysis run driver: opens the description and the report, runs the
// stages in their order and ends the run cleanly whichever stage stops it.

#include "analysis/run/analyze.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "analysis/model/reader.h"
#include "analysis/model/tables.h"
#include "analysis/report/report.h"
#include "analysis/solve/solve.h"
#include "analysis/text/report_stream.h"
#include "analysis/topology/topology.h"
#include "platform/c_locale.h"
#include "platform/message_box.h"

namespace zolmet {

namespace {

run_stage stage_reached = STAGE_NONE;

// Set while a run works on the global tables. A call that would overlap it,
// from another thread or from inside one of its own message boxes, is
// refused: waiting could never end for a call made inside the run.
std::atomic_flag run_active = ATOMIC_FLAG_INIT;

struct run_slot {
    ~run_slot() { run_active.clear(); }
};

bool write_failure_shown;  // the current run has shown its write failure message

// The report of the run in progress: its 64 KB buffer lives here rather
// than on the stack of whoever calls the analysis.
report_stream the_report;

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

// Whether file_out names the description's own file, through any spelling
// of its path, a symbolic link or a hard link (the same device and inode):
// opening it for writing would destroy the description. A character device
// (a terminal read and written at once) loses nothing.
bool is_description(const char* file_in, const char* file_out) {
    std::error_code no_such_file;
    return std::filesystem::equivalent(file_in, file_out, no_such_file) &&
           !std::filesystem::is_character_file(file_in, no_such_file);
}

// Whether everything written to the report so far has reached its file.
// The first failure of a run shows the message; the report keeps what
// reached the file before it.
bool report_checked(bool written) {
    if (!written && !write_failure_shown) {
        show_problem(PROBLEM_OUTPUT_WRITE, -1, "ERROR: cannot write output file; the report is incomplete");
        write_failure_shown = true;
    }
    return written;
}

bool report_flush() { return report_checked(fp_out->flush()); }

bool report_close() { return report_checked(fp_out->close()); }

// Closes both streams; a report that did not reach its file completely
// ends the run, however far the stages got.
int run_end(int outcome) {
    std::fclose(fp_in);
    return report_close() ? outcome : RUN_ENDED;
}

// The run globals that every stage reads, for the description in and the
// report file out (null: the listings are dropped).
void run_globals_set(FILE* in, FILE* out, int kind) {
    fp_in = in;
    the_report.attach(out);
    fp_out = &the_report;
    fp_debug = fp_out;
    write_failure_shown = false;
    anal = kind;
}

// The stages in their fixed order; freq is read in AC runs only. The
// report goes to the open stream report, or when that is null to the file
// file_out, which is opened after the description whether or not that
// succeeded, unless it is the description itself. The report is flushed
// between stage groups so that what the earlier stages wrote is in the file
// before the next group runs, and a failed write ends the run there.
int analyze_circuit(const char* file_in, const char* file_out, FILE* report, int kind,
                    double freq) {
    stage_reached = STAGE_NONE;
    if (kind == ANAL_AC && !std::isfinite(freq)) {
        show_problem(PROBLEM_FREQUENCY, -1, "ERROR: the frequency is not a finite number");
        if (report != nullptr) std::fclose(report);
        return RUN_ENDED;
    }
    FILE* in = description_open(file_in);
    if (in == nullptr) show_problem(PROBLEM_INPUT_OPEN, -1, "ERROR: cannot open input file");
    if (in != nullptr && report == nullptr && is_description(file_in, file_out)) {
        show_problem(PROBLEM_OUTPUT_IS_INPUT, -1, "ERROR: the report file is the input file");
        std::fclose(in);
        return RUN_ENDED;
    }
    FILE* out = report != nullptr ? report : std::fopen(file_out, "w");
    if (out == nullptr) show_problem(PROBLEM_OUTPUT_OPEN, -1, "ERROR: cannot open output file");
    if (in == nullptr || out == nullptr) {
        if (in != nullptr) std::fclose(in);
        if (out != nullptr) std::fclose(out);
        return RUN_ENDED;
    }
    run_globals_set(in, out, kind);
    if (anal == ANAL_AC) omega = omega_of(freq);

    if (circuit_create(fp_in) == 1) return run_end(RUN_ENDED);
    stage_reached = STAGE_READ;
    if (!report_flush()) return run_end(RUN_ENDED);
    if (short_create(fp_out) == 1) return run_end(RUN_ENDED);
    node_create();
    bran_create();
    if (mesh_create() == 1) return run_end(RUN_ENDED);
    stage_reached = STAGE_TOPOLOGY;
    if (!report_flush()) return run_end(RUN_ENDED);

    int failed = anal == ANAL_DC ? DC_modified_node_analysis() : AC_modified_node_analysis();
    if (failed) return run_end(RUN_ENDED);
    stage_reached = STAGE_NODE_ANALYSIS;
    if (anal == ANAL_AC) print(fp_out, "*** AC ANALYSIS, FREQ=", general_G{freq}, "\n\n");
    print(fp_out, "*** NODE VOLTAGES\n");
    node_v_fprint(fp_out);
    if (!report_flush()) return run_end(RUN_ENDED);

    failed = anal == ANAL_DC ? DC_mesh_analysis() : AC_mesh_analysis();
    if (failed) return run_end(RUN_ENDED);
    stage_reached = STAGE_MESH_ANALYSIS;
    print(fp_out, "*** BRANCH CURRENTS\n");
    bran_i_fprint(fp_out);
    if (!report_flush()) return run_end(RUN_ENDED);
    print(fp_out, "*** KIRCHHOFF CURRENT LAWS\n");
    KCL_fprint(fp_out);
    if (!report_flush()) return run_end(RUN_ENDED);
    print(fp_out, "*** KIRCHHOFF VOLTAGE LAWS\n");
    if (KVL_fprint(fp_out) == 1) return run_end(RUN_ENDED);
    stage_reached = STAGE_LAWS;
    return run_end(RUN_COMPLETE);
}

// The circuit read into the tables, as an AC run reads it, and with
// topology its nodes, branches and meshes built too; the listings go to a
// report stream attached to no file, which drops them.
int circuit_prepare(const char* file_in, bool topology) {
    stage_reached = STAGE_NONE;
    FILE* in = description_open(file_in);
    if (in == nullptr) {
        show_problem(PROBLEM_INPUT_OPEN, -1, "ERROR: cannot open input file");
        return RUN_ENDED;
    }
    run_globals_set(in, nullptr, ANAL_AC);
    int failed = circuit_create(fp_in);
    std::fclose(fp_in);
    if (failed) return RUN_ENDED;
    stage_reached = STAGE_READ;
    if (!topology) return RUN_COMPLETE;
    if (short_create(fp_out) == 1) return RUN_ENDED;
    node_create();
    bran_create();
    if (mesh_create() == 1) return RUN_ENDED;
    stage_reached = STAGE_TOPOLOGY;
    return RUN_COMPLETE;
}

// A run through run_alone; a refused run closes report, the stream it was
// handed, when there is one.
template <typename Run>
int run_alone_or_close(FILE* report, Run run) {
    int outcome = RUN_ENDED;
    if (!run_alone([&] { outcome = run(); }) && report != nullptr) std::fclose(report);
    return outcome;
}

int analyze_alone(const char* file_in, const char* file_out, FILE* report, int kind, double freq) {
    return run_alone_or_close(report, [&] { return analyze_circuit(file_in, file_out, report, kind, freq); });
}

}  // namespace

bool run_alone(const std::function<void()>& run) {
    if (run_active.test_and_set()) {
        show_problem(PROBLEM_RUN_OVERLAP, -1, "ERROR: another analysis is running; this one is not started");
        return false;
    }
    run_slot slot;
    c_locale_scope c_locale;
    run();
    return true;
}

run_stage last_run_stage() { return stage_reached; }

int circuit_read(const char* file_in) {
    return run_alone_or_close(nullptr, [&] { return circuit_prepare(file_in, false); });
}

int AC_prepare_circuit(const char* file_in) {
    return run_alone_or_close(nullptr, [&] { return circuit_prepare(file_in, true); });
}

int DC_analyze_circuit(const char* file_in, const char* file_out) {
    return analyze_alone(file_in, file_out, nullptr, ANAL_DC, 0);
}

int AC_analyze_circuit(const char* file_in, const char* file_out, double freq) {
    return analyze_alone(file_in, file_out, nullptr, ANAL_AC, freq);
}

int DC_analyze_circuit_to(const char* file_in, FILE* report) {
    return analyze_alone(file_in, nullptr, report, ANAL_DC, 0);
}

int AC_analyze_circuit_to(const char* file_in, FILE* report, double freq) {
    return analyze_alone(file_in, nullptr, report, ANAL_AC, freq);
}

}  // namespace zolmet
