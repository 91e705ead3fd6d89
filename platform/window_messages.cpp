// Window services: registered message names, windows as procedures with
// their context, and sending a message to one.

#include "platform/window_messages.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace zolmet {

namespace {

struct window_entry {
    window_procedure procedure;
    void* context;
};

// The registry. The lock guards the tables only: a procedure runs without
// it, so that it can send messages and create windows itself.
struct registry {
    std::mutex lock;
    // A name's index gives its number, so names are only appended: removing or reordering one
    // would change numbers already handed out.
    std::vector<std::string> message_names;  // message FIRST_REGISTERED_MESSAGE + i
    std::map<std::uintptr_t, window_entry> windows;
    // Raised before it is used, so the first handle is 1 and null never names a window. It never
    // goes down, which keeps the handle of a destroyed window from coming back.
    std::uintptr_t last_window = 0;
};

// The function-local static is built on the first call, so the registry is ready even for a caller
// that runs during static initialisation.
registry& the_registry() {
    static registry r;
    return r;
}

// Folds only the ASCII letters, by hand, so the C locale has no say: "Tick" equals "TICK", while
// bytes above 127 must match exactly.
bool same_name(const std::string& a, const char* b) {
    if (a.size() != std::strlen(b)) return false;
    for (std::size_t i = 0; i < a.size(); i++) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'a' && x <= 'z') x -= 'a' - 'A';
        if (y >= 'a' && y <= 'z') y -= 'a' - 'A';
        if (x != y) return false;
    }
    return true;
}

}  // namespace

unsigned register_window_message(const char* name) {
    if (name == nullptr || *name == '\0') return 0;
    registry& r = the_registry();
    std::lock_guard<std::mutex> hold(r.lock);
    for (std::size_t i = 0; i < r.message_names.size(); i++)
        if (same_name(r.message_names[i], name))
            return FIRST_REGISTERED_MESSAGE + static_cast<unsigned>(i);
    // The last number is 0xFFFF, at index 0x3FFF. With 0x3FFF names stored one more still fits;
    // with 0x4000 a new name gets 0, though the search above still finds the old ones.
    if (r.message_names.size() > 0xFFFF - FIRST_REGISTERED_MESSAGE) return 0;
    r.message_names.emplace_back(name);
    return FIRST_REGISTERED_MESSAGE + static_cast<unsigned>(r.message_names.size() - 1);
}

window_handle create_window(window_procedure procedure, void* context) {
    registry& r = the_registry();
    std::lock_guard<std::mutex> hold(r.lock);
    std::uintptr_t number = ++r.last_window;
    r.windows[number] = window_entry{procedure, context};
    return reinterpret_cast<window_handle>(number);
}

void destroy_window(window_handle window) {
    registry& r = the_registry();
    std::lock_guard<std::mutex> hold(r.lock);
    r.windows.erase(reinterpret_cast<std::uintptr_t>(window));
}

long send_message(window_handle window, unsigned message, std::uint16_t wparam,
                  const void* lparam) {
    window_entry entry;
    {
        registry& r = the_registry();
        std::lock_guard<std::mutex> hold(r.lock);
        auto found = r.windows.find(reinterpret_cast<std::uintptr_t>(window));
        if (found == r.windows.end() || found->second.procedure == nullptr) return 0;
        // Copied while the lock is held, because the procedure may destroy its own window, which
        // erases the map's entry during the call.
        entry = found->second;
    }
    return entry.procedure(window, message, wparam, lparam, entry.context);
}

}  // namespace zolmet
