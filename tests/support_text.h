// Test helpers on report texts and files that need nothing but the C++
// standard library, so that every test program can use them, the Windows
// host under wine too.
#ifndef ZOLMET_TESTS_SUPPORT_TEXT_H
#define ZOLMET_TESTS_SUPPORT_TEXT_H

#include <string>
#include <vector>

namespace zolmet_test {

// Reports. A section runs from its title line ("*** " at the start of a
// line) up to the next title line or the end of the report; the empty line
// that closes it belongs to it.

// The section whose title line is title ("*** NODES"); "" when there is none.
std::string section(const std::string& report, const std::string& title);

// The lines of that section between its title line and the empty line
// that closes it.
std::vector<std::string> section_lines(const std::string& report, const std::string& title);

// The report's sections with the titles of the sections that expected
// holds, in the order of expected: what a file of expected sections
// (NAME.dc.sections, NAME.ac-FREQ.sections) is compared with.
std::string sections_like(const std::string& report, const std::string& expected);

// The title line of the report's last section; "" when it has none.
std::string last_title(const std::string& report);

// The lines of text without their line ends; empty lines are kept, and a
// last line without a line end counts as a line.
std::vector<std::string> lines_of(const std::string& text);

// The text with CR LF line ends in place of its LF ones.
std::string with_crlf(const std::string& text);

// Terminal t (0 .. 99) of a 10 x 10 grid: "x,y" with x = t % 10 and
// y = 9 - t / 10, so that the terminal order is the order of t.
std::string grid_name(int t);

// Files, read and written as bytes.
std::string file_read(const std::string& path);
void file_write(const std::string& path, const std::string& text);

}  // namespace zolmet_test

#endif
