// `zolmet open` and `zolmet save`: the tool as a host of the interface
// module, showing its drawing dialogs and printing the script commands the
// module sends to the tool's window.
#include <cstdio>

#include "cli/command.h"
#include "cli/options.h"
#include "cli/streams.h"
#include "host/ZOLMET30.h"
#include "host/session.h"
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

// Opens a session with a window that prints every script command it
// receives, and runs OPENFILE or SAVEFILE with the optional NAME; the
// dialog asks on the terminal. Exit status 0 when a file was confirmed and
// its command printed, 1 when cancelled or refused, or when the command
// could not be written (the host would never have run it). Every word is
// a name here, one with a leading dash too. The module is linked into the
// tool, so the tool runs its load and unload, as a loader would around a
// host's use of the library.
int run_as_host(decltype(&OPENFILE) dialog, int argc, char** argv) {
    if (argc > 2) return usage_error(argv[0]);
    LIBMAIN();
    unsigned execute_message = register_window_message("TBM_EXECUTE");
    window_handle window = create_window(print_command, &execute_message);
    INITSESSION(window);
    int result = dialog(argc == 2 ? argv[1] : "");
    CLOSESESSION();
    destroy_window(window);
    libraryUnload();
    return stdout_close(result == 1 ? EXIT_DONE : EXIT_PROBLEM);
}

int open_run(int argc, char** argv) { return run_as_host(OPENFILE, argc, argv); }

int save_run(int argc, char** argv) { return run_as_host(SAVEFILE, argc, argv); }

const std::vector<option_spec> no_options;

// What the dialog does; the same for both but for the dialog's name.
#define DIALOG_DETAILS(WHICH)                                                      \
    "Shows the " WHICH " dialog for a drawing, starting with NAME (or *.cir), and\n" \
    "prints the script command the host would run. The dialog asks on the\n"      \
    "terminal: type a file name and Enter; an empty line cancels. Exit status 0\n" \
    "confirmed, 1 cancelled or refused.\n"

}  // namespace

const command open_command = {"open", "[NAME]", "open dialog; prints the host's command", DIALOG_DETAILS("open"),
                              &no_options, "echo a.cir | zolmet open", open_run};

const command save_command = {"save", "[NAME]", "save dialog; prints the host's command", DIALOG_DETAILS("save"),
                              &no_options, "echo a.cir | zolmet save", save_run};

}  // namespace zolmet
