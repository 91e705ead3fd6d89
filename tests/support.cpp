#include "tests/support.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "analysis/run/analyze.h"
#include "platform/message_box.h"

namespace zolmet_test {

namespace {

std::vector<std::string> recorded;

void record(const void*, const char* text, const char*, unsigned) { recorded.push_back(text); }

}  // namespace

box_recorder::box_recorder() {
    recorded.clear();
    zolmet::set_box_presenter(record);
}

box_recorder::~box_recorder() { zolmet::set_box_presenter(nullptr); }

const std::vector<std::string>& box_recorder::texts() const { return recorded; }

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

run_result analyze_file(const std::string& path, double freq) {
    std::string report = scratch_dir() + "/report.txt";
    box_recorder boxes;
    run_result r;
    r.outcome = freq < 0 ? zolmet::DC_analyze_circuit(path.c_str(), report.c_str())
                         : zolmet::AC_analyze_circuit(path.c_str(), report.c_str(), freq);
    r.report = file_read(report);
    r.boxes = boxes.texts();
    return r;
}

run_result analyze(const std::string& description, double freq) {
    std::string path = scratch_dir() + "/circuit.cir";
    file_write(path, description);
    return analyze_file(path, freq);
}

}  // namespace zolmet_test
