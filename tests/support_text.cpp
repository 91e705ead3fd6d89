// Test helpers on report texts and files: sections, lines, grid names,
// reading and writing files.

#include "tests/support_text.h"

#include <fstream>
#include <sstream>

namespace zolmet_test {

namespace {

// The test for 0 comes first, so that the character before the text's start is not read.
bool is_title_at(const std::string& report, size_t at) {
    return report.compare(at, 4, "*** ") == 0 && (at == 0 || report[at - 1] == '\n');
}

}  // namespace

std::string section(const std::string& report, const std::string& title) {
    // The line end in the search makes the whole title match: "*** NODE" does not find "***
    // NODES".
    size_t start = report.find(title + "\n");
    while (start != std::string::npos && !is_title_at(report, start)) start = report.find(title + "\n", start + 1);
    if (start == std::string::npos) return "";
    // The line end found here closes the section's last line, hence next + 1: "*** A\nx\n\n***
    // B\n" has it at 8 and gives the first 9 characters.
    size_t next = report.find("\n*** ", start);
    return report.substr(start, next == std::string::npos ? std::string::npos : next + 1 - start);
}

std::vector<std::string> section_lines(const std::string& report, const std::string& title) {
    std::vector<std::string> lines = lines_of(section(report, title));
    if (!lines.empty()) lines.erase(lines.begin());
    // Only one closing empty line goes; further ones before it stay.
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

std::string sections_like(const std::string& report, const std::string& expected) {
    std::string text;
    // A title missing from the report adds nothing, so the comparison with expected then differs.
    for (const std::string& line : lines_of(expected))
        if (line.rfind("*** ", 0) == 0) text += section(report, line);
    return text;
}

std::string last_title(const std::string& report) {
    size_t at = report.rfind("*** ");
    while (at != std::string::npos && !is_title_at(report, at)) at = at == 0 ? std::string::npos : report.rfind("*** ", at - 1);
    if (at == std::string::npos) return "";
    // Without a line end the count is far too large, and substr stops at the report's end.
    return report.substr(at, report.find('\n', at) - at);
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    // "a\n\nb" gives "a", "" and "b"; "a\n" gives only "a", as at then equals the size.
    for (size_t at = 0, end; at < text.size(); at = end + 1) {
        end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
    }
    return lines;
}

std::string with_crlf(const std::string& text) {
    std::string out;
    for (char c : text) {
        // A line end that is already CR LF would get a second CR.
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// For t = 37 this is '0' + 7 and '9' - 3, "7,6"; above 99 the second character is no longer a
// digit.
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

}  // namespace zolmet_test
