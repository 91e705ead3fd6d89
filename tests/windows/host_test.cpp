// A Windows test host of ZOLMET30.DLL, run under wine: it loads the DLL
// with LoadLibraryA, finds the exports by name and by ordinal, opens a
// session with a real window of its own, and answers the module's message
// boxes and file dialogs through a CBT hook, as a user would. One case per
// run, named by the first argument:
//   exports              the seven exports by name equal those by ordinal
//   dialogs              the open and save dialogs, their commands, cancel,
//                        a refused name, the session's window, and a dialog
//                        the host opens while it runs a command
//   analyses GOLDEN_DIR EXAMPLES_DIR [LOCALE]
//                        every golden report through the exports, with
//                        CR LF line ends, and its boxes; with LOCALE, the
//                        host runs in that C run-time locale, which the
//                        reports ignore and the host keeps
//   terminate DLL        an exception the module does not handle: its box,
//                        and the process ends with the termination status
// A watchdog ends the run with a failure should a box stay unanswered.
#include <windows.h>

#include <commdlg.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/ZOLMET30.h"
#include "tests/support_text.h"
#include "tests/zolmet30_exports.h"

namespace {

using zolmet_test::file_read;
using zolmet_test::lines_of;
using zolmet_test::with_crlf;

int failures = 0;

void check(bool ok, const std::string& what) {
    if (ok) return;
    failures++;
    std::printf("FAILED: %s\n", what.c_str());
}

void check_equal(const std::string& got, const std::string& expected, const std::string& what) {
    check(got == expected, what + "\n  got:      " + got + "\n  expected: " + expected);
}

// The module's Greek texts as Windows-1253 bytes.
const std::string box_title = "\xCC\xDE\xED\xF5\xEC\xE1 \xE1\xF0\xFC ZOLMET.DLL";
const std::string open_title = "\xC4\xE9\xDC\xE2\xE1\xF3\xEC\xE1 \xE1\xF0'\xF4\xEF \xE4\xDF\xF3\xEA\xEF";
const std::string save_title =
    "\xC1\xF0\xEF\xE8\xDE\xEA\xE5\xF5\xF3\xE7 \xF3\xF4\xEF \xE4\xDF\xF3\xEA\xEF";
const std::string exception_text = "\xC5\xEE\xE1\xDF\xF1\xE5\xF3\xE7 (Exception).\n.";
const std::string long_name_prefix = "\xCC\xE7 \xE1\xF0\xEF\xE4\xE5\xEA\xF4\xFC";

// What the CBT hook saw, and what it answers.

struct box {
    std::string title, text;
    bool ok_only;     // an OK button and no other
    bool stop_icon;   // the error (stop) icon
};
std::vector<box> boxes;

struct dialog {
    std::string title, initial_name;
};
std::vector<dialog> dialogs;
std::deque<std::optional<std::string>> answers;  // file names to confirm; none left = cancel

const int MESSAGE_TEXT_ID = 0xFFFF;   // the static control holding a box's text
const int MESSAGE_ICON_ID = 0x0440;   // the static control holding a box's icon
const int FILE_NAME_IDS[] = {0x047C, 0x0480};  // the file name field (cmb13, edt1)

std::string window_text(HWND window) {
    char text[1024] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

HWND file_name_field(HWND dialog_window) {
    for (int id : FILE_NAME_IDS)
        if (HWND field = GetDlgItem(dialog_window, id)) return field;
    return nullptr;
}

void press(HWND dialog_window, int button) {
    PostMessageA(dialog_window, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog_window, button)));
}

std::set<HWND> answered;
const char* box_log = nullptr;  // when set, each box is also written there at once

void box_log_write(const box& b) {
    std::ofstream out(box_log, std::ios::binary | std::ios::app);
    out << b.title << '\x01' << b.text << '\x01' << b.ok_only << b.stop_icon << '\n';
}

void answer(HWND window) {
    if (!answered.insert(window).second) return;
    if (HWND text = GetDlgItem(window, MESSAGE_TEXT_ID)) {
        HICON icon = reinterpret_cast<HICON>(
            SendDlgItemMessageA(window, MESSAGE_ICON_ID, STM_GETICON, 0, 0));
        boxes.push_back({window_text(window), window_text(text),
                         GetDlgItem(window, IDOK) != nullptr &&
                             GetDlgItem(window, IDCANCEL) == nullptr &&
                             GetDlgItem(window, IDYES) == nullptr,
                         icon != nullptr && icon == LoadIconA(nullptr, IDI_HAND)});
        if (box_log != nullptr) box_log_write(boxes.back());
        press(window, IDOK);
        return;
    }
    HWND field = file_name_field(window);
    if (field == nullptr) return;
    dialogs.push_back({window_text(window), window_text(field)});
    std::optional<std::string> name;
    if (!answers.empty()) {
        name = answers.front();
        answers.pop_front();
    }
    if (!name) {
        press(window, IDCANCEL);
        return;
    }
    SetWindowTextA(field, name->c_str());
    press(window, IDOK);
}

LRESULT CALLBACK cbt_hook(int code, WPARAM wparam, LPARAM lparam) {
    if (code == HCBT_ACTIVATE) {
        HWND window = reinterpret_cast<HWND>(wparam);
        char class_name[16] = {};
        GetClassNameA(window, class_name, sizeof class_name);
        if (std::strcmp(class_name, "#32770") == 0) answer(window);
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

DWORD WINAPI watchdog(LPVOID) {
    Sleep(60000);
    std::printf("FAILED: no answer within 60 s (a box or dialog left open)\n");
    std::fflush(stdout);
    ExitProcess(1);
}

// The host's window: records each "TBM_EXECUTE" it receives.
struct command {
    HWND window;
    WPARAM wparam;
    std::string text;
};
std::vector<command> commands;
UINT execute_message;
decltype(&SAVEFILE) save_while_running;  // when set, called once from the first command

LRESULT CALLBACK host_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == execute_message && execute_message != 0) {
        commands.push_back({window, wparam, reinterpret_cast<const char*>(lparam)});
        if (auto save = save_while_running) {
            save_while_running = nullptr;
            save("");
        }
        return 1;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

HWND host_window() {
    WNDCLASSA window_class = {};
    window_class.lpfnWndProc = host_procedure;
    window_class.hInstance = GetModuleHandleA(nullptr);
    window_class.lpszClassName = "ZolmetTestHost";
    RegisterClassA(&window_class);
    return CreateWindowA("ZolmetTestHost", "ZOLMET30 test host", WS_OVERLAPPEDWINDOW, 0, 0, 320,
                         200, nullptr, nullptr, window_class.hInstance, nullptr);
}

// The exports, found by name, and the module that holds them.
struct zolmet30 : zolmet_test::zolmet30_exports {
    HMODULE module;
};

const char* const export_names[] = {"WEP",      "INITSESSION",      "CLOSESESSION",
                                    "OPENFILE", "SAVEFILE",         "DCANALYZECIRCUIT",
                                    "ACANALYZECIRCUIT"};

template <typename F>
void find(HMODULE module, const char* name, F* function) {
    *function = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    check(*function != nullptr, std::string("export ") + name);
}

zolmet30 load(const char* dll) {
    zolmet30 lib = {};
    lib.module = LoadLibraryA(dll);
    check(lib.module != nullptr, std::string("LoadLibraryA ") + dll);
    if (lib.module == nullptr) return lib;
    zolmet_test::exports_find(lib, [&](const char* name, auto* function) { find(lib.module, name, function); });
    return lib;
}

std::string temp_file(const char* name) {
    char dir[MAX_PATH] = {};
    GetTempPathA(sizeof dir, dir);
    return std::string(dir) + "zolmet_host_" + std::to_string(GetCurrentProcessId()) + "_" + name;
}

int case_exports() {
    zolmet30 lib = load("ZOLMET30.DLL");
    if (lib.module == nullptr) return 1;
    for (int ordinal = 1; ordinal <= 7; ordinal++) {
        const char* name = export_names[ordinal - 1];
        FARPROC by_ordinal = GetProcAddress(lib.module, MAKEINTRESOURCEA(ordinal));
        check(by_ordinal != nullptr && by_ordinal == GetProcAddress(lib.module, name),
              std::string("ordinal ") + std::to_string(ordinal) + " is " + name);
    }
    check(GetProcAddress(lib.module, MAKEINTRESOURCEA(8)) == nullptr, "no ordinal 8");
    check(lib.wep(0) == 1, "WEP returns 1");
    check(FreeLibrary(lib.module) != 0, "FreeLibrary");
    return failures == 0 ? 0 : 1;
}

struct dialog_case {
    bool save;
    std::string fn;                     // the export's argument
    std::optional<std::string> typed;   // the name the user confirms; none: cancel
    std::string initial;                // expected in the file name field (the dialog
                                        // shows a path's folder, and the name in the field)
    int result;
    std::string command;                // expected command; empty: none
};

int case_dialogs() {
    zolmet30 lib = load("ZOLMET30.DLL");
    if (lib.module == nullptr) return 1;
    HWND first = host_window(), second = host_window();
    check(first != nullptr && second != nullptr, "host windows");
    check(lib.init_session(reinterpret_cast<zolmet::window_handle>(first)) == 1, "INITSESSION");
    check(lib.init_session(reinterpret_cast<zolmet::window_handle>(second)) == 0,
          "a second INITSESSION is refused");

    char cwd[MAX_PATH] = {};
    GetCurrentDirectoryA(sizeof cwd, cwd);
    const std::string here = std::string(cwd) + "\\";
    const dialog_case cases[] = {
        {false, "", here + "amp", "*.cir", 1,
         "send openDrawing \"" + here + "amp.cir\" to this background"},
        {false, here + "old.cir", here + "old.cir", "old.cir", 1,
         "send openDrawing \"" + here + "old.cir\" to this background"},
        {true, "", here + "amp.txt", "*.cir", 1,
         "send saveDrawing \"" + here + "amp.txt\" to this page"},
        {true, "", here + "new", "*.cir", 1, "send saveDrawing \"" + here + "new.cir\" to this page"},
        {false, "amp.cir", std::nullopt, "amp.cir", 0, ""},
        {true, "", std::nullopt, "*.cir", 0, ""},
    };
    for (const dialog_case& c : cases) {
        const std::string what = std::string(c.save ? "SAVEFILE" : "OPENFILE") + " \"" + c.fn +
                                 "\" typing " + c.typed.value_or("(cancel)");
        dialogs.clear();
        commands.clear();
        answers.assign(1, c.typed);
        int result = c.save ? lib.save_file(c.fn.c_str()) : lib.open_file(c.fn.c_str());
        check(result == c.result, what + ": result " + std::to_string(result));
        check(dialogs.size() == 1, what + ": one dialog");
        if (dialogs.size() == 1) {
            check_equal(dialogs[0].title, c.save ? save_title : open_title, what + ": title");
            check_equal(dialogs[0].initial_name, c.initial, what + ": initial name");
        }
        check(commands.size() == (c.command.empty() ? 0u : 1u), what + ": commands sent");
        if (commands.size() == 1 && !c.command.empty()) {
            check(commands[0].window == first && commands[0].wparam == 1,
                  what + ": to the session's window, wParam 1");
            check_equal(commands[0].text, c.command, what + ": command");
        }
    }
    check(boxes.empty(), "no box for confirmed or cancelled dialogs");

    // A name longer than the dialog's field: the module's own box, no dialog.
    dialogs.clear();
    commands.clear();
    check(lib.open_file(std::string(MAX_PATH, 'f').c_str()) == 0, "a long name is refused");
    check(dialogs.empty() && commands.empty(), "a refused name shows no dialog and sends nothing");
    check(boxes.size() == 1, "a refused name shows one box");
    if (boxes.size() == 1) {
        check_equal(boxes[0].title, box_title, "the module's box title");
        check(boxes[0].text.compare(0, long_name_prefix.size(), long_name_prefix) == 0,
              "the module's box text: " + boxes[0].text);
        check(boxes[0].ok_only && boxes[0].stop_icon, "the module's box: stop icon and OK");
    }

    // A closed session keeps its window; a new one replaces it.
    commands.clear();
    answers.assign(2, here + "amp.cir");
    check(lib.close_session() == 1, "CLOSESESSION");
    check(lib.save_file("") == 1 && commands.size() == 1 && commands[0].window == first,
          "after CLOSESESSION the window stays");
    check(lib.init_session(reinterpret_cast<zolmet::window_handle>(second)) == 1,
          "INITSESSION after CLOSESESSION");
    check(lib.save_file("") == 1 && commands.size() == 2 && commands[1].window == second,
          "the new session's window receives");
    // The host may call the module again while it runs a command.
    commands.clear();
    answers = {here + "amp", here + "amp2"};
    save_while_running = lib.save_file;
    check(lib.open_file("") == 1 && commands.size() == 2, "a dialog while the host runs a command");
    if (commands.size() == 2) {
        check_equal(commands[0].text, "send openDrawing \"" + here + "amp.cir\" to this background",
                    "the command being run");
        check_equal(commands[1].text, "send saveDrawing \"" + here + "amp2.cir\" to this page",
                    "the command sent meanwhile");
    }
    DestroyWindow(first);
    DestroyWindow(second);
    FreeLibrary(lib.module);
    return failures == 0 ? 0 : 1;
}

// Every NAME.dc.out and NAME.ac-FREQ.out of the golden folder, analysed
// from NAME.cir beside it, or else in the examples folder, through the
// exports found by ordinal; the host in the C run-time locale host_locale
// when that is not empty.
int case_analyses(const std::string& golden_dir, const std::string& examples_dir,
                  const std::string& host_locale) {
    zolmet30 lib = load("ZOLMET30.DLL");
    if (lib.module == nullptr) return 1;
    if (!host_locale.empty())
        check(std::setlocale(LC_ALL, host_locale.c_str()) != nullptr, "locale " + host_locale);
    auto dc = reinterpret_cast<decltype(&DCANALYZECIRCUIT)>(
        reinterpret_cast<void*>(GetProcAddress(lib.module, MAKEINTRESOURCEA(6))));
    auto ac = reinterpret_cast<decltype(&ACANALYZECIRCUIT)>(
        reinterpret_cast<void*>(GetProcAddress(lib.module, MAKEINTRESOURCEA(7))));
    check(dc == lib.dc_analyze && ac == lib.ac_analyze, "ordinals 6 and 7");
    const std::string report = temp_file("report.out");
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((golden_dir + "\\*.out").c_str(), &found);
    check(search != INVALID_HANDLE_VALUE, "golden reports in " + golden_dir);
    int count = 0;
    while (search != INVALID_HANDLE_VALUE) {
        const std::string stem(found.cFileName, std::strlen(found.cFileName) - 4);
        const std::size_t dot = stem.rfind('.');
        const std::string base = golden_dir + "\\" + stem.substr(0, dot);
        const std::string mode = stem.substr(dot + 1);
        std::string circuit = base + ".cir";
        if (GetFileAttributesA(circuit.c_str()) == INVALID_FILE_ATTRIBUTES)
            circuit = examples_dir + "\\" + stem.substr(0, dot) + ".cir";
        boxes.clear();
        int result = mode == "dc" ? dc(circuit.c_str(), report.c_str())
                                  : ac(circuit.c_str(), report.c_str(), std::stod(mode.substr(3)));
        check(result == 1, stem + ": result 1");
        const std::string expected = with_crlf(file_read(golden_dir + "\\" + stem + ".out"));
        check(file_read(report) == expected, stem + ": the report equals the golden with CR LF");
        std::vector<std::string> texts;
        for (const box& b : boxes) {
            texts.push_back(b.text);
            check(b.title.empty() && b.ok_only && b.stop_icon,
                  stem + ": a box with no title, the stop icon and OK");
        }
        std::vector<std::string> expected_texts =
            lines_of(file_read(golden_dir + "\\" + stem + ".boxes"));
        check(texts == expected_texts, stem + ": the boxes of the golden");
        count++;
        if (!FindNextFileA(search, &found)) {
            FindClose(search);
            search = INVALID_HANDLE_VALUE;
        }
    }
    check(count > 0, "at least one golden report");
    if (!host_locale.empty()) {
        char half[16];
        std::snprintf(half, sizeof half, "%g", 0.5);
        check(host_locale == std::setlocale(LC_ALL, nullptr) && std::string(half) == "0,5",
              "the host keeps its locale: 0.5 prints as " + std::string(half));
    }
    DeleteFileA(report.c_str());
    FreeLibrary(lib.module);
    std::printf("%d golden reports\n", count);
    return failures == 0 ? 0 : 1;
}

// The child of case_terminate: an analysis installs the termination
// handler, then the DLL's THROWUNHANDLED lets an exception escape; the box
// the handler shows is written to box_file before the hook closes it.
int case_terminate_child(const char* dll, const std::string& circuit, const char* box_file) {
    zolmet30 lib = load(dll);
    auto throw_unhandled = reinterpret_cast<void(__stdcall*)()>(
        reinterpret_cast<void*>(GetProcAddress(lib.module, "THROWUNHANDLED")));
    if (lib.module == nullptr || throw_unhandled == nullptr) return 1;
    const std::string report = temp_file("terminate.out");
    lib.dc_analyze(circuit.c_str(), report.c_str());
    DeleteFileA(report.c_str());
    box_log = box_file;
    throw_unhandled();
    return 1;
}

int case_terminate(const char* dll, const std::string& circuit) {
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, sizeof self);
    const std::string box_file = temp_file("terminate.boxes");
    std::string command_line = std::string("\"") + self + "\" terminate-child " + dll + " \"" +
                               circuit + "\" \"" + box_file + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, &command_line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        check(false, "CreateProcessA " + command_line);
        return 1;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    check(status == static_cast<DWORD>(zolmet::TERMINATE_STATUS),
          "exit status " + std::to_string(status));
    const std::string expected = box_title + '\x01' + exception_text + '\x01' + "11\n";
    std::string seen = file_read(box_file);
    DeleteFileA(box_file.c_str());
    check(seen == expected, "the exception's box, once: " + seen);
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    CreateThread(nullptr, 0, watchdog, nullptr, 0, nullptr);
    execute_message = RegisterWindowMessageA("TBM_EXECUTE");
    SetWindowsHookExA(WH_CBT, cbt_hook, nullptr, GetCurrentThreadId());
    const std::string name = argc > 1 ? argv[1] : "";
    int status = 2;
    if (name == "exports" && argc == 2) status = case_exports();
    if (name == "dialogs" && argc == 2) status = case_dialogs();
    if (name == "analyses" && (argc == 4 || argc == 5))
        status = case_analyses(argv[2], argv[3], argc == 5 ? argv[4] : "");
    if (name == "terminate" && argc == 4) status = case_terminate(argv[2], argv[3]);
    if (name == "terminate-child" && argc == 5)
        status = case_terminate_child(argv[2], argv[3], argv[4]);
    if (status == 2) std::printf("usage: %s exports|dialogs|analyses GOLDEN EXAMPLES|terminate DLL CIRCUIT\n", argv[0]);
    std::fflush(stdout);
    return status;
}
