// Window services: message numbers registered by name, windows that a host
// creates with a procedure of its own, and the synchronous sending of a
// message to such a window. On Windows these are the window system's own
// (RegisterWindowMessageA, message-only windows, SendMessageA), so any
// window of the process, the host's included, can receive a message.
// Elsewhere they are stand-ins whose registry lives once per process (in the
// platform library), so a host and the interface module it loads see the
// same windows and numbers. Everything runs on the host's thread; a
// procedure may send messages or call the interface module again while it
// handles one.
#ifndef ZOLMET_PLATFORM_WINDOW_MESSAGES_H
#define ZOLMET_PLATFORM_WINDOW_MESSAGES_H

#include <cstdint>

namespace zolmet {

// A window handle (the HWND of the window system). It is only a number:
// never dereferenced, and never reused once its window is destroyed.
struct window_tag;
using window_handle = window_tag*;

// Handles one message sent to window; context is the pointer given to
// create_window. The answer goes back to the sender.
using window_procedure = long (*)(window_handle window, unsigned message, std::uint16_t wparam,
                                  const void* lparam, void* context);

constexpr unsigned FIRST_REGISTERED_MESSAGE = 0xC000;  // registered numbers run up to 0xFFFF

// The number of the message called name: the same for every caller in the
// process (names compared without regard to letter case, as the window
// system does), from FIRST_REGISTERED_MESSAGE up in order of first
// registration. 0 when name is null or empty or every number is taken.
unsigned register_window_message(const char* name);

// A new window whose messages go to procedure. On Windows only registered
// messages (FIRST_REGISTERED_MESSAGE and up) reach it; the window system's
// own messages to the window get their default handling.
window_handle create_window(window_procedure procedure, void* context);

// The window gets no more messages; an unknown handle is ignored.
void destroy_window(window_handle window);

// Calls the window's procedure with the message and returns its answer once
// it has handled it. A message to a null, unknown or destroyed window goes
// nowhere and the answer is 0.
long send_message(window_handle window, unsigned message, std::uint16_t wparam,
                  const void* lparam);

}  // namespace zolmet

#endif
