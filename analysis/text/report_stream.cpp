// The report stream's traffic with the underlying stdio stream.
#include "analysis/text/report_stream.h"

#include <cstring>

namespace zolmet {

void report_stream::put(const char* s, std::size_t n) {
    // The subtraction cannot wrap while n_ is at most SIZE: with 65530 characters held, 6 more fit
    // and 7 drain first.
    if (SIZE - n_ < n) {
        drain();
        // Longer than the whole buffer: written directly, after the drain so that the order holds.
        if (n > SIZE) {
            if (fp_ == nullptr || std::fwrite(s, 1, n, fp_) != n) failed_ = true;
            return;
        }
    }
    std::memcpy(buf_ + n_, s, n);
    n_ += n;
}

void report_stream::drain() {
    if (n_ > 0 && (fp_ == nullptr || std::fwrite(buf_, 1, n_, fp_) != n_)) failed_ = true;
    // Emptied even after a failed write, so callers can go on filling the buffer.
    n_ = 0;
}

bool report_stream::flush() {
    drain();
    // fflush of a null pointer would flush all open output streams.
    if (fp_ == nullptr || std::fflush(fp_) != 0) failed_ = true;
    return !failed_;
}

bool report_stream::close() {
    drain();
    if (fp_ == nullptr || std::fclose(fp_) != 0) failed_ = true;
    // fclose ends the stream even when it fails; a second close() returns false.
    fp_ = nullptr;
    return !failed_;
}

}  // namespace zolmet
