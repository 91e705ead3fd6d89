// The command-line tool as a host of the interface module: `zolmet open` and
// `zolmet save` show the drawing dialogs through the library and print the
// script commands the library sends to the tool's window.
#ifndef ZOLMET_CLI_DIALOGS_H
#define ZOLMET_CLI_DIALOGS_H

namespace zolmet {

// Opens a session with a window that prints every script command it
// receives on standard output, one per line, and runs OPENFILE or SAVEFILE
// with name (empty for none); the dialog asks on the terminal. Exit status:
// 0 a file was confirmed and its command sent, 1 cancelled or refused.
int open_drawing(const char* name);
int save_drawing(const char* name);

}  // namespace zolmet

#endif
