// The library's initialisation and unload, the host session and the script commands
// sent to the host window, and the termination handler.
#include <cstdlib>
#include <exception>
#include <mutex>

#include "host/ZOLMET30.h"
#include "host/session.h"
#include "platform/message_box.h"
#include "platform/window_messages.h"

namespace zolmet {

namespace {

int alreadyInUse;                // 1 while a session is open
window_handle toolbookHandle;    // the window that receives script commands
unsigned toolbookExecMsg;        // number of the message "TBM_EXECUTE"; 0 if unregistered

// "Μήνυμα από ZOLMET.DLL" (Message from ZOLMET.DLL)
const char* const moduleBoxTitle = "\xCC\xDE\xED\xF5\xEC\xE1 \xE1\xF0\xFC ZOLMET.DLL";

// "Εξαίρεση (Exception).\n." (an exception; a second line holding a full stop)
const char* const exceptionText = "\xC5\xEE\xE1\xDF\xF1\xE5\xF3\xE7 (Exception).\n.";

std::once_flag hostTerminateKept;
std::terminate_handler hostTerminate;  // the handler before the first analysis call

// Gives the host its own handler back, unless it has installed another
// one since.
void terminate_restore() {
    if (hostTerminate != nullptr && std::get_terminate() == myTerminate)
        std::set_terminate(hostTerminate);
}

}  // namespace

int LIBMAIN() {
    toolbookExecMsg = register_window_message("TBM_EXECUTE");
    return 1;
}

void libraryUnload() {
    terminate_restore();
    WEP(0);
}

void toolbookExecute(const char* command) {
    send_message(toolbookHandle, toolbookExecMsg, 1, command);
}

void moduleBox(const char* text) { show_message_box(nullptr, text, moduleBoxTitle, BOX_ERROR_OK); }

// Ends with a failure status, so that a host or a shell sees the crash as one.
void myTerminate() {
    moduleBox(exceptionText);
    std::exit(TERMINATE_STATUS);
}

void terminate_install() {
    std::call_once(hostTerminateKept, [] { hostTerminate = std::get_terminate(); });
    std::set_terminate(myTerminate);
}

}  // namespace zolmet

// The run-time does its own exit processing on unload; nothing is left to do.
int WEP(int) noexcept { return 1; }

int INITSESSION(zolmet::window_handle hnd) noexcept {
    using namespace zolmet;
    if (alreadyInUse) return 0;
    alreadyInUse = 1;
    toolbookHandle = hnd;
    return 1;
}

int CLOSESESSION(void) noexcept {
    zolmet::alreadyInUse = 0;
    return 1;
}
