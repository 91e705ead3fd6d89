// Collected message boxes and runs with a scratch report.

#include "results/run_capture.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "analysis/run/analyze.h"

namespace zolmet {

namespace {

// Gathers the message boxes of a run and runs an analysis whose report goes to a temporary file.
// run_to_scratch creates the file, has collect receive the boxes while the analysis works, and
// reads the report back before the file is removed. The list, the previous presenter and the flag
// exist once for the whole program, so two collections must not overlap.
std::vector<captured_box> collected;
box_presenter previous = nullptr;
bool forwarding = false;

void collect(const void* owner, const char* text, const char* title, unsigned style) {
    problem_tag tag = shown_problem();
    collected.push_back({tag.code, tag.element, text});
    if (forwarding) previous(owner, text, title, style);
}

// Reads the whole file at path into bytes; false when it cannot be read.
bool file_read(const char* path, std::string* bytes) {
    FILE* in = std::fopen(path, "rb");
    if (in == nullptr) return false;
    bytes->clear();
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) bytes->append(buffer, n);
    // fread returns 0 both at the end of the file and on an error, and only ferror tells them
    // apart.
    bool read = !std::ferror(in);
    std::fclose(in);
    return read;
}

// A new, empty file of the temporary directory (see scratch_file); empty,
// with why said, when none can be made there.
std::filesystem::path scratch_path(std::string* why) {
    namespace fs = std::filesystem;
    std::random_device seed;
    std::mt19937_64 random(seed());
    std::error_code error;
    fs::path dir = fs::temp_directory_path(error);
    if (error) dir = ".";
    for (;;) {
        fs::path path = dir / ("zolmet-" + std::to_string(random()) + ".txt");
        // With O_EXCL the call fails if the name is taken, so an existing file is never reused and
        // the loop draws another number. Any other error would come back each time, so it ends the
        // search.
        int fd = ::open(path.string().c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        if (errno != EEXIST) {
            *why = "cannot write a scratch file in " + dir.string() + ": " + std::strerror(errno);
            return fs::path();
        }
    }
}

}  // namespace

box_collection::box_collection(bool forward) {
    collected.clear();
    forwarding = forward;
    previous = set_box_presenter(collect);
}

box_collection::~box_collection() { set_box_presenter(previous); }

const std::vector<captured_box>& box_collection::boxes() const { return collected; }

void box_collection::clear() { collected.clear(); }

std::string captured_box::body() const {
    // Removes one leading word only: "ERROR: no ground" becomes "no ground", and the same word
    // further on stays.
    for (const char* word : {"ERROR: ", "WARNING: "})
        if (text.rfind(word, 0) == 0) return text.substr(std::strlen(word));
    return text;
}

// scratch_path writes its reason into problem_ while path_ is being initialised, so the class must
// declare problem_ before path_.
scratch_file::scratch_file(const std::string& bytes) : path_(scratch_path(&problem_).string()), written_(false) {
    if (path_.empty()) return;
    // scratch_path has already created the file empty, so with no bytes there is nothing left to
    // write.
    written_ = bytes.empty();
    if (bytes.empty()) return;
    FILE* fp = std::fopen(path_.c_str(), "wb");
    if (fp == nullptr) return;
    written_ = std::fwrite(bytes.data(), 1, bytes.size(), fp) == bytes.size();
    // Buffered bytes may fail to reach the disk only at fclose, so its result counts too. It
    // stands first in the && so that the file is closed even after a short write.
    written_ = std::fclose(fp) == 0 && written_;
}

scratch_file::~scratch_file() {
    if (path_.empty()) return;
    std::error_code error;
    std::filesystem::remove(path_, error);
}

scratch_run run_to_scratch(const char* path, bool ac, double freq, bool forward) {
    scratch_file report;
    scratch_run run{RUN_ENDED, "", {}, report.problem()};
    // Without its report file the run would blame the description.
    if (!report.problem().empty()) return run;
    {
        box_collection boxes(forward);
        run.outcome = ac ? AC_analyze_circuit(path, report.path(), freq) : DC_analyze_circuit(path, report.path());
        // Copied because boxes() refers to the shared list, which the next collection clears.
        run.boxes = boxes.boxes();
    }
    file_read(report.path(), &run.report);
    return run;
}

}  // namespace zolmet
