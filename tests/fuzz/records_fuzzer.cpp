// libFuzzer entry: one input through the records check of tests/fuzz/fuzz_harness.h.
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/fuzz_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string problem =
        boxtally::fuzz::checkRecords({data, size}, boxtally::fuzz::fuzzFolder());
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
