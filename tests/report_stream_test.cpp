// The report stream: text of several buffers' length, with pieces across
// the buffer's end, arrives whole and in order; a failed write is kept.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "analysis/text/report_stream.h"

namespace {

using zolmet::report_stream;

// What the pieces give through the report stream, read back from memory,
// beside what snprintf gives for the same pieces.
TEST(report_stream, long_text_arrives_whole_and_in_order) {
    char* text = nullptr;
    size_t size = 0;
    report_stream out(open_memstream(&text, &size));
    std::string expected;
    std::mt19937 engine(5);
    char piece[400];
    for (int i = 0; i < 60000; i++) {
        double v = std::ldexp(static_cast<double>(engine()), -20) - 2000;
        switch (engine() % 6) {
        case 0: zolmet::print(&out, ' ', zolmet::fixed_7_3{v}); std::snprintf(piece, sizeof piece, " %7.3f", v); break;
        case 1: zolmet::print(&out, zolmet::signed_sci_13_6{v}, ','); std::snprintf(piece, sizeof piece, "%+13.6e,", v); break;
        case 2: zolmet::print(&out, "term ", zolmet::left_3{"R1"}, '\n'); std::snprintf(piece, sizeof piece, "term %-3s\n", "R1"); break;
        case 3: zolmet::print(&out, zolmet::int_2{i % 300}, zolmet::blanks{i % 20}); std::snprintf(piece, sizeof piece, "%2d%*s", i % 300, i % 20, ""); break;
        case 4: zolmet::print(&out, zolmet::general_G{v}); std::snprintf(piece, sizeof piece, "%G", v); break;
        default: zolmet::print(&out, i); std::snprintf(piece, sizeof piece, "%d", i); break;
        }
        expected += piece;
        if (i == 30000) {
            // A piece longer than the buffer, and a flush between pieces.
            std::string wide(3 * report_stream::SIZE / 2, 'w');
            out.put(wide.data(), wide.size());
            expected += wide;
            EXPECT_TRUE(out.flush());
        }
    }
    ASSERT_GT(expected.size(), 4 * report_stream::SIZE);
    EXPECT_TRUE(out.close());
    EXPECT_FALSE(out.failed());
    std::string got(text, size);
    std::free(text);
    EXPECT_EQ(expected, got);
}

// /dev/full takes nothing: the failure shows at the first write that
// reaches it, whether a full buffer's or a flush's, and stays.
TEST(report_stream, failed_write_is_kept_to_the_close) {
    for (size_t length : {size_t{10}, 2 * report_stream::SIZE}) {
        FILE* full = std::fopen("/dev/full", "w");
        if (full == nullptr) GTEST_SKIP() << "no /dev/full";
        report_stream out(full);
        std::string text(length, 'x');
        for (char c : text) out.put(c);
        EXPECT_EQ(length > report_stream::SIZE, out.failed()) << length;
        EXPECT_FALSE(out.flush()) << length;
        EXPECT_TRUE(out.failed()) << length;
        out.put('y');
        EXPECT_FALSE(out.close()) << length;
    }
}

}  // namespace
