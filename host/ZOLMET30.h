// ZOLMET30, the interface module: the functions a host program calls, by
// name, in the shared library libzolmet30.so (ZOLMET30.DLL with the ordinals
// of ZOLMET30.def). A host opens a session with a window of its own, which
// then receives the script commands of the file dialogs as the message
// registered under the name "TBM_EXECUTE", with wParam 1 and lParam the
// zero-terminated command text. The analyses need no session.
#ifndef ZOLMET_HOST_ZOLMET30_H
#define ZOLMET_HOST_ZOLMET30_H

#include "platform/window_messages.h"

#if defined(_WIN32)
#define ZOLMET30_API __stdcall
#else
#define ZOLMET30_API __attribute__((visibility("default")))
#endif

namespace zolmet {

// Status with which the process ends when an exception is not handled
// during or after an analysis call, once the exception's box is closed.
constexpr int TERMINATE_STATUS = 3;

}  // namespace zolmet

// Every export is noexcept: an exception never crosses into the host. One
// that is not handled inside a call reaches the termination handler, which
// shows its box and ends the process with TERMINATE_STATUS.
extern "C" {

// The library's exit procedure, called when it is unloaded; returns 1.
int ZOLMET30_API WEP(int exit_type) noexcept;

// Opens the session with the host window hnd: 1, or 0 (and nothing changes)
// when a session is already open.
int ZOLMET30_API INITSESSION(zolmet::window_handle hnd) noexcept;

// Ends the session; the host window stays the one that receives commands.
// Always 1.
int ZOLMET30_API CLOSESESSION(void) noexcept;

// The open and save dialogs for a drawing, starting with the name fn ("*.cir"
// when fn is empty). On confirmation the name gets ".cir" when it holds no
// '.', and the host window is sent the command
//     send openDrawing "NAME" to this background
//     send saveDrawing "NAME" to this page
// and the result is 1. The result is 0, with nothing sent, when the user
// cancels, and also, after a message box, when a name would not fit the
// dialog's file name field (FILE_NAME_SIZE, its zero included; the command
// holds any name that fits the field), or when the confirmed name holds
// a double quote or a control character, which would change the command.
int ZOLMET30_API OPENFILE(const char* fn) noexcept;
int ZOLMET30_API SAVEFILE(const char* fn) noexcept;

// A DC analysis of the circuit description filein, and an AC analysis at
// freq hertz, writing the report file fileout. Always 1: the outcome is in
// the report and the message boxes. Besides the run's own messages, a run
// ends with an ERROR box when fileout is filein itself (through any path,
// symbolic or hard link; both files stay untouched), when filein cannot be
// read to its end, when fileout cannot be written completely (what reached
// it stays), and, before any file is touched, when freq is not finite.
//
// What a host may and may not do:
// - Threads: any thread may call an analysis export, but runs never
//   overlap (the circuit tables are global). A call made while another
//   analysis is running is refused at once with the ERROR box "another
//   analysis is running; this one is not started" and touches no file; it
//   does not wait. The host that wants both runs calls again once the
//   first has returned. The dialogs and the session calls belong to the
//   host's window thread and must not be called from two threads at once.
// - Re-entry: an analysis started from inside a message box of a running
//   analysis (a presenter that pumps messages) is refused the same way;
//   the running analysis goes on unharmed. The dialogs may be called again
//   from inside the host's own handling of a command (the host window's
//   procedure).
// - Locale: a run reads and writes numbers in the C locale (decimal point)
//   on its own thread, whatever locale the host has set, and gives the
//   thread its locale back before it returns; the host's locale (setlocale)
//   is never changed, and other threads are not affected.
// - Termination handler: the first analysis call keeps the host's handler
//   and installs its own; when the library is unloaded the host's handler
//   is put back, unless the host has installed another one since.
int ZOLMET30_API DCANALYZECIRCUIT(const char* filein, const char* fileout) noexcept;
int ZOLMET30_API ACANALYZECIRCUIT(const char* filein, const char* fileout, double freq) noexcept;

}  // extern "C"

#endif
