// Test helpers that need no analysis library (the host tests use them too):
// report sections, files, scratch directories, runs of the tool and the
// message box recorder.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support.h"

#include "platform/message_box.h"

namespace zolmet_test {

namespace {

bool is_title_at(const std::string& report, size_t at) {
    return report.compare(at, 4, "*** ") == 0 && (at == 0 || report[at - 1] == '\n');
}

}  // namespace

std::string section(const std::string& report, const std::string& title) {
    size_t start = report.find(title + "\n");
    while (start != std::string::npos && !is_title_at(report, start)) start = report.find(title + "\n", start + 1);
    if (start == std::string::npos) return "";
    size_t next = report.find("\n*** ", start);
    return report.substr(start, next == std::string::npos ? std::string::npos : next + 1 - start);
}

std::vector<std::string> section_lines(const std::string& report, const std::string& title) {
    std::vector<std::string> lines = lines_of(section(report, title));
    if (!lines.empty()) lines.erase(lines.begin());
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

std::string sections_like(const std::string& report, const std::string& expected) {
    std::string text;
    for (const std::string& line : lines_of(expected))
        if (line.rfind("*** ", 0) == 0) text += section(report, line);
    return text;
}

std::string last_title(const std::string& report) {
    size_t at = report.rfind("*** ");
    while (at != std::string::npos && !is_title_at(report, at)) at = at == 0 ? std::string::npos : report.rfind("*** ", at - 1);
    if (at == std::string::npos) return "";
    return report.substr(at, report.find('\n', at) - at);
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t at = 0, end; at < text.size(); at = end + 1) {
        end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
    }
    return lines;
}

std::string grid_name(int t) { return {char('0' + t % 10), ',', char('9' - t / 10)}; }

std::string file_read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void file_write(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::string scratch_dir() {
    static std::atomic<int> count{0};
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() /
                   ("zolmet_test_" + std::to_string(::getpid()) + "_" + std::to_string(count++));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

// The child's standard streams are files of a scratch directory of its own,
// so that they never mix with what the tool writes in its working directory.
// The alarm outlives the exec and stops a run that hangs.
tool_run run_tool(const std::vector<std::string>& args, const std::string& dir, const std::string& input) {
    std::string streams = scratch_dir();
    file_write(streams + "/in", input);
    pid_t child = fork();
    if (child == 0) {
        int in = open((streams + "/in").c_str(), O_RDONLY);
        int out = open((streams + "/out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = open((streams + "/err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0) _exit(127);
        if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(127);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        std::vector<char*> argv{const_cast<char*>(ZOLMET_CLI)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        alarm(120);
        execv(ZOLMET_CLI, argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, file_read(streams + "/out"),
            file_read(streams + "/err")};
}

std::vector<std::string> analysis_args(const std::string& circuit, const std::string& report, double freq) {
    if (freq == DC) return {"dc", circuit, report};
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", freq);
    return {"ac", circuit, report, text};
}

namespace {

std::vector<shown_box> recorded;

void record(const void* owner, const char* text, const char* title, unsigned style) {
    recorded.push_back({owner, text, title, style});
}

}  // namespace

box_recorder::box_recorder() {
    recorded.clear();
    zolmet::set_box_presenter(record);
}

box_recorder::~box_recorder() { zolmet::set_box_presenter(nullptr); }

const std::vector<shown_box>& box_recorder::boxes() const { return recorded; }

std::vector<std::string> box_recorder::texts() const {
    std::vector<std::string> texts;
    for (const shown_box& box : recorded) texts.push_back(box.text);
    return texts;
}

void box_recorder::clear() { recorded.clear(); }

}  // namespace zolmet_test
