// The description reader on arbitrary bytes, in a DC and an AC reading,
// with the tables' invariants checked after each: counts within the
// capacities, two cells per element, both orders permutations with the G
// elements last, every name and value within its field.
#include <cstring>

#include "analysis/model/reader.h"
#include "analysis/model/tables.h"
#include "tests/fuzz/fuzz_support.h"

using namespace zolmet;

namespace {

void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "reader invariant broken: %s\n", what);
    std::abort();
}

bool is_permutation(const zolmet::index* order, int n) {
    bool seen[ELEM_MAX] = {};
    for (int i = 0; i < n; i++) {
        if (order[i] < 0 || order[i] >= n || seen[order[i]]) return false;
        seen[order[i]] = true;
    }
    return true;
}

void tables_check() {
    require(term_n >= 0 && term_n <= TERM_MAX, "term_n within capacity");
    require(elem_n >= 0 && elem_n <= ELEM_MAX, "elem_n within capacity");
    require(elems_n == 2 * elem_n, "two cells per element");
    require(is_permutation(term_order, term_n), "term_order is a permutation");
    require(is_permutation(elem_order, elem_n), "elem_order is a permutation");
    for (int t = 0; t < term_n; t++) {
        require(strnlen(term_xy[t], TERM_NAME) < TERM_NAME, "terminal name within its field");
        require(term_elems[t] >= 0 && term_elems[t] < elems_n, "terminal list not empty");
    }
    bool ground_seen = false;
    for (int o = 0; o < elem_n; o++) {
        int e = elem_order[o];
        require(strnlen(elem_name[e], ELEM_NAME) < ELEM_NAME, "element name within its field");
        require(strnlen(elem_value[e], ELEM_VALUE) < ELEM_VALUE, "value within its field");
        require(std::strchr("GWRCLE", elem_kind(e)) != nullptr && elem_kind(e) != 0, "stored kind");
        for (int p = 0; p < 2; p++)
            require(elem_terms[p][e] >= 0 && elem_terms[p][e] < term_n, "element terminal exists");
        if (elem_kind(e) == 'G') ground_seen = true;
        else require(!ground_seen, "G elements last in elem_order");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static report_stream null_stream([] {
        zolmet_fuzz::boxes_silence();
        return std::fopen("/dev/null", "w");
    }());
    for (int kind : {ANAL_DC, ANAL_AC}) {
        // fmemopen refuses a zero-length buffer; an empty description is
        // one byte of nothing read.
        FILE* fp = size > 0 ? fmemopen(const_cast<uint8_t*>(data), size, "r") : fmemopen(nullptr, 1, "r");
        if (fp == nullptr) std::abort();
        fp_debug = &null_stream;
        anal = kind;
        if (circuit_create(fp) == 0) tables_check();
        std::fclose(fp);
    }
    return 0;
}
