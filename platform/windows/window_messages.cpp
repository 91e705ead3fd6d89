// Window services on the window system itself: registered messages,
// message-only windows whose registered messages go to a procedure of the
// caller's, and SendMessageA.
#include <windows.h>

#include "platform/window_messages.h"

namespace zolmet {

namespace {

// Allocated by create_window, kept in the window's GWLP_USERDATA slot and deleted by
// entry_procedure on WM_NCDESTROY.
struct window_entry {
    window_procedure procedure;
    void* context;
};

const char* const window_class_name = "ZolmetWindow";

LRESULT CALLBACK entry_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // The entry arrives as the last argument of CreateWindowExA. Until it is stored here the slot
    // reads 0, so an earlier message finds a null entry and gets the default handling.
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lparam);
        SetWindowLongPtrA(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* entry = reinterpret_cast<window_entry*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    // The last message a window receives, hence the place to free the entry; the slot is cleared
    // first so that it never holds a deleted pointer.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        delete entry;
    } else if (entry != nullptr && message >= FIRST_REGISTERED_MESSAGE && message <= 0xFFFF) {
        // Nothing may read entry after this call: the procedure may destroy its own window, which
        // deletes entry before the call returns.
        return entry->procedure(reinterpret_cast<window_handle>(window), message,
                                static_cast<std::uint16_t>(wparam),
                                reinterpret_cast<const void*>(lparam), entry->context);
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

// The module (DLL or program) that holds this code, whose window class the
// windows are: each module that links the platform layer has its own.
HINSTANCE this_module() {
    // Looked up by an address inside this code, since a null module name would give the program
    // even when the code sits in a DLL. The reference count stays unchanged, so no FreeLibrary is
    // owed.
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                           GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&entry_procedure), &module);
    return module;
}

// The first call in a module registers the class and later ones find it; existing only receives
// the answer and is not read.
bool window_class_registered(HINSTANCE module) {
    WNDCLASSA existing;
    if (GetClassInfoA(module, window_class_name, &existing)) return true;
    WNDCLASSA window_class = {};
    window_class.lpfnWndProc = entry_procedure;
    window_class.hInstance = module;
    window_class.lpszClassName = window_class_name;
    return RegisterClassA(&window_class) != 0;
}

}  // namespace

unsigned register_window_message(const char* name) {
    if (name == nullptr || *name == '\0') return 0;
    return RegisterWindowMessageA(name);
}

window_handle create_window(window_procedure procedure, void* context) {
    HINSTANCE module = this_module();
    if (!window_class_registered(module)) return nullptr;
    auto* entry = new window_entry{procedure, context};
    // WM_NCCREATE is handled inside this call, so the entry is already attached when the handle
    // comes back.
    HWND window = CreateWindowExA(0, window_class_name, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  module, entry);
    if (window == nullptr) delete entry;
    return reinterpret_cast<window_handle>(window);
}

void destroy_window(window_handle window) {
    // DestroyWindow sends WM_NCDESTROY before it returns, which frees the entry. It works only on
    // the thread that created the window.
    if (window != nullptr) DestroyWindow(reinterpret_cast<HWND>(window));
}

long send_message(window_handle window, unsigned message, std::uint16_t wparam,
                  const void* lparam) {
    if (window == nullptr) return 0;
    // On 64-bit Windows LRESULT is wider than long, so the low 32 bits are returned; a
    // window_procedure's own answer is a long and comes through whole.
    return static_cast<long>(SendMessageA(reinterpret_cast<HWND>(window), message, wparam,
                                          reinterpret_cast<LPARAM>(lparam)));
}

}  // namespace zolmet
