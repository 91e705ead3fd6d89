// The report stream, through which every stage writes its listings, and
// print(), which writes pieces of text (strings, characters and the number
// conversions of numbers.h) to it or to a text_buffer.
#ifndef ZOLMET_ANALYSIS_TEXT_REPORT_STREAM_H
#define ZOLMET_ANALYSIS_TEXT_REPORT_STREAM_H

#include <cstddef>
#include <cstdio>
#include <string>
#include <type_traits>

#include "analysis/text/numbers.h"

namespace zolmet {

// Text collects in a buffer of 64 KB and goes to the underlying stream (the
// report file, or standard output) with one fwrite per full buffer, and at
// flush() and close(). A larger buffer only costs page faults.
//
// A failed write is never lost: failed() is true from the first fwrite,
// fflush or fclose that failed on, and flush() and close() return false
// then. Whoever closes the report can tell a complete one from a truncated
// one (a full disk, a closed pipe, /dev/full).
class report_stream {
public:
    static constexpr std::size_t SIZE = std::size_t{1} << 16;

    report_stream() = default;
    explicit report_stream(FILE* fp) { attach(fp); }
    report_stream(const report_stream&) = delete;
    report_stream& operator=(const report_stream&) = delete;

    // Starts writing to the open stream fp, with no error recorded.
    void attach(FILE* fp) {
        fp_ = fp;
        n_ = 0;
        failed_ = false;
    }
    bool failed() const { return failed_; }

    void put(char c) {
        if (n_ == SIZE) drain();
        buf_[n_++] = c;
    }
    void put(const char* s, std::size_t n);
    // A zero-terminated string, counted in a local (a character stored
    // through the buffer could be the count itself, for all the compiler
    // knows, so it would reread a member count after every one).
    void put(const char* s) {
        std::size_t n = n_;
        for (; *s != '\0'; s++) {
            if (n == SIZE) {
                n_ = n;
                drain();
                n = 0;
            }
            buf_[n++] = *s;
        }
        n_ = n;
    }

    // At least n (at most SIZE) free characters at the end of the text, to
    // be written there and handed back with commit().
    char* room(std::size_t n) {
        if (SIZE - n_ < n) drain();
        return buf_ + n_;
    }
    void commit(char* end) { n_ = static_cast<std::size_t>(end - buf_); }

    // Hands the text to the stream and flushes it: false when any write so
    // far has failed.
    bool flush();
    // Hands the text to the stream and closes it (fclose); the report
    // stream is then attached to nothing. False when any write so far, or
    // the close, failed.
    bool close();

private:
    void drain();

    FILE* fp_ = nullptr;
    std::size_t n_ = 0;
    bool failed_ = false;
    char buf_[SIZE];
};

// A line or part of one assembled before it is written (the voltage law
// listing builds three parts of each line side by side).
struct text_buffer {
    std::string text;
    char number[NUMBER_TEXT_MAX];  // where room() hands out space

    void put(char c) { text += c; }
    void put(const char* s, std::size_t n) { text.append(s, n); }
    void put(const char* s) { text += s; }
    char* room(std::size_t) { return number; }
    void commit(char* end) { text.append(number, static_cast<std::size_t>(end - number)); }
};

// "%-3s": the text, then blanks up to three characters.
struct left_3 { const char* text; };
// "%*s" of an empty string: n blanks.
struct blanks { int n; };

// The listings' spellings of a direction d: -1, 0 or +1.
inline char term_sign(int d) { return "-?+"[d + 1]; }     // a term in an equation
inline char value_sign(int d) { return "-? "[d + 1]; }    // before a term's value: '-' or blank
inline char current_sign(int d) { return "-++"[d + 1]; }  // DC current against or along its branch
inline char mesh_mark(int d) { return "- +"[d + 1]; }     // a mesh table cell: against, off, along

template <typename Sink>
void put_piece(Sink* out, char c) {
    out->put(c);
}

// A string by pointer (character arrays take the overload below).
template <typename Sink, typename Pointer,
          typename = std::enable_if_t<std::is_same_v<Pointer, const char*> || std::is_same_v<Pointer, char*>>>
void put_piece(Sink* out, const Pointer& s) {
    out->put(s);
}

// A character array: a string literal, or a name field of the tables,
// which holds at most N - 1 characters (fewer when its terminator comes
// first). The bound lets the text go into the sink in one reservation.
template <typename Sink, std::size_t N>
void put_piece(Sink* out, const char (&s)[N]) {
    static_assert(N <= NUMBER_TEXT_MAX, "room() hands out at most NUMBER_TEXT_MAX");
    char* to = out->room(N - 1);
    std::size_t i = 0;
    for (; i < N - 1 && s[i] != '\0'; i++) to[i] = s[i];
    out->commit(to + i);
}

template <typename Sink>
void put_piece(Sink* out, const std::string& s) {
    out->put(s.data(), s.size());
}

template <typename Sink>
void put_piece(Sink* out, left_3 x) {
    out->put(x.text);
    int n = 0;
    while (n < 3 && x.text[n] != '\0') n++;
    for (; n < 3; n++) out->put(' ');
}

template <typename Sink>
void put_piece(Sink* out, blanks x) {
    for (int i = 0; i < x.n; i++) out->put(' ');
}

// A number conversion, written straight into the sink.
template <typename Sink, typename Number>
auto put_piece(Sink* out, Number x) -> decltype(text_of(nullptr, x), void()) {
    out->commit(text_of(out->room(NUMBER_TEXT_MAX), x));
}

// Writes the pieces one after the other, as fprintf would with the
// matching format.
template <typename Sink, typename... Pieces>
void print(Sink* out, const Pieces&... pieces) {
    (put_piece(out, pieces), ...);
}

}  // namespace zolmet

#endif
