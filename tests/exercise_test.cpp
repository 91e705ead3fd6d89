// Exercise sets: the values' texts, the test an exercise circuit must pass
// (hand-solved circuits, a balanced bridge, a node at a source's voltage),
// and `zolmet exercise` run as its own process: every circuit of every
// level checks clean and runs as its report says, the same seed gives the
// same files, a hand-solved exercise of the default set, the usage errors.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "exercise/circuits.h"
#include "exercise/solve.h"
#include "tests/support.h"

namespace {

namespace fs = std::filesystem;
using namespace zolmet_test;

bool has_line(const std::vector<std::string>& lines, const std::string& line) {
    for (const std::string& l : lines)
        if (l == line) return true;
    return false;
}

// A set is done (0) with the PDF writer; without it (a build without
// librsvg and cairo) the pages are written and the status is 1.
bool pdf_writer() { return fs::exists(fs::path(ZOLMET_CLI).parent_path() / "zolmet-pdf"); }
int set_done() { return pdf_writer() ? 0 : 1; }

TEST(exercise, values_in_powers_of_a_thousand) {
    const std::pair<std::pair<int, int>, const char*> cases[] = {
        {{47, 2}, "4700"},      {{10, 0}, "10"},       {{47, -1}, "4.7"},     {{10, -1}, "1"},
        {{47, -2}, "470e-3"},   {{68, -3}, "68e-3"},   {{33, -4}, "3.3e-3"},  {{10, -7}, "1e-6"},
        {{10, -8}, "100e-9"},   {{82, -9}, "82e-9"},   {{22, -10}, "2.2e-9"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(text, zolmet::e12_text(value.first, value.second)) << text;
}

// A divider solved by hand: 10 V over 100 and 400 ohms; then the same at
// 1 kHz with 82 mH in series (X = 515 ohms, |Z| = 529 ohms).
TEST(exercise, sound_circuits_give_their_question_and_answers) {
    std::string dir = scratch_dir();
    file_write(dir + "/d.cir", "E1 1,2 1,1 10\nR1 1,2 2,2 100\nR2 2,2 2,1 400\nW1 2,1 1,1\nG1 1,1\n");
    zolmet::exercise_result dc = zolmet::exercise_solve((dir + "/d.cir").c_str(), false, 0);
    ASSERT_TRUE(dc.sound) << dc.fault;
    EXPECT_TRUE(has_line(dc.question, "Find the node voltages V(2,2)"));
    EXPECT_TRUE(has_line(dc.question, "and the currents I(R1), I(R2)."));
    EXPECT_TRUE(has_line(dc.answers, "   at 2,2: (V(2,2) \u2212 10.0 V)/100 \u03a9 + V(2,2)/400 \u03a9 = 0"));
    EXPECT_TRUE(has_line(dc.answers, "   V(2,2) = 8.00 V"));
    EXPECT_TRUE(has_line(dc.answers, "   I(R1) = 20.0 mA from 1,2 to 2,2"));
    EXPECT_EQ(analyze_file(dir + "/d.cir").report, dc.report);

    // Drawn the other way round, the current still reads forwards.
    file_write(dir + "/r.cir", "E1 1,2 1,1 10\nR1 2,2 1,2 100\nR2 2,2 2,1 400\nW1 2,1 1,1\nG1 1,1\n");
    zolmet::exercise_result reversed = zolmet::exercise_solve((dir + "/r.cir").c_str(), false, 0);
    EXPECT_TRUE(has_line(reversed.answers, "   I(R1) = 20.0 mA from 1,2 to 2,2"));

    file_write(dir + "/l.cir", "E1 1,2 1,1 10\nL1 1,2 2,2 82e-3\nR1 2,2 2,1 120\nW1 2,1 1,1\nG1 1,1\n");
    zolmet::exercise_result ac = zolmet::exercise_solve((dir + "/l.cir").c_str(), true, 1000);
    ASSERT_TRUE(ac.sound) << ac.fault;
    EXPECT_TRUE(has_line(ac.question, "At 1000 Hz, find the phasors of the node voltages V(2,2)"));
    EXPECT_TRUE(has_line(ac.question, "Each source's voltage is its phasor at 0\u00b0."));
    EXPECT_FALSE(has_line(dc.question, "Each source's voltage is its phasor at 0\u00b0."));
    EXPECT_TRUE(has_line(ac.answers, "   at 2,2: (V(2,2) \u2212 10.0 V)/(j 515 \u03a9) + V(2,2)/120 \u03a9 = 0"));
    EXPECT_TRUE(has_line(ac.answers, "   V(2,2) = 2.27 V \u2220-76.9\u00b0"));
    EXPECT_TRUE(has_line(ac.answers, "   I(L1) = 18.9 mA \u2220-76.9\u00b0 from 1,2 to 2,2"));
    // The question gives the frequency whole, at any size (the divider of
    // resistors alone, so that no frequency makes it unsound).
    for (const auto& [freq, lead] : {std::pair<double, const char*>{1234567, "At 1234567 Hz"}, {1e6, "At 1000000 Hz"},
                                     {0.5, "At 0.5 Hz"}}) {
        zolmet::exercise_result at = zolmet::exercise_solve((dir + "/d.cir").c_str(), true, freq);
        ASSERT_FALSE(at.question.empty()) << at.fault;
        EXPECT_EQ(0u, at.question[0].find(std::string(lead) + ", find the phasors")) << at.question[0];
    }
}

// What a hand calculation would find odd, or the checker or the run.
TEST(exercise, unsound_circuits_are_refused_with_their_fault) {
    const std::pair<const char*, const char*> cases[] = {
        // A balanced bridge: 100/200 on both sides.
        {"E1 1,3 1,2 10\nW1 1,2 1,1\nW2 1,3 2,3\nW3 2,3 3,3\nR1 2,3 2,2 100\nR2 2,2 2,1 200\n"
         "R3 3,3 3,2 100\nR4 3,2 3,1 200\nR5 2,2 3,2 470\nW4 2,1 1,1\nW5 3,1 2,1\nG1 1,1\n",
         "next to no current through R5"},
        // 2,2 halves 10 V; the second source holds 1,3 at 5 V.
        {"E1 1,2 1,1 10\nR1 1,2 2,2 100\nR2 2,2 2,1 100\nW1 2,1 1,1\nR3 1,2 1,3 100\n"
         "E2 1,3 3,1 5\nW2 3,1 1,1\nG1 1,1\n",
         "terminal 2,2 at a given voltage"},
        {"E1 1,2 1,1 10\nR1 1,2 2,2 1k\nR2 2,2 2,1 100\nW1 2,1 1,1\nG1 1,1\n", "check: "},
        {"E1 1,2 1,1 10\nR1 1,2 2,2 100\nG1 1,1\n", "check: "},
    };
    for (const auto& [text, fault] : cases) {
        std::string dir = scratch_dir();
        file_write(dir + "/c.cir", text);
        zolmet::exercise_result r = zolmet::exercise_solve((dir + "/c.cir").c_str(), false, 0);
        EXPECT_FALSE(r.sound) << text;
        EXPECT_EQ(0u, r.fault.find(fault)) << r.fault;
    }
}

// Ten exercises of each level: each checks clean, runs without a message
// and with the report beside it, differs from the others, has the level's
// shape; the pages ask for what the solution answers.
TEST(exercise, every_exercise_of_every_level_checks_clean_and_runs) {
    for (int level = 1; level <= 3; level++) {
        std::string dir = scratch_dir();
        tool_run made = run_tool({"exercise", "--level", std::to_string(level), "--seed", "42", "-o", "set"}, dir);
        ASSERT_EQ(set_done(), made.status) << made.err;
        if (pdf_writer()) {
            EXPECT_EQ("", made.err + made.out);
        }
        std::set<std::string> circuits;
        for (int k = 1; k <= 10; k++) {
            std::string nn = std::string(k < 10 ? "0" : "") + std::to_string(k), base = dir + "/set/" + nn;
            std::string cir = file_read(base + ".cir");
            std::vector<std::string> args = {"check", base + ".cir"};
            if (level == 3) args.push_back("1000");
            tool_run check = run_tool(args, dir);
            EXPECT_EQ(0, check.status) << cir << check.out;
            tool_run run = run_tool(level == 3 ? std::vector<std::string>{"ac", base + ".cir", "-", "1000"}
                                               : std::vector<std::string>{"dc", base + ".cir", "-"});
            EXPECT_EQ(0, run.status) << cir;
            EXPECT_EQ("", run.err) << cir;
            EXPECT_EQ(file_read(base + ".report.txt"), run.out) << cir;
            circuits.insert(cir.substr(cir.find('\n')));

            auto count = [&](const std::string& what) {
                std::size_t n = 0;
                for (std::size_t at = cir.find(what); at != std::string::npos; at = cir.find(what, at + 1)) n++;
                return n;
            };
            bool shaped = level == 1   ? count("\nE") == 1
                          : level == 2 ? count("\nE") == 2 || count("\nR") >= 5
                                       : count("\nR") >= 1 && count("\nL") + count("\nC") >= 1;
            EXPECT_TRUE(shaped) << cir;
            std::string question = file_read(base + ".svg"), solution = file_read(base + ".solution.svg");
            EXPECT_NE(std::string::npos, question.find(">Exercise " + std::to_string(k) + "</text>"));
            EXPECT_NE(std::string::npos, question.find("node voltages V(")) << question;
            EXPECT_EQ(std::string::npos, question.find(" = ")) << "the question holds no answer";
            EXPECT_NE(std::string::npos, solution.find("   V(")) << solution;
            EXPECT_NE(std::string::npos, solution.find(nn + ".cir \u00b7 " + (level == 3 ? "AC at 1000 Hz" : "DC")));
        }
        EXPECT_EQ(10u, circuits.size());
    }
}

// Inductors and capacitors stay parts a lab has at a low and a high
// frequency, where a reactance the size of the resistors would need 26 H or
// 19 pF; each set is still made whole.
TEST(exercise, reactive_parts_stay_within_a_lab_s_range) {
    for (const char* freq : {"50", "1e6"}) {
        std::string dir = scratch_dir();
        ASSERT_EQ(set_done(), run_tool({"exercise", "--ac", freq, "--count", "20", "-o", "."}, dir).status) << freq;
        int parts = 0;
        for (int k = 1; k <= 20; k++) {
            std::string cir = file_read(dir + "/" + (k < 10 ? "0" : "") + std::to_string(k) + ".cir");
            for (std::size_t at = cir.find('\n'); at != std::string::npos; at = cir.find('\n', at + 1)) {
                char kind = cir[at + 1];
                if (kind != 'L' && kind != 'C') continue;
                std::size_t end = cir.find('\n', at + 1);
                double v = std::strtod(cir.c_str() + cir.rfind(' ', end) + 1, nullptr);
                bool inside = kind == 'L' ? v >= 1e-6 && v <= 1 : v >= 100e-12 && v <= 100e-6;
                EXPECT_TRUE(inside) << freq << " Hz: " << cir.substr(at + 1, end - at - 1);
                parts++;
            }
        }
        EXPECT_GE(parts, 20) << freq;
    }
}

// The same seed gives the same bytes (the PDFs too); another seed, another set.
TEST(exercise, the_seed_fixes_the_set) {
    std::string dir = scratch_dir();
    for (const char* out : {"a", "b"})
        ASSERT_EQ(set_done(), run_tool({"exercise", "--ac", "50", "-o", out}, dir).status);
    ASSERT_EQ(set_done(), run_tool({"exercise", "--ac", "50", "--seed", "2", "-o", "c"}, dir).status);
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(dir + "/a")) {
        std::string name = entry.path().filename().string();
        EXPECT_EQ(file_read(entry.path().string()), file_read(dir + "/b/" + name)) << name;
        files++;
    }
    EXPECT_EQ(pdf_writer() ? 52u : 50u, files);
    EXPECT_NE(file_read(dir + "/a/01.cir"), file_read(dir + "/c/01.cir"));
}

// Exercise 3 of the default set (seed 1, level 1), solved by hand:
// R4 || R5 = 3071 ohms, + R3 = 4571, || R2 = 254.9, + R1 = 8455 ohms, so
// I(R1) = 24 V / 8455 = 2.84 mA and V(2,2) = 2.84 mA * 254.9 = 724 mV.
TEST(exercise, the_default_set_stays_the_same) {
    std::string dir = scratch_dir();
    ASSERT_EQ(set_done(), run_tool({"exercise", "--count", "3", "-o", "."}, dir).status);
    EXPECT_EQ("# exercise 03 of level 1, seed 1\n"
              "E1 1,2 1,1 24\nR1 1,2 2,2 8200\nR2 2,2 2,1 270\nW1 2,1 1,1\nR3 2,2 3,2 1500\n"
              "R4 3,2 3,1 5600\nW2 3,1 2,1\nW3 3,2 4,2\nR5 4,2 4,1 6800\nW4 4,1 3,1\nG1 1,1\n",
              file_read(dir + "/03.cir"));
    std::string solution = file_read(dir + "/03.solution.svg");
    for (const char* answer : {">   V(2,2) = 724 mV<", ">   I(R1) = 2.84 mA from 1,2 to 2,2<",
                               ">   I(R5) = 71.5 \u00b5A from 4,2 to 4,1<"})
        EXPECT_NE(std::string::npos, solution.find(answer)) << answer;
    EXPECT_FALSE(fs::exists(dir + "/04.cir"));
}

// A set never replaces a description in its folder without --force: the
// teacher's own 02.cir stays, and nothing of the set is written.
TEST(exercise, a_description_in_the_folder_is_kept_without_force) {
    std::string dir = scratch_dir();
    fs::create_directories(dir + "/set");
    file_write(dir + "/set/02.cir", "R1 1,1 1,2 5\n");
    tool_run refused = run_tool({"exercise", "--count", "3", "-o", "set"}, dir);
    EXPECT_EQ(2, refused.status);
    EXPECT_EQ("zolmet exercise: DIR set/02.cir ends in .cir and exists: not overwritten (give --force to overwrite it)\n",
              refused.err);
    EXPECT_EQ("R1 1,1 1,2 5\n", file_read(dir + "/set/02.cir"));
    EXPECT_FALSE(fs::exists(dir + "/set/01.cir"));
    // The same set again into its own folder wants --force too; with it, the
    // same bytes.
    ASSERT_EQ(set_done(), run_tool({"exercise", "--count", "3", "-o", "set", "--force"}, dir).status);
    std::string first = file_read(dir + "/set/02.cir");
    EXPECT_EQ(2, run_tool({"exercise", "--count", "3", "-o", "set"}, dir).status);
    ASSERT_EQ(set_done(), run_tool({"exercise", "--count", "3", "-o", "set", "--force"}, dir).status);
    EXPECT_EQ(first, file_read(dir + "/set/02.cir"));
    EXPECT_NE("R1 1,1 1,2 5\n", first);
}

TEST(exercise, usage_errors_exit_2_and_write_nothing) {
    const std::vector<std::vector<std::string>> cases = {
        {"exercise"},
        {"exercise", "set"},
        {"exercise", "-o"},
        {"exercise", "-o", "-"},
        {"exercise", "-o", ""},
        {"exercise", "-o", "set", "--count", "0"},
        {"exercise", "-o", "set", "--count", "100"},
        {"exercise", "-o", "set", "--count", "-3"},
        {"exercise", "-o", "set", "--level", "4"},
        {"exercise", "-o", "set", "--seed", "x"},
        {"exercise", "-o", "set", "--seed", "18446744073709551616"},
        {"exercise", "-o", "set", "--ac", "0"},
        {"exercise", "-o", "set", "--ac", "50Hz"},
        {"exercise", "-o", "set", "--ac", "50", "--level", "2"},
        {"exercise", "-o", "set", "extra"},
    };
    expect_usage_errors(cases);
    std::string dir = scratch_dir();
    file_write(dir + "/set", "a file\n");
    tool_run r = run_tool({"exercise", "-o", "set"}, dir);
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("zolmet exercise: cannot make the folder set\n", r.err);
}

}  // namespace
