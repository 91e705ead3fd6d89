// `zolmet exercise`: a set of exercises in a folder: each circuit's
// description, its question and solution pages and its report, and the
// sheet and the solutions as PDF.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>

#include "analysis/run/analyze.h"
#include "cli/command.h"
#include "cli/options.h"
#include "cli/outputs.h"
#include "cli/pdf.h"
#include "drawing/drawing.h"
#include "exercise/circuits.h"
#include "exercise/pages.h"
#include "exercise/solve.h"

namespace zolmet {

namespace {

namespace fs = std::filesystem;

const std::vector<option_spec> exercise_options = {
    {"-o", "DIR", "the folder of the exercises (made when missing;\nfiles of the same names are replaced, but an\nNN.cir only with --force)", true},
    {"--seed", "N", "the same N (1 by default) gives the same files"},
    {"--count", "K", "K exercises (10 by default, at most 99)"},
    {"--level", "1|2|3",
     "1 (the default) resistors in series and in\n"
     "parallel with one source, 2 two sources or a\n"
     "bridge (node or mesh analysis), 3 R, L and C\n"
     "at FREQ hertz"},
    {"--ac", "FREQ", "the frequency of level 3 (1000 by default;\nwithout --level it means level 3)"},
    force_option,
};

// Draws for one exercise before the set is given up: a sound circuit is
// found within a few draws, so this many means something is wrong.
constexpr int DRAWS = 1000;

struct set_request {
    unsigned long long seed = 1;
    int count = 10;
    int level = 1;
    double freq = 1000;  // level 3
    std::string folder;  // the files in it: folder + "/" + name, opened as given
};

// A whole number from low to high in text; false after a message naming
// the option.
bool whole_number(const char* option, const char* text, unsigned long long low, unsigned long long high,
                  unsigned long long* n) {
    char* end = nullptr;
    errno = 0;
    *n = std::strtoull(text, &end, 10);
    if (text[0] >= '0' && text[0] <= '9' && *end == '\0' && errno == 0 && *n >= low && *n <= high) return true;
    std::fprintf(stderr, "zolmet exercise: %s %s: give a whole number from %llu to %llu\n", option, text, low, high);
    return false;
}

bool request_parse(const parsed_args& args, set_request* request) {
    unsigned long long n = 0;
    if (!args.positional.empty() || !args.has("-o")) {
        std::fprintf(stderr, "zolmet exercise: give the folder of the set with -o DIR, and nothing else\n");
        return false;
    }
    request->folder = args.value("-o");
    // Elsewhere "-" is standard output, which cannot hold a set of files.
    if (request->folder == "-" || request->folder.empty()) {
        std::fprintf(stderr, "zolmet exercise: -o takes the name of a folder: a set is many files\n");
        return false;
    }
    if (const char* seed = args.value("--seed")) {
        if (!whole_number("--seed", seed, 0, ~0ULL, &request->seed)) return false;
    }
    if (const char* count = args.value("--count")) {
        if (!whole_number("--count", count, 1, 99, &n)) return false;
        request->count = static_cast<int>(n);
    }
    if (const char* level = args.value("--level")) {
        if (!whole_number("--level", level, 1, 3, &n)) return false;
        request->level = static_cast<int>(n);
    }
    if (const char* freq = args.value("--ac")) {
        if (!freq_parse(freq, &request->freq) || !(request->freq > 0)) {
            std::fprintf(stderr, "zolmet exercise: --ac %s: give the frequency in hertz, above 0\n", freq);
            return false;
        }
        if (args.has("--level") && request->level != 3) {
            std::fprintf(stderr, "zolmet exercise: --ac is for the AC circuits of level 3\n");
            return false;
        }
        request->level = 3;
    }
    return true;
}

// One file of the set, opened as every output of the tool is.
bool file_write(const std::string& name, const std::string& text) {
    std::vector<FILE*> files;
    if (!outputs_open("exercise", {{"DIR", name.c_str(), true}}, &files)) return false;
    return text_write("exercise", files[0], name.c_str(), text);
}

// The pages as one PDF of A4 pages in the folder.
bool pdf_file_write(const std::string& name, const std::vector<std::string>& pages) {
    std::vector<FILE*> files;
    return outputs_open("exercise", {{"DIR", name.c_str(), true, false, "the PDF "}}, &files) &&
           pdf_write("exercise", files[0], name.c_str(), pages, true);
}

struct exercise_pages {
    std::string question;
    std::string solution;
};

// Exercise number k of the set: its description, report and pages in the
// folder, drawn until one is sound and unlike the ones before.
bool exercise_make(const set_request& request, exercise_random& random, std::set<std::string>& made, int k,
                   exercise_pages* pages) {
    char name[16];
    std::snprintf(name, sizeof name, "%02d", k);
    std::string base = request.folder + "/" + name, cir = base + ".cir";
    bool ac = request.level == 3;
    char comment[96];
    std::snprintf(comment, sizeof comment, "exercise %s of level %d%s, seed %llu", name, request.level,
                  ac ? " (AC)" : "", request.seed);
    exercise_result result;
    for (int draw = 0; draw < DRAWS && !result.sound; draw++) {
        exercise_circuit circuit = exercise_draw(random, request.level, request.freq);
        std::string body = exercise_text(circuit, {});
        if (made.count(body)) continue;
        if (!file_write(cir, exercise_text(circuit, {comment}))) return false;
        result = exercise_solve(cir.c_str(), ac, request.freq);
        // No draw can do better without the tool's scratch file.
        if (!result.scratch_problem.empty()) {
            std::fprintf(stderr, "zolmet exercise: %s\n", result.scratch_problem.c_str());
            return false;
        }
        if (result.sound) made.insert(body);
    }
    if (!result.sound) {
        std::fprintf(stderr, "zolmet exercise: no sound circuit for exercise %s in %d draws\n", name, DRAWS);
        return false;
    }
    std::string title = std::string("Exercise ") + std::to_string(k);
    drawing_options picture;
    std::string legend = std::string(name) + ".cir";
    picture.circuit_name = legend.c_str();
    picture.results = true;
    picture.freq = request.freq;
    pages->solution = exercise_page(title + ": solution", drawing_svg(picture), result.answers);
    picture.results = false;
    circuit_read(cir.c_str());
    pages->question = exercise_page(title, drawing_svg(picture), result.question);
    return file_write(base + ".report.txt", result.report) && file_write(base + ".tex", drawing_tikz(picture, false)) &&
           file_write(base + ".svg", pages->question) &&
           file_write(base + ".solution.svg", pages->solution);
}

// False, after the message every output of the tool gives, when the set
// would replace a description already in the folder: most likely the
// teacher's own circuit, or a set that was handed out.
bool descriptions_free(const set_request& request, bool force) {
    if (force) return true;
    for (int k = 1; k <= request.count; k++) {
        char name[16];
        std::snprintf(name, sizeof name, "/%02d.cir", k);
        std::string cir = request.folder + name;
        std::error_code error;
        if (!fs::exists(fs::path(cir), error)) continue;
        std::fprintf(stderr,
                     "zolmet exercise: DIR %s ends in .cir and exists: not overwritten (give --force to overwrite it)\n",
                     cir.c_str());
        return false;
    }
    return true;
}

int exercise_run(int argc, char** argv) {
    parsed_args args;
    set_request request;
    if (!args_parse(argc, argv, exercise_options, &args) || !request_parse(args, &request))
        return usage_error(argv[0]);
    if (!descriptions_free(request, args.has("--force"))) return EXIT_USAGE;
    std::error_code error;
    fs::create_directories(fs::path(request.folder), error);
    if (!fs::is_directory(fs::path(request.folder))) {
        std::fprintf(stderr, "zolmet exercise: cannot make the folder %s\n", request.folder.c_str());
        return EXIT_PROBLEM;
    }
    // Without the PDF writer the pages are still written, as SVG.
    bool pdf = pdf_possible(argv[0]);
    exercise_random random(request.seed * 4 + static_cast<unsigned long long>(request.level));
    std::set<std::string> made;
    std::vector<std::string> sheet, solutions;
    for (int k = 1; k <= request.count; k++) {
        exercise_pages pages;
        if (!exercise_make(request, random, made, k, &pages)) return EXIT_PROBLEM;
        sheet.push_back(pages.question);
        solutions.push_back(pages.solution);
    }
    if (!pdf) {
        std::fprintf(stderr, "zolmet exercise: sheet.pdf and solutions.pdf not written\n");
        return EXIT_PROBLEM;
    }
    bool written = pdf_file_write(request.folder + "/sheet.pdf", sheet);
    written = pdf_file_write(request.folder + "/solutions.pdf", solutions) && written;
    return written ? EXIT_DONE : EXIT_PROBLEM;
}

}  // namespace

const command exercise_command = {
    "exercise", "", "a set of exercises with their solutions",
    "Makes K circuits a student can solve by hand and writes them to the folder\n"
    "DIR. For each exercise NN (01, 02, ...): NN.cir, NN.svg (the drawing and the\n"
    "question), NN.solution.svg (with the results and the answers),\n"
    "NN.report.txt (the report of its run) and NN.tex (the circuit for LaTeX,\n"
    "circuitikz); then sheet.pdf, a page for each exercise, and solutions.pdf.\n"
    "Every circuit passes zolmet check and runs without a message.\n",
    &exercise_options, "zolmet exercise --seed 7 --level 2 -o week3", exercise_run};

}  // namespace zolmet
