// Test helpers that need no analysis library (the host tests use them too):
// scratch directories, runs of the tool (and of its usage errors) and the
// message box recorder.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

#include "tests/support.h"

#include "platform/message_box.h"

namespace zolmet_test {

void expect_usage_errors(const std::vector<std::vector<std::string>>& cases) {
    for (const auto& args : cases) {
        std::string dir = scratch_dir();
        tool_run r = run_tool(args, dir);
        std::string shown;
        for (const std::string& a : args) shown += a + " ";
        EXPECT_EQ(2, r.status) << shown;
        EXPECT_NE(std::string::npos, r.err.find("usage: zolmet ")) << shown << r.err;
        EXPECT_TRUE(std::filesystem::is_empty(dir)) << shown;
    }
}

namespace {

// The scratch directories this process made, removed as it ends when every
// test passed (a failure's are left to look at). A forked child (a death
// test, a run of the tool before its exec) inherits the list but is not
// their owner, so it leaves them to the parent.
struct scratch_dirs {
    pid_t owner = ::getpid();
    std::mutex guard;  // tests may make directories from several threads
    std::vector<std::filesystem::path> made;
    ~scratch_dirs() {
        const ::testing::UnitTest* unit = ::testing::UnitTest::GetInstance();
        if (::getpid() != owner || unit->Failed()) return;
        std::error_code ignored;
        for (const std::filesystem::path& dir : made) std::filesystem::remove_all(dir, ignored);
    }
};

scratch_dirs& scratch_made() {
    static scratch_dirs dirs;
    return dirs;
}

}  // namespace

std::string scratch_dir() {
    static std::atomic<int> count{0};
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() /
                   ("zolmet_test_" + std::to_string(::getpid()) + "_" + std::to_string(count++));
    fs::remove_all(dir);
    fs::create_directories(dir);
    scratch_dirs& dirs = scratch_made();
    std::lock_guard<std::mutex> lock(dirs.guard);
    dirs.made.push_back(dir);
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
