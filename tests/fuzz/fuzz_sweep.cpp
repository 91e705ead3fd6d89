// The sweep's arguments: the first byte's low bit asks for a linear sweep,
// the next two bytes are POINTS, the rest FROM, TO and a probe split at NUL
// bytes. FREQ's own parser reads FROM and TO; whenever the range passes its
// check, the frequencies are POINTS finite values from FROM to TO, in order;
// a probe that parses has its label's form.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "analysis/run/sweep.h"
#include "cli/options.h"
#include "results/sweep_table.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = (zolmet_fuzz::boxes_silence(), true);
    (void)ready;
    if (size < 3) return 0;
    bool log = !(data[0] & 1);
    long points = data[1] << 8 | data[2];
    std::vector<std::string> texts(1);
    for (size_t k = 3; k < size && texts.size() <= 3; k++) {
        if (data[k] == 0) texts.emplace_back();
        else texts.back() += static_cast<char>(data[k]);
    }
    texts.resize(3);
    double from = 0, to = 0;
    if (zolmet::freq_parse(texts[0].c_str(), &from) && zolmet::freq_parse(texts[1].c_str(), &to) &&
        zolmet::sweep_range_problem(from, to, points, log).empty()) {
        std::vector<double> freq = zolmet::sweep_frequencies(from, to, static_cast<int>(points), log);
        if (freq.size() != static_cast<size_t>(points) || freq.front() != from || freq.back() != to) std::abort();
        for (size_t k = 0; k < freq.size(); k++)
            if (!std::isfinite(freq[k]) || (k > 0 && freq[k] < freq[k - 1])) std::abort();
    }
    zolmet::sweep_probe probe;
    if (zolmet::sweep_probe_parse(texts[2].c_str(), &probe)) {
        const std::string& label = probe.label;
        if (label.size() < 4 || (label[0] != 'v' && label[0] != 'i') || label[1] != '(' || label.back() != ')' ||
            probe.name.find_first_of("() \t") != std::string::npos || probe.current != (label[0] == 'i'))
            std::abort();
    }
    return 0;
}
