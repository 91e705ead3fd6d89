// The studio's entry points into the analysis compiled to WebAssembly: one
// DC or AC run of a description in the module's memory file system, with
// every message box handed to the page as it is shown.
#include <emscripten.h>

#include "analysis/run/analyze.h"
#include "platform/message_box.h"

namespace {

// The page collects the boxes of the run in progress (zolmet-api.js sets
// Module.onBox before each run).
EM_JS(void, box_to_page, (const char* text, const char* title), {
    if (Module["onBox"]) Module["onBox"](UTF8ToString(text), UTF8ToString(title));
});

// Box texts reach the page as UTF-8, the Greek code page texts converted.
void present_to_page(const void*, const char* text, const char* title, unsigned) {
    box_to_page(zolmet::box_text_for_display(text).c_str(),
                zolmet::box_text_for_display(title).c_str());
}

}  // namespace

// Each run reads the description file_in and writes the report file
// file_out; it returns 0 when the report is complete, 1 when the run ended
// early.
extern "C" EMSCRIPTEN_KEEPALIVE int zolmet_dc(const char* file_in, const char* file_out) {
    zolmet::set_box_presenter(present_to_page);
    return zolmet::DC_analyze_circuit(file_in, file_out);
}

extern "C" EMSCRIPTEN_KEEPALIVE int zolmet_ac(const char* file_in, const char* file_out,
                                              double freq) {
    zolmet::set_box_presenter(present_to_page);
    return zolmet::AC_analyze_circuit(file_in, file_out, freq);
}
