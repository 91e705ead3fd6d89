// A test host of the interface module: it loads libzolmet30.so with dlopen,
// finds the exports by name and drives them as the authoring application
// would, with a window of its own, its own message box presenter and a
// scripted file dialog. Each test loads the library afresh.
#include <dlfcn.h>
#include <iconv.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <exception>
#include <filesystem>
#include <fstream>
#include <limits>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "host/ZOLMET30.h"
#include "platform/file_dialogs.h"
#include "platform/message_box.h"
#include "platform/window_messages.h"
#include "tests/support.h"
#include "tests/zolmet30_exports.h"

namespace {

using zolmet::window_handle;
using zolmet_test::analysis_args;
using zolmet_test::file_read;
using zolmet_test::file_write;
using zolmet_test::run_tool;
using zolmet_test::scratch_dir;
using zolmet_test::tool_run;

// Windows-1253 bytes of a UTF-8 text, converted by the C library: the
// expected Greek texts are written here in Greek, not as code page bytes.
std::string cp1253(const std::string& utf8) {
    // iconv_open takes the target encoding first and signals failure with (iconv_t)-1, not with a
    // null pointer.
    iconv_t cd = iconv_open("CP1253", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        ADD_FAILURE() << "no UTF-8 to CP1253 conversion";
        return {};
    }
    std::string in = utf8;
    // One output byte per input byte is enough room: a CP1253 character takes one byte and its
    // UTF-8 form at least one. "Μή" goes in as four bytes and comes out as two, so out_left ends
    // at 2 and the resize below cuts the string to 2 bytes.
    std::string out(in.size(), '\0');
    char* in_p = &in[0];
    char* out_p = &out[0];
    std::size_t in_left = in.size(), out_left = out.size();
    if (iconv(cd, &in_p, &in_left, &out_p, &out_left) == static_cast<std::size_t>(-1))
        ADD_FAILURE() << "not convertible to CP1253: " << utf8;
    iconv_close(cd);
    out.resize(out.size() - out_left);
    return out;
}

const std::string box_title = cp1253("Μήνυμα από ZOLMET.DLL");
const std::string open_title = cp1253("Διάβασμα απ'το δίσκο");
const std::string save_title = cp1253("Αποθήκευση στο δίσκο");
const std::string unsafe_text = cp1253(
    "Μη αποδεκτό όνομα αρχείου: περιέχει εισαγωγικά ή χαρακτήρα ελέγχου "
    "(File name not accepted: it holds a double quote or a control character).");
const std::string long_text = cp1253(
    "Μη αποδεκτό όνομα αρχείου: είναι πολύ μεγάλο (File name not accepted: it is too long).");
const std::string exception_text = cp1253("Εξαίρεση (Exception).\n.");

// A name of length characters ending in ".cir".
std::string dotted_name(std::size_t length) { return std::string(length - 4, 'a') + ".cir"; }

// What the host's presenter and dialog provider see.

struct dialog_shown {
    zolmet::file_dialog_kind kind;
    std::string title, initial_name;
};
// These are globals because the dialog provider is a plain function with no context argument that
// could lead it to a fixture. SetUp empties both, and the table tests reset them for each row.
std::vector<dialog_shown> dialogs;
std::deque<std::optional<std::string>> answers;  // the user's answers; none left = cancel

// Records the call before looking at the answers, so a cancelled dialog is counted too. A queued
// nullopt is consumed and means cancel, as does an empty queue; in both cases *confirmed is left
// untouched.
bool scripted_dialog(zolmet::file_dialog_kind kind, const char* title, const char* initial_name,
                     std::string* confirmed) {
    dialogs.push_back({kind, title, initial_name});
    if (answers.empty()) return false;
    std::optional<std::string> answer = answers.front();
    answers.pop_front();
    if (!answer) return false;
    *confirmed = *answer;
    return true;
}

// The text is copied while the message is being delivered, so a record does not depend on how long
// the sender keeps its buffer.
struct message {
    unsigned number;
    std::uint16_t wparam;
    std::string text;
};

// A window of the host that records what it receives; on_message, when
// set, runs after recording (the host may call the library from there).
struct host_window {
    std::vector<message> received;
    // A plain function pointer, so a callback cannot capture anything: it gets its window as the
    // argument and reaches the library through the global lib.
    void (*on_message)(host_window& self) = nullptr;
    window_handle handle;

    // The object's own address is registered as the window's context, so a host_window must stay
    // where it was built until its destructor has destroyed the window.
    host_window() : handle(zolmet::create_window(receive, this)) {}
    ~host_window() { zolmet::destroy_window(handle); }
    // A copy would destroy the same handle a second time, and messages would still go to the
    // original through the context pointer.
    host_window(const host_window&) = delete;
    host_window& operator=(const host_window&) = delete;

    static long receive(window_handle, unsigned number, std::uint16_t wparam, const void* lparam,
                        void* context) {
        host_window& self = *static_cast<host_window*>(context);
        // Recording comes before the callback so that the callback can tell from received.size()
        // which message it is handling. A library call made there may append to the vector again,
        // so no reference to an element should be held across it.
        self.received.push_back({number, wparam, static_cast<const char*>(lparam)});
        if (self.on_message) self.on_message(self);
        return 1;
    }
};

// The exports of the currently loaded library, kept outside the fixture so that free functions and
// captureless callbacks can call them. The pointers are good only while the library is loaded;
// SetUp looks them up again for each test.
zolmet_test::zolmet30_exports lib;

// F is deduced from the field that receives the pointer, so the cast gives the field's own
// function type. ASSERT_NE needs a function returning void and leaves only this one; SetUp itself
// goes on to the next export.
template <typename F>
void find_export(void* library, const char* name, F* function) {
    *function = reinterpret_cast<F>(dlsym(library, name));
    ASSERT_NE(*function, nullptr) << name << ": " << dlerror();
}

// Loads the library before each test and unloads it afterwards, so a session, a window or a
// termination handler set by one test cannot reach the next.
class Host : public ::testing::Test {
protected:
    void SetUp() override {
        // Taken before anything that can fail: googletest runs TearDown even when an assertion
        // ends SetUp early, and TearDown installs this value.
        previous_terminate = std::get_terminate();
        dialogs.clear();
        answers.clear();
        zolmet::set_file_dialog_provider(scripted_dialog);
        // RTLD_NOW resolves the library's function references here, so an unresolved one fails the
        // load instead of a later call. RTLD_LOCAL keeps its symbols out of the global scope, so
        // the exports are found through this handle.
        library = dlopen(ZOLMET30_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
        zolmet_test::exports_find(lib, [this](const char* name, auto* function) {
            find_export(library, name, function);
        });
        // The message number is obtained by name, not written down here;
        // ConfirmedNameBecomesCommand compares it with the number the window received.
        execute_message = zolmet::register_window_message("TBM_EXECUTE");
    }

    // The library's termination handler must not outlive the library.
    void TearDown() override {
        std::set_terminate(previous_terminate);
        zolmet::set_file_dialog_provider(nullptr);
        // Null when the load failed or when a test unloaded the library itself and cleared the
        // handle.
        if (library == nullptr) return;
        dlclose(library);
        // With RTLD_NOLOAD dlopen loads nothing: it returns a handle only if the library is still
        // resident, so null proves that the last reference is gone.
        EXPECT_EQ(dlopen(ZOLMET30_LIBRARY, RTLD_NOW | RTLD_NOLOAD), nullptr)
            << "the library stayed loaded, so the next test would not start afresh";
    }

    zolmet_test::box_recorder recorder;  // the host's presenter
    // A test that closes the library itself must set this to null or to a new handle, otherwise
    // TearDown would close a stale one.
    void* library = nullptr;
    std::terminate_handler previous_terminate = nullptr;
    unsigned execute_message = 0;
};

// Follows one library through a series of sessions. An open session refuses a second window,
// closing it lets another window in, and commands go to the window of the last accepted
// init_session. The two received counts show after each step where the command went.
TEST_F(Host, SessionRules) {
    host_window first, second;
    // One answer for each of the five dialog calls below. With an answer short, the last call
    // would be taken as cancelled and return 0 instead of 1.
    answers.assign(5, std::string("amp.cir"));
    EXPECT_GE(execute_message, zolmet::FIRST_REGISTERED_MESSAGE);

    // No session yet: the dialog works, its command goes to no window.
    EXPECT_EQ(lib.open_file(""), 1);
    EXPECT_EQ(lib.close_session(), 1);

    EXPECT_EQ(lib.init_session(first.handle), 1);
    EXPECT_EQ(lib.init_session(second.handle), 0);
    EXPECT_EQ(lib.open_file(""), 1);
    // The refused init_session left the first window in place: the command arrived there and not
    // at the second.
    EXPECT_EQ(first.received.size(), 1u);
    EXPECT_EQ(second.received.size(), 0u);

    // A closed session keeps its window.
    EXPECT_EQ(lib.close_session(), 1);
    EXPECT_EQ(lib.save_file(""), 1);
    EXPECT_EQ(first.received.size(), 2u);

    EXPECT_EQ(lib.init_session(second.handle), 1);
    EXPECT_EQ(lib.open_file(""), 1);
    EXPECT_EQ(first.received.size(), 2u);
    EXPECT_EQ(second.received.size(), 1u);

    // A destroyed window gets nothing; the dialog still counts as confirmed.
    {
        // The inner scope destroys this window while its session is still open, which is the state
        // the next save_file meets.
        host_window gone;
        EXPECT_EQ(lib.close_session(), 1);
        EXPECT_EQ(lib.init_session(gone.handle), 1);
    }
    EXPECT_EQ(lib.save_file(""), 1);
    // Still the two messages of the first window and the one of the second, so the last command
    // was not redirected to an earlier window.
    EXPECT_EQ(first.received.size() + second.received.size(), 3u);
    EXPECT_TRUE(recorder.boxes().empty());
    EXPECT_EQ(lib.wep(0), 1);
}

// One confirmed dialog: what the export is given, what the user types, and what must then show in
// the dialog and arrive at the window.
struct confirmed_case {
    bool save;
    std::string fn;         // the export's argument
    std::string typed;      // the name the user confirms
    std::string initial;    // expected in the dialog's file name field
    std::string command;    // expected command
};

TEST_F(Host, ConfirmedNameBecomesCommand) {
    // The longest names the file name field holds, their commands 297 and
    // 291 characters long.
    const std::string open_max = dotted_name(zolmet::FILE_NAME_SIZE - 1);
    // The names already end in .cir and are not lengthened. The open command adds 38 characters
    // around a name and the save command 32, which gives the two lengths above.
    const std::string save_max = dotted_name(zolmet::FILE_NAME_SIZE - 1);
    const std::string field_max(zolmet::FILE_NAME_SIZE - 1, 'f');
    // The table fixes when .cir is added: only to a name without a dot. /tmp/amp becomes
    // /tmp/amp.cir, while /tmp/amp.txt stays as typed, and so does /home/ana.k/amp, whose only dot
    // is in a directory. An empty argument puts *.cir in the name field; any other is shown there
    // unchanged, and the command is built from the confirmed name alone.
    const confirmed_case cases[] = {
        {false, "", "C:\\CIRCUITS\\AMP", "*.cir",
         "send openDrawing \"C:\\CIRCUITS\\AMP.cir\" to this background"},
        {false, "/home/ana/amp.cir", "/home/ana/amp.cir", "/home/ana/amp.cir",
         "send openDrawing \"/home/ana/amp.cir\" to this background"},
        {false, "", "/home/ana.k/amp", "*.cir",
         "send openDrawing \"/home/ana.k/amp\" to this background"},
        {false, "", "my amp", "*.cir", "send openDrawing \"my amp.cir\" to this background"},
        {false, field_max, "x.cir", field_max, "send openDrawing \"x.cir\" to this background"},
        {false, "", open_max, "*.cir", "send openDrawing \"" + open_max + "\" to this background"},
        {true, "", "/tmp/amp", "*.cir", "send saveDrawing \"/tmp/amp.cir\" to this page"},
        {true, "old.cir", "/tmp/amp.txt", "old.cir", "send saveDrawing \"/tmp/amp.txt\" to this page"},
        {true, "", "/tmp/κύκλωμα", "*.cir", "send saveDrawing \"/tmp/κύκλωμα.cir\" to this page"},
        {true, "", save_max, "*.cir", "send saveDrawing \"" + save_max + "\" to this page"},
    };
    host_window window;
    ASSERT_EQ(lib.init_session(window.handle), 1);
    for (const confirmed_case& c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs.clear();
        window.received.clear();
        // Exactly one answer per row, so a second dialog would be cancelled and would also break
        // the count checked below.
        answers.assign(1, c.typed);
        EXPECT_EQ(c.save ? lib.save_file(c.fn.c_str()) : lib.open_file(c.fn.c_str()), 1);
        // ASSERT rather than EXPECT, because the lines after it index element 0.
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0].kind,
                  c.save ? zolmet::file_dialog_kind::save : zolmet::file_dialog_kind::open);
        EXPECT_EQ(dialogs[0].title, c.save ? save_title : open_title);
        EXPECT_EQ(dialogs[0].initial_name, c.initial);
        ASSERT_EQ(window.received.size(), 1u);
        EXPECT_EQ(window.received[0].number, execute_message);
        EXPECT_EQ(window.received[0].wparam, 1);
        EXPECT_EQ(window.received[0].text, c.command);
    }
    EXPECT_TRUE(recorder.boxes().empty());
}

TEST_F(Host, CancelSendsNothing) {
    host_window window;
    ASSERT_EQ(lib.init_session(window.handle), 1);
    // Two explicit cancels, one for each export. A cancel returns 0 like a refused name but shows
    // no box, which is how the two differ for the user.
    answers.assign(2, std::nullopt);
    EXPECT_EQ(lib.open_file("amp.cir"), 0);
    EXPECT_EQ(lib.save_file(""), 0);
    EXPECT_EQ(dialogs.size(), 2u);
    EXPECT_TRUE(window.received.empty());
    EXPECT_TRUE(recorder.boxes().empty());
}

// The expected text is held by pointer to one of the message constants above, which outlive the
// table.
struct refused_case {
    bool save;
    std::string fn;
    std::optional<std::string> typed;  // none: refused before the dialog shows
    const std::string* text;
};

TEST_F(Host, RefusedNameSendsNothing) {
    // A double quote would end the quoted name inside the command and a line feed would start
    // another command, as the first row spells out. The NUL row gives its length, 3 + 1 + 4 = 8,
    // because a plain literal would stop at "amp". A name of FILE_NAME_SIZE - 4 characters without
    // a dot grows to FILE_NAME_SIZE with .cir, one more than the field holds. The last two rows
    // fail on the argument itself.
    const refused_case cases[] = {
        {false, "", std::string("amp\" to this page\nsend quit \"x.cir"), &unsafe_text},
        {false, "", std::string("amp\".cir"), &unsafe_text},
        {false, "", std::string("amp\n.cir"), &unsafe_text},
        {true, "", std::string("amp\r.cir"), &unsafe_text},
        {true, "", std::string("amp\t.cir"), &unsafe_text},
        {true, "", std::string("amp\x1b[2J.cir"), &unsafe_text},
        {true, "", std::string("amp\x7f.cir"), &unsafe_text},
        {false, "", std::string("amp\0.cir", 8), &unsafe_text},
        {false, "", dotted_name(zolmet::FILE_NAME_SIZE), &long_text},  // one more than the field
        {false, "", std::string(zolmet::FILE_NAME_SIZE - 4, 'a'), &long_text},  // once ".cir" is added
        {true, "", dotted_name(zolmet::FILE_NAME_SIZE), &long_text},
        {true, "", dotted_name(zolmet::FILE_NAME_SIZE + 40), &long_text},
        {false, std::string(zolmet::FILE_NAME_SIZE, 'f'), std::nullopt, &long_text},
        {true, std::string(zolmet::FILE_NAME_SIZE, 'f'), std::nullopt, &long_text},
    };
    host_window window;
    ASSERT_EQ(lib.init_session(window.handle), 1);
    for (const refused_case& c : cases) {
        SCOPED_TRACE(c.typed ? *c.typed : c.fn);
        // The boxes are cleared for each row because exactly one is expected. The window's
        // messages are not: they must stay empty through the whole table.
        recorder.clear();
        dialogs.clear();
        answers.clear();
        // A row without a typed name leaves the queue empty and expects no dialog at all.
        if (c.typed) answers.push_back(*c.typed);
        EXPECT_EQ(c.save ? lib.save_file(c.fn.c_str()) : lib.open_file(c.fn.c_str()), 0);
        EXPECT_EQ(dialogs.size(), c.typed ? 1u : 0u);
        EXPECT_TRUE(window.received.empty());
        ASSERT_EQ(recorder.boxes().size(), 1u);
        EXPECT_EQ(recorder.boxes()[0].owner, nullptr);
        EXPECT_EQ(recorder.boxes()[0].title, box_title);
        EXPECT_EQ(recorder.boxes()[0].text, *c.text);
        EXPECT_EQ(recorder.boxes()[0].style, 0x0010u);
    }
}

// The window's callback calls save_file while open_file is still delivering its command, so the
// library must accept a nested call on the same thread.
TEST_F(Host, HostMayCallLibraryWhileRunningCommand) {
    host_window window;
    window.on_message = [](host_window& self) {
        // Only the first message triggers the nested call. Its own command arrives as the second
        // message, and without this check the callback would call save_file again for that one.
        if (self.received.size() == 1) {
            EXPECT_EQ(lib.save_file("amp.cir"), 1);
        }
    };
    ASSERT_EQ(lib.init_session(window.handle), 1);
    // Taken in call order: open_file consumes "amp", then the nested save_file consumes "amp2".
    answers = {std::string("amp"), std::string("amp2")};
    EXPECT_EQ(lib.open_file(""), 1);
    ASSERT_EQ(window.received.size(), 2u);
    EXPECT_EQ(window.received[0].text, "send openDrawing \"amp.cir\" to this background");
    EXPECT_EQ(window.received[1].text, "send saveDrawing \"amp2.cir\" to this page");
}

// Zero is a real AC frequency here, so only a negative value selects the DC export.
struct analysis_case {
    std::string circuit;
    double freq;  // < 0: DC
};

// Runs the same circuit through an export and through the tool, then compares the two reports byte
// for byte and the host's boxes with the tool's standard error.
TEST_F(Host, AnalysisWritesReportOfCommandLineTool) {
    const std::string divider = zolmet_test::divider;
    const std::string rlc = ZOLMET_TEST_DIR "/host_rlc.cir";
    const analysis_case cases[] = {
        {divider, -1}, {divider, 50}, {divider, 0}, {rlc, -1}, {rlc, 50}, {rlc, 1e6},
    };
    const std::string dir = scratch_dir();
    host_window window;
    ASSERT_EQ(lib.init_session(window.handle), 1);
    for (const analysis_case& c : cases) {
        SCOPED_TRACE(c.circuit + " at " + std::to_string(c.freq));
        const std::string by_export = dir + "/export.out", by_cli = dir + "/cli.out";
        recorder.clear();
        // The previous row left the module's handler installed. Putting the old one back lets the
        // check below show that each analysis installs its own.
        std::set_terminate(previous_terminate);
        int result = c.freq < 0 ? lib.dc_analyze(c.circuit.c_str(), by_export.c_str())
                                : lib.ac_analyze(c.circuit.c_str(), by_export.c_str(), c.freq);
        EXPECT_EQ(result, 1);
        EXPECT_NE(std::get_terminate(), previous_terminate);

        tool_run cli = run_tool(analysis_args(c.circuit, by_cli, c.freq));
        // Rebuilt in the form the tool uses on standard error: each box text followed by a line
        // feed.
        std::string cli_boxes;
        for (const zolmet_test::shown_box& b : recorder.boxes()) {
            cli_boxes += b.text + "\n";
            EXPECT_EQ(b.title, "");
            EXPECT_EQ(b.style, 0x0010u);
        }
        const std::string report = file_read(by_export);
        // 14 is the length of the heading with its line feed. Two empty reports would also be
        // equal, so this shows that an analysis really was written.
        EXPECT_EQ(report.compare(0, 14, "*** TERMINALS\n"), 0);
        EXPECT_EQ(report, file_read(by_cli));
        EXPECT_EQ(cli_boxes, cli.err);
    }
    // An open session does not matter to an analysis: nothing is sent to its window.
    EXPECT_TRUE(window.received.empty());
}

// The exports return 1 here too, so a host learns of the failure from the boxes and not from the
// result.
TEST_F(Host, AnalysisOfMissingDescriptionReturnsOne) {
    const std::string report = scratch_dir() + "/report.out";
    file_write(report, "old report");
    EXPECT_EQ(lib.dc_analyze("/nonexistent/amp.cir", report.c_str()), 1);
    EXPECT_EQ(recorder.texts(), std::vector<std::string>{"ERROR: cannot open input file"});
    // The old text is gone although there was nothing to analyse, unlike after a refused
    // overlapping run or a frequency that is not finite.
    EXPECT_EQ(file_read(report), "");
    recorder.clear();
    // With both paths unusable two boxes appear, input first: the output file is tried even after
    // the input could not be opened.
    EXPECT_EQ(lib.ac_analyze("/nonexistent/amp.cir", "/nonexistent/dir/report.out", 50), 1);
    EXPECT_EQ(recorder.texts(), (std::vector<std::string>{"ERROR: cannot open input file",
                                                      "ERROR: cannot open output file"}));
}

// A host in a locale that writes decimal commas (Greek), made here with
// localedef from the system's locale sources: the reports are those of the
// tool, which runs in the C locale, and the host's locale is unchanged.
TEST_F(Host, AnalysisIgnoresTheHostsLocaleAndLeavesIt) {
    const std::string locales = scratch_dir();
    const std::string make = "localedef -i el_GR -f UTF-8 '" + locales + "/el_GR.UTF-8' >/dev/null 2>&1";
    // A missing localedef or locale source only skips the test on a developer's machine, but fails
    // it where CI is "true", so that the check cannot drop out there unnoticed.
    if (std::system(make.c_str()) != 0) {
        const char* ci = std::getenv("CI");
        if (ci != nullptr && std::string(ci) == "true") FAIL() << "localedef or the el_GR sources are missing";
        GTEST_SKIP() << "localedef or the el_GR locale sources are missing";
    }
    // Must be set before setlocale, which searches this directory for the locale just built.
    setenv("LOCPATH", locales.c_str(), 1);
    ASSERT_NE(std::setlocale(LC_ALL, "el_GR.UTF-8"), nullptr);
    // A null locale argument only asks for the current name. It is copied because a later
    // setlocale call may overwrite the returned buffer.
    const std::string host_locale = std::setlocale(LC_ALL, nullptr);
    // Without a decimal comma in force, the comparisons below would show nothing about the locale.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");

    const std::string rlc = ZOLMET_TEST_DIR "/host_rlc.cir";
    const std::string dir = scratch_dir();
    for (double freq : {zolmet_test::DC, 50.0}) {
        SCOPED_TRACE(freq);
        const std::string by_export = dir + "/export.out", by_cli = dir + "/cli.out";
        freq == zolmet_test::DC ? lib.dc_analyze(rlc.c_str(), by_export.c_str())
                                : lib.ac_analyze(rlc.c_str(), by_export.c_str(), freq);
        run_tool(analysis_args(rlc, by_cli, freq));
        EXPECT_EQ(file_read(by_cli), file_read(by_export));
        EXPECT_EQ(host_locale, std::setlocale(LC_ALL, nullptr));
        char text[8];
        // setlocale reports the process-wide locale, but a thread can have one of its own that
        // overrides it. Formatting a number shows which one this thread really uses: "1,5" and not
        // "1.5".
        std::snprintf(text, sizeof text, "%.1f", 1.5);
        EXPECT_STREQ("1,5", text) << "the host's thread lost its locale";
    }
    // The locale and the variable belong to the whole process, so they are put back for the tests
    // that follow.
    std::setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
}

const std::string another_running = "ERROR: another analysis is running; this one is not started";
// Shared with start_analyses_inside, which as a plain presenter function has no other way to get
// at the test's data.
std::string overlap_dir;
std::vector<std::string> inside_boxes;

// The first box of a run (the divider's X9 warning) is modal: while it is
// up, the host starts an analysis from inside it on the same thread, and
// another thread starts one too.
void start_analyses_inside(const void*, const char* text, const char*, unsigned) {
    inside_boxes.push_back(text);
    // The refused analyses raise boxes that come back into this function. They are recorded as the
    // second and third but start nothing, otherwise each refusal would start further analyses.
    if (inside_boxes.size() != 1) return;
    lib.dc_analyze(zolmet_test::divider.c_str(), (overlap_dir + "/inside.out").c_str());
    std::thread other([] {
        lib.ac_analyze(zolmet_test::divider.c_str(), (overlap_dir + "/other.out").c_str(), 50);
    });
    // Joining before the return keeps the outer run inside its first box while the other thread
    // tries. It also means that this thread does not touch inside_boxes while the other one
    // appends to it.
    other.join();
}

TEST_F(Host, OverlappingAnalysisIsRefusedAndTouchesNoFile) {
    overlap_dir = scratch_dir();
    const std::string report = overlap_dir + "/report.out", by_cli = overlap_dir + "/cli.out";
    // One target exists beforehand and the other, inside.out, does not, so the test sees both that
    // a refused run creates no file and that it empties none.
    file_write(overlap_dir + "/other.out", "the other thread's old report");
    inside_boxes.clear();
    zolmet::set_box_presenter(start_analyses_inside);
    EXPECT_EQ(lib.dc_analyze(zolmet_test::divider.c_str(), report.c_str()), 1);
    EXPECT_EQ(inside_boxes, (std::vector<std::string>{"WARNING: unknown element (ignored): X9",
                                                      another_running, another_running}));
    run_tool(analysis_args(zolmet_test::divider, by_cli, zolmet_test::DC));
    // The outer run finishes with a complete report in spite of the two attempts made during it.
    EXPECT_EQ(file_read(by_cli), file_read(report));
    EXPECT_FALSE(std::filesystem::exists(overlap_dir + "/inside.out"));
    EXPECT_EQ("the other thread's old report", file_read(overlap_dir + "/other.out"));

    // Once the run is over, the next one runs.
    EXPECT_EQ(lib.dc_analyze(zolmet_test::divider.c_str(), (overlap_dir + "/inside.out").c_str()), 1);
    EXPECT_EQ(file_read(by_cli), file_read(overlap_dir + "/inside.out"));
}

// A box is presented on the thread that raised it, so in the two-thread test both threads append
// to the vector and need the lock.
std::mutex shared_boxes_lock;
std::vector<std::string> shared_boxes;

void record_box_locked(const void*, const char* text, const char*, unsigned) {
    std::lock_guard<std::mutex> hold(shared_boxes_lock);
    shared_boxes.push_back(text);
}

// Two host threads analysing at once, over and over: each call either
// writes its complete report or is refused with its box and writes nothing.
TEST_F(Host, AnalysesFromTwoThreadsNeverOverlap) {
    const std::string rlc = ZOLMET_TEST_DIR "/host_rlc.cir";
    const std::string dir = scratch_dir();
    run_tool(analysis_args(rlc, dir + "/expected.out", 50));
    const std::string expected = file_read(dir + "/expected.out");
    constexpr int runs = 200;
    shared_boxes.clear();
    zolmet::set_box_presenter(record_box_locked);
    // Each call writes to a path of its own, so afterwards the existence of a file tells whether
    // that call ran or was refused.
    auto analyse = [&](const std::string& name) {
        for (int i = 0; i < runs; i++)
            lib.ac_analyze(rlc.c_str(), (dir + "/" + name + std::to_string(i)).c_str(), 50);
    };
    std::thread first(analyse, "a"), second(analyse, "b");
    first.join();
    second.join();
    std::size_t written = 0;
    for (const char* name : {"a", "b"})
        for (int i = 0; i < runs; i++) {
            std::string path = dir + "/" + name + std::to_string(i);
            if (!std::filesystem::exists(path)) continue;
            written++;
            EXPECT_EQ(expected, file_read(path)) << path;
        }
    // Of the 400 calls, each one that left no file must have shown one box: 390 reports go with
    // exactly 10 boxes. The threads are joined by now, so reading without the lock is fine.
    EXPECT_EQ(2 * runs - written, shared_boxes.size());
    for (const std::string& text : shared_boxes) EXPECT_EQ(another_running, text);
}

// These two serve only as addresses to compare with get_terminate; the test does not call them.
void host_handler() { std::abort(); }
void later_host_handler() { std::abort(); }

// After the library is unloaded, a termination handler left in it would
// crash the host at its next unhandled exception.
TEST_F(Host, TerminationHandlerIsGivenBackAtUnload) {
    const std::string report = scratch_dir() + "/report.out";
    // Installed before the first analysis, so this is the handler the module finds and has to give
    // back.
    std::set_terminate(host_handler);
    lib.dc_analyze(zolmet_test::divider.c_str(), report.c_str());
    // A second analysis finds the module's own handler in place. If it remembered that one as the
    // host's, unloading would bring back a pointer into the unloaded library.
    lib.ac_analyze(zolmet_test::divider.c_str(), report.c_str(), 50);
    EXPECT_NE(std::get_terminate(), host_handler);
    dlclose(library);
    ASSERT_EQ(dlopen(ZOLMET30_LIBRARY, RTLD_NOW | RTLD_NOLOAD), nullptr);
    EXPECT_EQ(std::get_terminate(), host_handler);

    // A handler the host installs after the analysis stays.
    library = dlopen(ZOLMET30_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    // Only this export is looked up again; the other pointers in lib still belong to the first
    // load and must not be called in this test.
    find_export(library, "DCANALYZECIRCUIT", &lib.dc_analyze);
    lib.dc_analyze(zolmet_test::divider.c_str(), report.c_str());
    // Now the current handler is no longer the module's, so unloading must leave it alone instead
    // of restoring the one found earlier.
    std::set_terminate(later_host_handler);
    dlclose(library);
    library = nullptr;
    EXPECT_EQ(std::get_terminate(), later_host_handler);
}

TEST_F(Host, FrequencyThatIsNotFiniteIsRefusedWithABox) {
    const std::string report = scratch_dir() + "/report.out";
    for (double freq : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                        -std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(freq);
        recorder.clear();
        file_write(report, "old report");
        EXPECT_EQ(lib.ac_analyze(zolmet_test::divider.c_str(), report.c_str(), freq), 1);
        EXPECT_EQ(recorder.texts(), std::vector<std::string>{"ERROR: the frequency is not a finite number"});
        // The frequency is checked before the output file is opened, so the old report survives.
        EXPECT_EQ(file_read(report), "old report");
    }
}

// The hex form is needed because EXPECT_EXIT matches with a regular expression, and the exception
// text contains parentheses, dots and a line feed. "A\n" becomes "410A".
std::string hex(const std::string& bytes) {
    std::string out;
    char digits[3];
    // Unsigned, because a negative char would be widened with its sign: the byte CC would print as
    // FFFFFFCC and overrun the two digits.
    for (unsigned char c : bytes) {
        std::snprintf(digits, sizeof digits, "%02X", c);
        out += digits;
    }
    return out;
}

// In the child of a death test: every box as one line of hex on standard error.
void box_to_stderr(const void* owner, const char* text, const char* title, unsigned style) {
    std::fprintf(stderr, "box owner=%s title=%s text=%s style=%04X\n", owner ? "set" : "none",
                 hex(title).c_str(), hex(text).c_str(), style);
}

// The line box_to_stderr writes for the interface module's exception box.
std::string exception_box_line() {
    // Must stay in step with the format in box_to_stderr, since the death tests search the child's
    // output for this line.
    return "box owner=none title=" + hex(box_title) + " text=" + hex(exception_text) + " style=0010";
}

// In the child of a death test: boxes go to standard error, and a DC run of
// the divider installs the module's termination handler.
void divider_run_in_child(const std::string& report) {
    // Boxes recorded in the child's memory would be lost to the parent, which sees only the exit
    // status and standard error. The divider's own warning box is printed as well, but the pattern
    // may match anywhere in the output.
    zolmet::set_box_presenter(box_to_stderr);
    lib.dc_analyze(zolmet_test::divider.c_str(), report.c_str());
}

void throw_exception() { throw std::runtime_error("not handled"); }

// An exception leaving f reaches the termination handler.
void call_without_handler(void (*f)()) noexcept { f(); }

// Each EXPECT_EXIT statement runs in a child process, so ending it leaves the test program
// running. ExitedWithCode accepts only a normal exit with that status, not a death by signal.
TEST_F(Host, UnhandledExceptionShowsBoxAndEndsWithFailure) {
    const std::string report = scratch_dir() + "/report.out";
    const std::string box_line = exception_box_line();
    EXPECT_EXIT(
        {
            divider_run_in_child(report);
            std::terminate();
        },
        ::testing::ExitedWithCode(zolmet::TERMINATE_STATUS), box_line);
    // This time after an AC run and with a real exception. It is thrown through a noexcept
    // function, which calls the termination handler before any outer catch can see it.
    EXPECT_EXIT(
        {
            zolmet::set_box_presenter(box_to_stderr);
            lib.ac_analyze(zolmet_test::divider.c_str(), report.c_str(), 50);
            call_without_handler(throw_exception);
        },
        ::testing::ExitedWithCode(zolmet::TERMINATE_STATUS), box_line);
    // A zero status would make this ending look like success, and the next test could not tell it
    // from its own exit(0).
    EXPECT_NE(zolmet::TERMINATE_STATUS, 0);
}

bool throwing_dialog(zolmet::file_dialog_kind, const char*, const char*, std::string*) {
    throw std::runtime_error("dialog failed");
}

// The host's own handler would catch an exception that crossed the C
// interface; the export ends it at the termination handler instead.
TEST_F(Host, ExceptionInsideAnExportNeverReachesTheHost) {
    const std::string report = scratch_dir() + "/report.out";
    EXPECT_EXIT(
        {
            divider_run_in_child(report);
            zolmet::set_file_dialog_provider(throwing_dialog);
            try {
                // Both ways past this call, a normal return and a caught exception, end in status
                // 0, so only the termination handler can give the expected status.
                lib.open_file("");
            } catch (...) {
                std::exit(0);
            }
            std::exit(0);
        },
        ::testing::ExitedWithCode(zolmet::TERMINATE_STATUS), exception_box_line());
}

// Standard output is compared whole, standard error only at its start.
struct cli_case {
    std::vector<std::string> args;
    std::string input;
    int status;
    std::string out;
    std::string prompt;  // expected at the start of standard error
};

TEST(HostCommandLine, DialogAsksOnTerminalAndPrintsCommand) {
    // The answer ends at a line feed, at CR LF or at the end of input, as in "my amp". An empty
    // line or empty input counts as cancel. Status 0 goes with a printed command, 1 with a
    // cancelled or refused name and 2 with wrong arguments. The Greek prompts are compared as
    // UTF-8, unlike the CP1253 texts the exports pass to the host.
    const cli_case cases[] = {
        {{"open"}, "/tmp/amp\n", 0, "send openDrawing \"/tmp/amp.cir\" to this background\n",
         "Διάβασμα απ'το δίσκο\n*.cir\n"},
        {{"save", "/home/ana/old.cir"}, "/home/ana/new.cir\r\n", 0,
         "send saveDrawing \"/home/ana/new.cir\" to this page\n",
         "Αποθήκευση στο δίσκο\n/home/ana/old.cir\n"},
        {{"open", "amp.cir"}, "my amp", 0, "send openDrawing \"my amp.cir\" to this background\n",
         "Διάβασμα απ'το δίσκο\namp.cir\n"},
        {{"open"}, "\n", 1, "", "Διάβασμα απ'το δίσκο\n*.cir\n"},
        {{"save"}, "", 1, "", "Αποθήκευση στο δίσκο\n*.cir\n"},
        {{"open"}, "a\"b\n", 1, "",
         "Διάβασμα απ'το δίσκο\n*.cir\nΜήνυμα από ZOLMET.DLL: Μη αποδεκτό όνομα αρχείου: περιέχει εισαγωγικά ή "
         "χαρακτήρα ελέγχου (File name not accepted: it holds a double quote or a control "
         "character).\n"},
        {{"open", "a", "b"}, "", 2, "", "usage: "},
        // What a real dialog would never confirm: patterns and directories.
        {{"open"}, "*.cir\n", 1, "", "Διάβασμα απ'το δίσκο\n*.cir\nnot a file name (cancelled): *.cir\n"},
        {{"save"}, "amp?.cir\n", 1, "", "Αποθήκευση στο δίσκο\n*.cir\nnot a file name (cancelled): amp?.cir\n"},
        {{"save"}, "/tmp/\n", 1, "", "Αποθήκευση στο δίσκο\n*.cir\nnot a file name (cancelled): /tmp/\n"},
        {{"open"}, "/tmp\n", 1, "", "Διάβασμα απ'το δίσκο\n*.cir\nnot a file name (cancelled): /tmp\n"},
    };
    for (const cli_case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.input);
        tool_run r = run_tool(c.args, "", c.input);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err.substr(0, c.prompt.size()), c.prompt);
    }
}

// An input line that never ends (zolmet open < /dev/zero) is read no
// further than the dialog's field: the tool stops reading and refuses the
// name, while the writer of the endless line is still writing.
TEST(HostCommandLine, DialogReadsNoMoreThanItsField) {
    const std::string dir = scratch_dir();
    int input[2];
    ASSERT_EQ(0, pipe(input));
    pid_t child = fork();
    if (child == 0) {
        // The child must not keep a writing end, or the pipe would never reach its end for the
        // tool.
        close(input[1]);
        FILE* err = std::freopen((dir + "/err").c_str(), "w", stderr);
        // _exit is used on failure so that the forked copy of the test program does not run the
        // parent's exit handlers.
        if (err == nullptr || dup2(input[0], 0) < 0 || !std::freopen("/dev/null", "w", stdout)) _exit(127);
        execl(ZOLMET_CLI, ZOLMET_CLI, "open", static_cast<char*>(nullptr));
        _exit(127);
    }
    // Once the tool has exited no reading end may be left, or the parent's write would block on a
    // full pipe instead of failing.
    close(input[0]);
    // With SIGPIPE ignored, writing to a closed pipe returns -1 and ends the loop instead of
    // killing the test. This is done after the fork because an ignored signal stays ignored across
    // exec and the tool would inherit it.
    void (*previous)(int) = std::signal(SIGPIPE, SIG_IGN);
    const std::string chunk(1 << 16, 'a');
    // 64 MiB, or 1024 chunks of 65536 bytes. The limit lets the test end with a failure even if
    // the tool reads everything.
    const std::size_t total = 64 << 20;
    std::size_t written = 0;
    while (written < total && write(input[1], chunk.data(), chunk.size()) > 0) written += chunk.size();
    // Gives a tool that is still reading the end of its input, so that waitpid below can return.
    close(input[1]);
    std::signal(SIGPIPE, previous);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_LT(written, total) << "the tool read the whole line";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(1, WEXITSTATUS(status));
    // Only the English half of the message is searched for, which is plain ASCII and does not
    // depend on the encoding of the Greek half.
    EXPECT_NE(std::string::npos, file_read(dir + "/err").find("(File name not accepted: it is too long)."));
}

}  // namespace
