// The checks and the opening of a command's outputs, and the writing of one
// text made from a run.
#include "cli/outputs.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include <strings.h>

#include "analysis/run/analyze.h"
#include "cli/command.h"
#include "cli/options.h"
#include "cli/streams.h"

namespace zolmet {

// The flag lifts one refusal in outputs_check, the one for an existing .cir file. An output that
// is the description, or two outputs in one file, are refused with it too.
const option_spec force_option = {"--force", nullptr,
                                  "overwrite an output that ends in .cir and\n"
                                  "exists (refused, exit 2, without it: most\n"
                                  "likely a description given in the wrong place)"};

namespace {

// A path named "-" is the description's own file name here, not standard
// output.
std::string as_file(const char* path) { return is_stdout(path) ? std::string("./-") : std::string(path); }

// Upper and lower case count alike. The length test comes first so that the pointer never starts
// before the text: "a.CIR" has length 5 and is compared from index 1, while "cir" is turned down
// by its length.
bool ends_in_cir(const char* path) {
    std::size_t length = std::strlen(path);
    return length >= 4 && strcasecmp(path + length - 4, ".cir") == 0;
}

// The error_code overload keeps a failed lookup from throwing. Such a path counts as not existing,
// so outputs_check lets it pass and the opening decides.
bool exists(const char* path) {
    std::error_code no_such_file;
    return std::filesystem::exists(path, no_such_file);
}

}  // namespace

bool outputs_check(const char* command, const char* circuit, const std::vector<output>& outputs, bool force,
                   const char* together) {
    // same_file takes "-" as standard output, so a description really named "-" is compared as
    // "./-".
    const std::string description = as_file(circuit);
    for (const output& out : outputs) {
        // An output with checked_by_run is passed over here because the run refuses it itself.
        if (out.path == nullptr || out.checked_by_run || !same_file(out.path, description.c_str())) continue;
        std::fprintf(stderr, "zolmet %s: %s is the circuit description %s\n", command,
                     is_stdout(out.path) ? "standard output" : out.path, circuit);
        usage_error(command);
        return false;
    }
    for (const output& out : outputs) {
        // The last test matters for an output with checked_by_run that is the description: it
        // passes here too, so that the run's own refusal is the one shown, not the advice to give
        // --force.
        if (force || out.path == nullptr || !ends_in_cir(out.path) || !exists(out.path) ||
            same_file(out.path, description.c_str()))
            continue;
        std::fprintf(stderr,
                     "zolmet %s: %s %s ends in .cir and exists: not overwritten (give --force to overwrite it)\n",
                     command, out.role, out.path);
        return false;
    }
    // Each pair is compared once, as j starts after k: three outputs give 0-1, 0-2 and 1-2. A
    // single output has no pair, so its caller may pass an empty together.
    for (std::size_t k = 0; k < outputs.size(); k++)
        for (std::size_t j = k + 1; j < outputs.size(); j++) {
            const char *a = outputs[k].path, *b = outputs[j].path;
            if (a == nullptr || b == nullptr || !same_file(a, b)) continue;
            std::fprintf(stderr, "zolmet %s: %s\n", command, together);
            usage_error(command);
            return false;
        }
    return true;
}

// Two passes over the outputs, opening and then emptying, share failed: -1 while all is well, else
// the index of the output to name. Both loops stop as soon as it is set.
bool outputs_open(const char* command, const std::vector<output>& outputs, std::vector<FILE*>* files) {
    files->assign(outputs.size(), nullptr);
    std::vector<bool> created(outputs.size(), false);
    int failed = -1;
    for (std::size_t k = 0; k < outputs.size() && failed < 0; k++) {
        if (outputs[k].path == nullptr) continue;
        // A vector<bool> element has no bool to point to, so the result comes through a local.
        bool made = false;
        (*files)[k] = output_file_open(outputs[k].path, outputs[k].binary, &made);
        created[k] = made;
        if ((*files)[k] == nullptr) failed = static_cast<int>(k);
    }
    // Standard output is written where it stands: a file it goes to may be
    // appended to (>>) or shared with other commands, and keeps its text.
    for (std::size_t k = 0; k < outputs.size() && failed < 0; k++)
        if ((*files)[k] != nullptr && (*files)[k] != stdout && !output_file_empty((*files)[k]))
            failed = static_cast<int>(k);
    if (failed < 0) return true;
    // Undo after a failure: the streams are closed before their files are removed, as Windows may
    // refuse to remove an open file. Files that were there before have created false and stay. The
    // caller gets null streams, with nothing left to close.
    for (std::size_t k = 0; k < outputs.size(); k++) {
        FILE* file = (*files)[k];
        if (file != nullptr && file != stdout) std::fclose(file);
        if (created[k]) std::remove(outputs[k].path);
        (*files)[k] = nullptr;
    }
    std::fprintf(stderr, "zolmet %s: cannot write %s%s\n", command, outputs[failed].noun, outputs[failed].path);
    return false;
}

bool scratch_ready(const char* command, const scratch_run& run) {
    if (run.scratch_problem.empty()) return true;
    std::fprintf(stderr, "zolmet %s: %s\n", command, run.scratch_problem.c_str());
    return false;
}

// The stream is finished even after a short fwrite, as fflush and fclose stand before written in
// their conditions. Buffered text may fail to reach the disk as late as that, so fwrite's count
// alone proves nothing. An empty text counts as written.
bool text_write(const char* command, FILE* out, const char* path, const std::string& text) {
    bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    if (out == stdout) {
        written = std::fflush(out) == 0 && !std::ferror(out) && written;
        if (!written) std::fputs("zolmet: cannot write to standard output\n", stderr);
        return written;
    }
    written = std::fclose(out) == 0 && written;
    if (!written) std::fprintf(stderr, "zolmet %s: cannot write %s\n", command, path);
    return written;
}

int run_then_write(char** argv, const parsed_args& args, bool ac, double freq,
                   const std::function<std::string(int* status)>& make) {
    // The caller has already made sure that there is a first argument.
    const char* circuit = args.positional[0];
    const std::vector<output> outputs = {{"-o", args.has("-o") ? args.value("-o") : "-"}};
    if (!outputs_check(argv[0], circuit, outputs, args.has("--force"), "")) return EXIT_USAGE;
    scratch_run run = run_to_scratch(circuit, ac, freq, true);
    if (!scratch_ready(argv[0], run)) return EXIT_PROBLEM;
    // The description was not read, so there is nothing for make to work from, and the output
    // stays unopened.
    if (last_run_stage() < STAGE_READ) return EXIT_PROBLEM;
    int status = run.outcome == RUN_COMPLETE ? EXIT_DONE : EXIT_PROBLEM;
    std::string text = make(&status);
    // The output is opened after make has returned a text, so an existing file keeps its content
    // when make gives up. The status is then the one make left.
    if (text.empty()) return status;
    std::vector<FILE*> files;
    if (!outputs_open(argv[0], outputs, &files)) return EXIT_PROBLEM;
    if (!text_write(argv[0], files[0], outputs[0].path, text)) return EXIT_PROBLEM;
    return status;
}

}  // namespace zolmet
