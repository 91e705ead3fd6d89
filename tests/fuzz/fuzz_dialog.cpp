// The drawing dialogs with a fuzzed initial name and a fuzzed confirmed
// name. The input is: one byte choosing the dialog (open when even), the
// initial name up to the first zero byte, and the rest as the name the
// user confirms (any bytes, zero bytes included). A host window receives
// the command; it must be the dialog's command with the confirmed name,
// completed by ".cir" when it holds no '.', between double quotes, and
// that name must hold neither a double quote nor a control character, so
// that the command cannot be changed by the name.
#include <cstring>
#include <string>

#include "host/ZOLMET30.h"
#include "platform/file_dialogs.h"
#include "platform/window_messages.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

std::string confirmed_name;
std::string initial_seen;
std::string command_seen;
int commands = 0;
unsigned execute_message = 0;

bool provide(zolmet::file_dialog_kind, const char*, const char* initial, std::string* confirmed) {
    initial_seen = initial;
    *confirmed = confirmed_name;
    return true;
}

long host_window(zolmet::window_handle, unsigned message, std::uint16_t wparam, const void* lparam, void*) {
    if (message != execute_message || wparam != 1 || lparam == nullptr) std::abort();
    command_seen = static_cast<const char*>(lparam);
    commands++;
    return 1;
}

void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "dialog check failed: %s\ncommand: %s\n", what, command_seen.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        zolmet_fuzz::boxes_silence();
        zolmet::set_file_dialog_provider(provide);
        execute_message = zolmet::register_window_message("TBM_EXECUTE");
        INITSESSION(zolmet::create_window(host_window, nullptr));
        return true;
    }();
    (void)ready;
    if (size == 0) return 0;
    bool open = data[0] % 2 == 0;
    const char* rest = reinterpret_cast<const char*>(data + 1);
    size_t rest_size = size - 1;
    size_t initial_size = strnlen(rest, rest_size);
    std::string initial(rest, initial_size);
    confirmed_name = initial_size < rest_size ? std::string(rest + initial_size + 1, rest_size - initial_size - 1)
                                              : std::string();
    commands = 0;
    initial_seen.clear();
    int result = open ? OPENFILE(initial.c_str()) : SAVEFILE(initial.c_str());

    require(result == 0 || result == 1, "result is 0 or 1");
    require(commands == result, "one command exactly when the result is 1");
    if (!initial_seen.empty() || result == 1)
        require(initial_seen == (initial.empty() ? "*.cir" : initial), "dialog starts with the initial name");
    if (result == 0) return 0;
    std::string name = confirmed_name;
    if (name.find('.') == std::string::npos) name += ".cir";
    std::string expected = open ? "send openDrawing \"" + name + "\" to this background"
                                : "send saveDrawing \"" + name + "\" to this page";
    require(command_seen == expected, "the command names the confirmed file");
    require(name.size() < zolmet::FILE_NAME_SIZE, "the name fits the dialog's file name field");
    for (char c : name) {
        unsigned char u = static_cast<unsigned char>(c);
        require(u != '"' && u >= 0x20 && u != 0x7F, "no quote or control character in the name");
    }
    return 0;
}
