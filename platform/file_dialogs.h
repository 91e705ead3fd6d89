// The common file dialogs (open and save) as the interface module uses them:
// a modal dialog with a title and a file name field that starts with an
// initial name; the user either confirms a file, whose full path the dialog
// returns, or cancels. How a dialog is shown is up to the installed
// provider, which a host may replace.
#ifndef ZOLMET_PLATFORM_FILE_DIALOGS_H
#define ZOLMET_PLATFORM_FILE_DIALOGS_H

#include <cstddef>
#include <string>

namespace zolmet {

enum class file_dialog_kind { open, save };

// Size of a dialog's file name field, its terminating zero included: the
// longest path the dialog data record holds is one character less.
constexpr std::size_t FILE_NAME_SIZE = 260;

// Shows one dialog and returns when it has been closed: true with the full
// path of the confirmed file in *confirmed, false when the user cancelled or
// the dialog failed. title is in Windows-1253 (Greek).
using file_dialog_provider = bool (*)(file_dialog_kind kind, const char* title,
                                      const char* initial_name, std::string* confirmed);

// Runs the dialog through the installed provider.
bool run_file_dialog(file_dialog_kind kind, const char* title, const char* initial_name,
                     std::string* confirmed);

// Installs a provider; nullptr brings back the default one. On Windows that
// is the window system's common open or save dialog (no owner, no filter,
// the file name field FILE_NAME_SIZE characters long). Elsewhere it asks on
// the terminal: it writes the title (as UTF-8) and the initial name to
// standard error, each on a line of its own, and reads one line from
// standard input, at most FILE_NAME_SIZE characters of it (a longer name is
// cut there, and then refused as too long by the interface module). That
// line, without its line end (LF or CR LF), is the confirmed name; an empty
// line or the end of the input cancels. A name holding a wildcard (* or ?),
// ending in '/' or naming a directory also cancels, with a line on standard
// error saying so: a file dialog would never confirm it.
void set_file_dialog_provider(file_dialog_provider provider);

}  // namespace zolmet

#endif
