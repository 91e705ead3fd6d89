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
// the report and the message boxes.
int ZOLMET30_API DCANALYZECIRCUIT(const char* filein, const char* fileout) noexcept;
int ZOLMET30_API ACANALYZECIRCUIT(const char* filein, const char* fileout, double freq) noexcept;

}  // extern "C"

#endif
