// The message box service: what a box carries, the default presenter on
// standard error, and the display form of Windows-1253 texts.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "platform/message_box.h"
#include "tests/support.h"

namespace {

using namespace zolmet_test;

TEST(message_box, error_box_has_no_owner_an_empty_title_and_the_error_style) {
    box_recorder recorder;
    zolmet::show_problem(zolmet::PROBLEM_INPUT_OPEN, -1, "ERROR: cannot open input file");
    const std::vector<shown_box>& shown = recorder.boxes();
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(nullptr, shown[0].owner);
    EXPECT_EQ("ERROR: cannot open input file", shown[0].text);
    EXPECT_EQ("", shown[0].title);
    EXPECT_EQ(0x0010u, shown[0].style);
}

// Each code has a name of its own, so that a page or a program can switch
// on it; only "no problem" has none.
TEST(message_box, every_problem_code_has_a_name_of_its_own) {
    std::set<std::string> names;
    for (int c = zolmet::PROBLEM_NONE + 1; c <= zolmet::PROBLEM_RUN_OVERLAP; c++) {
        std::string name = zolmet::problem_name(static_cast<zolmet::problem_code>(c));
        EXPECT_FALSE(name.empty()) << c;
        EXPECT_TRUE(names.insert(name).second) << name;
    }
    EXPECT_STREQ("", zolmet::problem_name(zolmet::PROBLEM_NONE));
    EXPECT_STREQ("cannot-solve", zolmet::problem_name(zolmet::PROBLEM_CANNOT_SOLVE));
}

// What the default presenter writes to standard error for the boxes shown.
template <typename Show>
std::string stderr_of(Show show) {
    std::string path = scratch_dir() + "/stderr.txt";
    std::fflush(stderr);
    int saved = ::dup(2);
    int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(file, 2);
    ::close(file);
    show();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    return file_read(path);
}

// "Εξαίρεση", the word of the interface module's exception box.
const char* const exception_cp1253 = "\xC5\xEE\xE1\xDF\xF1\xE5\xF3\xE7";
const char* const exception_utf8 = "\xCE\x95\xCE\xBE\xCE\xB1\xCE\xAF\xCF\x81\xCE\xB5\xCF\x83\xCE\xB7";

// A box with a title (the interface module's) shows it before the text.
TEST(message_box, default_presenter_writes_each_title_text_and_a_line_end_to_stderr) {
    zolmet::set_box_presenter(nullptr);
    std::string written = stderr_of([] {
        zolmet::show_problem(zolmet::PROBLEM_UNKNOWN_KIND, -1, "WARNING: unknown element (ignored): X9");
        zolmet::show_problem(zolmet::PROBLEM_NONE, -1, "ERROR: two\nlines");
        zolmet::show_message_box(nullptr, exception_cp1253, "", zolmet::BOX_ERROR_OK);
        zolmet::show_message_box(nullptr, "text", exception_cp1253, zolmet::BOX_ERROR_OK);
    });
    EXPECT_EQ(std::string("WARNING: unknown element (ignored): X9\nERROR: two\nlines\n") + exception_utf8 +
                  "\n" + exception_utf8 + ": text\n",
              written);
}

TEST(message_box, windows_1253_text_is_shown_in_utf8_and_other_text_unchanged) {
    EXPECT_EQ(exception_utf8, zolmet::box_text_for_display(exception_cp1253));
    EXPECT_EQ(exception_utf8, zolmet::box_text_for_display(exception_utf8));
    EXPECT_EQ("ERROR: too many terminals", zolmet::box_text_for_display("ERROR: too many terminals"));
    // "Μήνυμα από ZOLMET.DLL", the interface module's title.
    EXPECT_EQ("\xCE\x9C\xCE\xAE\xCE\xBD\xCF\x85\xCE\xBC\xCE\xB1 \xCE\xB1\xCF\x80\xCF\x8C ZOLMET.DLL",
              zolmet::box_text_for_display("\xCC\xDE\xED\xF5\xEC\xE1 \xE1\xF0\xFC ZOLMET.DLL"));
}

}  // namespace
