// Micro-benchmark of the line template formatter on a batting line and a pitching line.
#include <string>

#include <benchmark/benchmark.h>

#include "reports/report_template.h"

namespace boxtally {
namespace {

// The second item cycles through 512 to 518, so consecutive lines are not identical.
void battingLine(benchmark::State& state) {
    constexpr std::string_view line =
        "\\              \\ #### #### #### ### ### ### ### ### ### ### ### ###  .###";
    // One string is reused across iterations and cleared, rather than made anew each time.
    std::string out;
    long long n = 0;
    for (auto _ : state) {
        out.clear();
        ++n;
        // Items go to the template's fields in order: one string, then integers as long long and
        // fractions as float.
        const TemplateItem items[] = {std::string_view("Abbot, Ray      "),
                                      512 + n % 7,
                                      88LL,
                                      150LL,
                                      31LL,
                                      2LL,
                                      24LL,
                                      97LL,
                                      60LL,
                                      101LL,
                                      12LL,
                                      4LL,
                                      9LL,
                                      0.293f};
        formatTemplateLine(line, items, out);
        benchmark::DoNotOptimize(out.data());
    }
    // One item per formatted line, so the rate reads as lines per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(battingLine);

void pitchingLine(benchmark::State& state) {
    constexpr std::string_view line =
        "\\              \\ ## ## ## ###.# #### #### #### #### #### ##.###";
    std::string out;
    for (auto _ : state) {
        out.clear();
        // Unlike the batting line, every item is constant, so each iteration formats the same
        // line.
        const TemplateItem items[] = {std::string_view("Zeller, Max     "),
                                      14LL,
                                      9LL,
                                      0LL,
                                      201.6667f,
                                      80LL,
                                      71LL,
                                      190LL,
                                      55LL,
                                      160LL,
                                      3.1687f};
        formatTemplateLine(line, items, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations());
}
// Registered with the default time unit, like battingLine.
BENCHMARK(pitchingLine);

}  // namespace
}  // namespace boxtally
