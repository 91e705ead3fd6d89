// The one rule for where a command writes: every output of every command
// checked together before anything is opened for writing, then opened
// together, so that a refused or failed output leaves every file as it was.
#ifndef ZOLMET_CLI_OUTPUTS_H
#define ZOLMET_CLI_OUTPUTS_H

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "cli/options.h"
#include "results/run_capture.h"

namespace zolmet {

// --force: an output may replace an existing .cir file.
extern const option_spec force_option;

struct output {
    const char* role;  // as the messages name it: "REPORT", "PICTURE", "--json", "-o"
    const char* path;  // "-" for standard output; null when it is not asked for
    bool binary = false;         // no CR LF line ends on Windows
    bool checked_by_run = false;  // the run itself refuses it when it is the description
    const char* noun = "";        // "cannot write NOUN PATH": "the picture ", "the PDF "
};

// Whether the outputs of a command reading the description circuit may be
// written, checked before anything is run or written; false after the
// message on stderr, for EXIT_USAGE:
// - an output that is the description, through any spelling or link,
//   standard output too: "zolmet COMMAND: PATH is the circuit description
//   CIRCUIT" and the command's usage line;
// - an output ending in .cir that exists, without force (most likely a
//   description given in the wrong place): "zolmet COMMAND: ROLE PATH ends
//   in .cir and exists: not overwritten (give --force to overwrite it)";
// - two outputs in one file (standard output as "-" or by any name of the
//   file behind it), where the last written would replace the others:
//   "zolmet COMMAND: TOGETHER" and the command's usage line.
bool outputs_check(const char* command, const char* circuit, const std::vector<output>& outputs, bool force,
                   const char* together);

// Opens every output asked for ("-": standard output) and only then empties
// them, so that an output that cannot be opened leaves the others as they
// were (and removes those it created). files gets one stream per output,
// null where none is asked for. False, after "zolmet COMMAND: cannot write
// NOUN PATH" on stderr, when one could not be opened.
bool outputs_open(const char* command, const std::vector<output>& outputs, std::vector<FILE*>* files);

// False, after "zolmet COMMAND: cannot write a scratch file in DIR: ..." on
// stderr, when the run had no scratch file for its report (and so did not
// run): the tool's failure, never the description's.
bool scratch_ready(const char* command, const scratch_run& run);

// Writes text to an output opened by outputs_open and closes it (standard
// output is flushed); false when it did not reach it whole, after
// "zolmet COMMAND: cannot write PATH" on stderr, or for standard output
// "zolmet: cannot write to standard output" as every command says it.
bool text_write(const char* command, FILE* out, const char* path, const std::string& text);

// A command that writes one text made from a run of CIRCUIT (the first
// argument) to -o OUT, standard output without it: the output checked
// first, then the run (DC, or AC at freq) on a scratch report with its
// boxes shown. Once the run has read the description, make returns the
// text, or "" after its own message; *status comes to it as the run's exit
// status (1 when the run ended early) and may be changed. Returns the exit
// status.
int run_then_write(char** argv, const parsed_args& args, bool ac, double freq,
                   const std::function<std::string(int* status)>& make);

}  // namespace zolmet

#endif
