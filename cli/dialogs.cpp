// The tool's drawing dialogs: the tool acts as a host window of ZOLMET30
// and prints the script command the dialog sends it.

#include "cli/dialogs.h"

#include <cstdio>

#include "host/ZOLMET30.h"
#include "platform/window_messages.h"

namespace zolmet {

namespace {

// The tool's window: a script command arrives as the message "TBM_EXECUTE"
// with the command text in lParam.
long print_command(window_handle, unsigned message, std::uint16_t, const void* lparam,
                   void* context) {
    if (message != *static_cast<const unsigned*>(context) || lparam == nullptr) return 0;
    std::printf("%s\n", static_cast<const char*>(lparam));
    std::fflush(stdout);
    return 1;
}

int run_as_host(int (*dialog)(const char*), const char* name) {
    unsigned execute_message = register_window_message("TBM_EXECUTE");
    window_handle window = create_window(print_command, &execute_message);
    INITSESSION(window);
    int result = dialog(name);
    CLOSESESSION();
    destroy_window(window);
    return result == 1 ? 0 : 1;
}

}  // namespace

int open_drawing(const char* name) { return run_as_host(OPENFILE, name); }

int save_drawing(const char* name) { return run_as_host(SAVEFILE, name); }

}  // namespace zolmet
