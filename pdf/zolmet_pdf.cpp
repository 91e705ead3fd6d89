// zolmet-pdf, the tool's PDF writer: SVG pictures from standard input, each
// "LENGTH\n" and then LENGTH bytes of one SVG document, rendered by librsvg
// into one PDF (cairo), a page each. A program of its own, linked to the
// system's librsvg and cairo, so that the tool itself stays static.
//   zolmet-pdf COMMAND [--a4] OUT [--as NAME]
// OUT "-" is standard output (the tool hands over the file it opened);
// NAME is how messages call OUT.
// Messages are the tool's ("zolmet COMMAND: ..."); exit status 0 written,
// 1 not, 2 wrong arguments.
#include <cairo-pdf.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr double PT_PER_PX = 72.0 / 96;        // SVG user units are CSS pixels
constexpr double A4_WIDTH = 595.276, A4_HEIGHT = 841.89;  // in points
constexpr double A4_MARGIN = 56.7;             // 2 cm

const char* command = "";

// The pages as framed on standard input; false when the framing is broken.
bool pages_read(std::vector<std::string>* pages) {
    std::string all;
    char block[65536];
    for (std::size_t n; (n = std::fread(block, 1, sizeof block, stdin)) > 0;) all.append(block, n);
    std::size_t at = 0;
    while (at < all.size()) {
        std::size_t end = all.find('\n', at);
        if (end == std::string::npos) return false;
        char* stop = nullptr;
        unsigned long long length = std::strtoull(all.c_str() + at, &stop, 10);
        if (stop != all.c_str() + end || length > all.size() - end - 1) return false;
        pages->push_back(all.substr(end + 1, length));
        at = end + 1 + length;
    }
    return !pages->empty();
}

cairo_status_t stdout_put(void*, const unsigned char* data, unsigned int length) {
    return std::fwrite(data, 1, length, stdout) == length ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

// One page: the picture at its own size, or fitted and centred in an A4
// page's margins (never enlarged), at the top.
bool page_render(cairo_surface_t* surface, const std::string& svg, bool a4) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    double w = 0, h = 0;
    if (handle == nullptr || !rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) || w <= 0 || h <= 0) {
        std::fprintf(stderr, "zolmet %s: a picture for the PDF cannot be read%s%s\n", command, error ? ": " : "",
                     error ? error->message : "");
        if (error) g_error_free(error);
        if (handle) g_object_unref(handle);
        return false;
    }
    double scale = PT_PER_PX, page_w = w * scale, page_h = h * scale, left = 0, top = 0;
    if (a4) {
        scale = std::min({PT_PER_PX, (A4_WIDTH - 2 * A4_MARGIN) / w, (A4_HEIGHT - 2 * A4_MARGIN) / h});
        page_w = A4_WIDTH;
        page_h = A4_HEIGHT;
        left = (A4_WIDTH - w * scale) / 2;
        top = A4_MARGIN;
    }
    cairo_pdf_surface_set_size(surface, page_w, page_h);
    cairo_t* cr = cairo_create(surface);
    RsvgRectangle viewport{left, top, w * scale, h * scale};
    bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &error);
    if (!drawn) {
        std::fprintf(stderr, "zolmet %s: a picture for the PDF cannot be drawn: %s\n", command, error->message);
        g_error_free(error);
    }
    cairo_show_page(cr);
    cairo_destroy(cr);
    g_object_unref(handle);
    return drawn;
}

}  // namespace

int main(int argc, char** argv) {
    int at = 2;
    bool a4 = argc > at && std::strcmp(argv[at], "--a4") == 0;
    if (a4) at++;
    const char* out = argc > at ? argv[at++] : nullptr;
    const char* shown = out;
    if (argc == at + 2 && std::strcmp(argv[at], "--as") == 0) {
        shown = argv[at + 1];
        at += 2;
    }
    if (out == nullptr || at != argc) {
        std::fprintf(stderr, "usage: zolmet-pdf COMMAND [--a4] OUT [--as NAME] < PAGES\n");
        return 2;
    }
    command = argv[1];
    std::vector<std::string> pages;
    if (!pages_read(&pages)) {
        std::fprintf(stderr, "zolmet %s: no pictures for the PDF\n", command);
        return 1;
    }
    bool to_stdout = std::strcmp(out, "-") == 0;
    cairo_surface_t* surface = to_stdout ? cairo_pdf_surface_create_for_stream(stdout_put, nullptr, 1, 1)
                                         : cairo_pdf_surface_create(out, 1, 1);
    // The same pictures give the same bytes: no date of making.
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "zolmet");
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, "");
    bool drawn = true;
    for (const std::string& page : pages) drawn = page_render(surface, page, a4) && drawn;
    cairo_surface_finish(surface);
    bool written = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS &&
                   (!to_stdout || (std::fflush(stdout) == 0 && std::ferror(stdout) == 0));
    cairo_surface_destroy(surface);
    // Standard output is said in the words of every command of the tool.
    if (!written && std::strcmp(shown, "-") == 0) std::fputs("zolmet: cannot write to standard output\n", stderr);
    else if (!written) std::fprintf(stderr, "zolmet %s: cannot write the PDF %s\n", command, shown);
    return drawn && written ? 0 : 1;
}
