// One complete analysis run of a circuit description, from opening its
// files to closing them.
#ifndef ZOLMET_ANALYSIS_RUN_ANALYZE_H
#define ZOLMET_ANALYSIS_RUN_ANALYZE_H

#include <cstdio>
#include <functional>

namespace zolmet {

constexpr int RUN_COMPLETE = 0;  // the report holds every section
constexpr int RUN_ENDED = 1;     // the run ended early (message or short circuits)

// How far the last run got: the last stage group it finished. The tables
// stay as that run left them, so a caller can draw or list what it reached.
enum run_stage {
    STAGE_NONE,           // a file could not be opened
    STAGE_READ,           // the circuit tables are filled (a short circuit stops here)
    STAGE_TOPOLOGY,       // nodes, branches, tree and meshes
    STAGE_NODE_ANALYSIS,  // node voltages
    STAGE_MESH_ANALYSIS,  // branch currents
    STAGE_LAWS,           // the whole report
};
run_stage last_run_stage();

// Reads file_in into the circuit tables and stops there, with no report
// (the listings are discarded): the circuit as drawn, for a picture of it.
// It reads as an AC run does, so capacitors and the values of C and L are
// kept. Afterwards last_run_stage() is STAGE_READ, or STAGE_NONE when the
// file could not be read or the tables could not take the circuit.
int circuit_read(const char* file_in);

// The reading and topology stages of an AC run of file_in, their listings
// discarded, so that the AC analyses can then run on the tables at any
// frequency (a sweep solves them again per frequency). RUN_COMPLETE when
// the tables are ready (last_run_stage() is STAGE_TOPOLOGY), RUN_ENDED when
// the run ended (a message shown, or the short circuits listed to nothing).
int AC_prepare_circuit(const char* file_in);

// Every run goes through here: one at a time, in the C locale on the
// calling thread (numbers read and written with a decimal point whatever
// locale the host has set; the host's locale is back when the call
// returns). False, with the ERROR box shown and run not called, when it
// would overlap a run in progress (another thread's, or one inside whose
// message box this call is made).
bool run_alone(const std::function<void()>& run);

// Reads file_in, writes the report to file_out (both paths used as given).
// RUN_ENDED, after a message, also when file_out is file_in itself (both
// files stay untouched), when the description cannot be read to its end,
// when the report cannot be written completely (what reached the file
// stays), when AC freq is not finite (no file touched), and when another
// run is still going on (no file touched): runs never overlap. A run
// reads and writes numbers in the C locale whatever the process's locale,
// and leaves that locale as it found it.
int DC_analyze_circuit(const char* file_in, const char* file_out);
int AC_analyze_circuit(const char* file_in, const char* file_out, double freq);

// The same runs writing the report to a stream that is already open (the
// command-line tool's standard output) instead of opening a report file;
// the run closes the stream as it would close its report file (also when
// it is refused). Reopening such a stream by a path would truncate
// whatever it already holds. Whether the stream writes to the description
// is the caller's to check.
int DC_analyze_circuit_to(const char* file_in, FILE* report);
int AC_analyze_circuit_to(const char* file_in, FILE* report, double freq);

}  // namespace zolmet

#endif
