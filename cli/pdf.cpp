// PDF from SVG pictures: the pages framed for the helper program zolmet-pdf,
// found beside the tool (the build tree) or in its libexec folder (an
// installed tree), which draws them and writes the PDF.
#include "cli/pdf.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace zolmet {

namespace {

namespace fs = std::filesystem;

// The helper's path, or empty when neither place holds it.
std::string helper_find() {
    std::error_code error;
    fs::path tool = fs::read_symlink("/proc/self/exe", error);
    if (error) return "";
    for (const fs::path& candidate :
         {tool.parent_path() / "zolmet-pdf", tool.parent_path().parent_path() / "libexec/zolmet/zolmet-pdf"})
        if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    return "";
}

bool all_written(int fd, const std::string& bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        ssize_t n = write(fd, bytes.data() + at, bytes.size() - at);
        if (n <= 0) return false;
        at += static_cast<std::size_t>(n);
    }
    return true;
}

// The helper run with its standard output on fd, the open output file.
bool pdf_make(const char* command, int fd, const char* path, const std::vector<std::string>& svg_pages, bool a4) {
    std::string helper = helper_find();
    if (helper.empty() && !pdf_possible(command)) return false;
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fd, STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
    posix_spawn_file_actions_addclose(&actions, pipe_ends[1]);
    std::string name = command, out = "-", as_flag = "--as", shown = path, a4_flag = "--a4";
    std::vector<char*> args = {&helper[0], &name[0]};
    if (a4) args.push_back(&a4_flag[0]);
    for (std::string* arg : {&out, &as_flag, &shown}) args.push_back(&(*arg)[0]);
    args.push_back(nullptr);
    pid_t child;
    int spawned = posix_spawn(&child, helper.c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_ends[0]);
    bool sent = spawned == 0;
    // A helper that ends early must not take the tool down with SIGPIPE.
    void (*before)(int) = std::signal(SIGPIPE, SIG_IGN);
    for (const std::string& page : svg_pages)
        sent = sent && all_written(pipe_ends[1], std::to_string(page.size()) + "\n") && all_written(pipe_ends[1], page);
    close(pipe_ends[1]);
    std::signal(SIGPIPE, before);
    int status = 0;
    bool done = spawned == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (spawned != 0) std::fprintf(stderr, "zolmet %s: cannot run the PDF writer %s\n", command, helper.c_str());
    return sent && done;
}

}  // namespace

bool pdf_possible(const char* command) {
    if (!helper_find().empty()) return true;
    std::fprintf(stderr, "zolmet %s: the PDF writer zolmet-pdf is not installed beside zolmet\n", command);
    return false;
}

bool pdf_write(const char* command, FILE* file, const char* path, const std::vector<std::string>& svg_pages,
               bool a4) {
    std::fflush(stdout);
    bool made = pdf_make(command, fileno(file), path, svg_pages, a4);
    return (file == stdout || std::fclose(file) == 0) && made;
}

}  // namespace zolmet
