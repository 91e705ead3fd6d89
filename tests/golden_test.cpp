// Golden reports: each tests/golden/NAME.cir is analysed for every expected
// report beside it and compared byte for byte.
//   NAME.dc.out          the DC report
//   NAME.ac-FREQ.out     the AC report at FREQ hertz
//   NAME.dc.boxes, NAME.ac-FREQ.boxes
//                        the texts of the message boxes, one per line
//                        (no file: no box may be shown)
// Every expected file was worked out by hand from the circuit.
#include <gtest/gtest.h>

#include <filesystem>

#include "analysis/run/analyze.h"
#include "tests/support.h"

namespace {

namespace fs = std::filesystem;
using namespace zolmet_test;

struct golden_case {
    std::string name;      // NAME.dc or NAME.ac-FREQ
    std::string circuit;   // path of the .cir
    std::string expected;  // path of the .out
    double freq;           // -1 for DC
};

std::vector<golden_case> golden_cases() {
    std::vector<golden_case> cases;
    for (const auto& entry : fs::directory_iterator(ZOLMET_TEST_DIR "/golden")) {
        fs::path p = entry.path();
        if (p.extension() != ".out") continue;
        std::string stem = p.stem().string();  // NAME.dc or NAME.ac-FREQ
        size_t dot = stem.rfind('.');
        std::string base = stem.substr(0, dot), mode = stem.substr(dot + 1);
        double freq = mode == "dc" ? -1 : std::stod(mode.substr(3));
        cases.push_back({stem, (p.parent_path() / (base + ".cir")).string(), p.string(), freq});
    }
    std::sort(cases.begin(), cases.end(), [](auto& a, auto& b) { return a.name < b.name; });
    return cases;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

void PrintTo(const golden_case& c, std::ostream* os) { *os << c.name; }

class golden : public ::testing::TestWithParam<golden_case> {};

TEST_P(golden, report_matches_byte_for_byte) {
    const golden_case& c = GetParam();
    run_result r = analyze_file(c.circuit, c.freq);
    EXPECT_EQ(file_read(c.expected), r.report);
    std::string boxes = c.expected.substr(0, c.expected.size() - 4) + ".boxes";
    std::vector<std::string> expected_boxes;
    if (fs::exists(boxes)) expected_boxes = lines_of(file_read(boxes));
    EXPECT_EQ(expected_boxes, r.boxes);
}

INSTANTIATE_TEST_SUITE_P(reports, golden, ::testing::ValuesIn(golden_cases()),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

}  // namespace
