// The picture options shared by the commands, and the picture's writing.
#include "cli/picture.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "cli/command.h"
#include "cli/streams.h"

namespace zolmet {

const option_spec symbols_option = {"--symbols", true};
const option_spec digits_option = {"--digits", true};

namespace {

// The legend's name for the circuit, which lives as long as the tool runs.
std::string legend_name;

}  // namespace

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
        if (end == digits || *end != '\0' || errno != 0 || n < 1 || n > 15) {
            std::fprintf(stderr, "zolmet %s: --digits %s: give a whole number from 1 to 15\n", command, digits);
            return false;
        }
        options->digits = static_cast<int>(n);
    }
    return true;
}

int picture_write(const char* command, FILE* out, const char* path, const drawing_options& options, int status) {
    if (out == stdout) {
        drawing_write(stdout, options);
        return stdout_close(status);
    }
    bool written = drawing_write(out, options) == 0;
    if (std::fclose(out) != 0) written = false;
    if (written) return status;
    std::fprintf(stderr, "zolmet %s: cannot write the picture %s\n", command, path);
    return EXIT_PROBLEM;
}

}  // namespace zolmet
