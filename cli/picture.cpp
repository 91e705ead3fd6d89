// The picture options shared by the commands, and the picture's writing in
// each of its formats.
#include "cli/picture.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "cli/command.h"
#include "cli/pdf.h"
#include "cli/streams.h"

namespace zolmet {

// The allowed values are spelled again in picture_options, which must change together with this
// text.
const option_spec symbols_option = {"--symbols", "iec|ansi",
                                    "ansi: zigzag resistors instead of the IEC\n"
                                    "rectangles (circuitikz: american instead of\n"
                                    "european)"};
const option_spec digits_option = {"--digits", "N",
                                   "the pictures' numbers to N significant digits\n"
                                   "(1 to 15, 3 by default)"};
const option_spec standalone_option = {"--standalone", nullptr,
                                       "the circuitikz picture as a whole LaTeX\n"
                                       "document (for pdflatex)"};

namespace {

// The legend's name for the circuit, which lives as long as the tool runs.
std::string legend_name;

}  // namespace

// An option that is not given leaves its field in options as the caller had it. The circuit's name
// is kept as a pointer into legend_name, so it holds until the next call assigns another:
// "examples/divider.cir" becomes "divider.cir".
bool picture_options(const char* command, const char* circuit, const parsed_args& args, drawing_options* options) {
    legend_name = std::filesystem::path(circuit).filename().string();
    options->circuit_name = legend_name.c_str();
    if (const char* symbols = args.value("--symbols")) {
        if (std::strcmp(symbols, "ansi") != 0 && std::strcmp(symbols, "iec") != 0) {
            std::fprintf(stderr, "zolmet %s: --symbols %s: give iec or ansi\n", command, symbols);
            return false;
        }
        options->ansi = std::strcmp(symbols, "ansi") == 0;
    }
    if (const char* digits = args.value("--digits")) {
        char* end = nullptr;
        errno = 0;
        long n = std::strtol(digits, &end, 10);
        // strtol alone is too lenient: it stops at the first character it cannot use and skips
        // leading blanks. So "5x" fails on *end, an empty text on end, " 5" on the blank, and a
        // number too long for a long on errno. The range test also makes the cast to int exact.
        if (end == digits || *end != '\0' || errno != 0 || n < 1 || n > 15 ||
            std::isspace(static_cast<unsigned char>(digits[0]))) {
            std::fprintf(stderr, "zolmet %s: --digits %s: give a whole number from 1 to 15\n", command, digits);
            return false;
        }
        options->digits = static_cast<int>(n);
    }
    return true;
}

// The extension comes with its dot and is lowered first, so "A.PDF" gives pdf. A name without one,
// such as "-", gives svg, and so does a file named just ".tex", whose leading dot starts no
// extension.
picture_format format_of(const char* path) {
    std::string ending = std::filesystem::path(path).extension().string();
    for (char& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ending == ".tex" ? picture_format::tikz : ending == ".pdf" ? picture_format::pdf : picture_format::svg;
}

bool format_parse(const char* command, const char* text, picture_format* format) {
    // The index is cast to picture_format, so the names must stand in the order of the enum: "pdf"
    // is found at 2, which is picture_format::pdf. The match is exact in case, and format is left
    // alone when none fits.
    const char* const names[] = {"svg", "tikz", "pdf"};
    for (int k = 0; k < 3; k++)
        if (std::strcmp(text, names[k]) == 0) {
            *format = static_cast<picture_format>(k);
            return true;
        }
    std::fprintf(stderr, "zolmet %s: --format %s: give svg, tikz or pdf\n", command, text);
    return false;
}

int picture_write(const char* command, FILE* file, const picture_output& out, const drawing_options& options,
                  int status) {
    // pdf_write closes the file itself, so this branch returns without touching it again. The
    // picture is the one page, at its own size.
    if (out.format == picture_format::pdf)
        return pdf_write(command, file, out.path, {drawing_svg(options)}, false) ? status : EXIT_PROBLEM;
    std::string text = out.format == picture_format::tikz ? drawing_tikz(options, out.standalone) : drawing_svg(options);
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // Standard output is not closed with fclose here; stdout_close decides what is returned for
    // it.
    if (file == stdout) return stdout_close(status);
    // Closing writes out what is still buffered, so a full disk may show up here although fwrite
    // took every byte.
    if (std::fclose(file) != 0) written = false;
    if (written) return status;
    std::fprintf(stderr, "zolmet %s: cannot write the picture %s\n", command, out.path);
    return EXIT_PROBLEM;
}

}  // namespace zolmet
