// The host session as the rest of the interface module uses it: the script
// commands sent to the host window, the module's own message box, and the
// termination handler that the analysis calls install.
#ifndef ZOLMET_HOST_SESSION_H
#define ZOLMET_HOST_SESSION_H

namespace zolmet {

// The library's initialisation, run once at load: registers the host
// message, so that the host, which registers the same name, sends and
// expects the same number. Loading always succeeds: the result is 1.
int LIBMAIN();

// The library's unload: gives the host back the termination handler it had
// before the first analysis call (unless it has installed another one
// since), then WEP.
void libraryUnload();

// Sends the host window the script command and returns once the host has
// run it; the host's answer is not used. Before the first session the
// command goes to no window.
void toolbookExecute(const char* command);

// The interface module's box: no owner, the title "Μήνυμα από ZOLMET.DLL",
// error icon and OK. text is in Windows-1253.
void moduleBox(const char* text);

// Termination handler: the exception box, then the end of the process with
// TERMINATE_STATUS.
[[noreturn]] void myTerminate();

// Installs myTerminate, as every analysis call does; the first call keeps
// the handler that was in place, which the library gives back when it is
// unloaded (a handler left in unloaded code would crash the host).
void terminate_install();

}  // namespace zolmet

#endif
