// The report viewer from the start to its first page, on a text screen in memory: an
// 819-line report loaded, the page drawn, then Esc. The report is the file named by
// BOXTALLY_VIEWER_REPORT (bench/run.sh passes one), or 819 made-up report lines.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "console/report_viewer.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "tests/scripted_keyboard.h"

namespace boxtally {
namespace {

// 819 lines of a batting report's width in a new file; returns its name.
std::string makeReport() {
    char name[] = "/tmp/boxtally-viewer-bench-XXXXXX";
    const int fd = ::mkstemp(name);
    std::string text;
    for (int line = 1; line <= 819; ++line) {
        text += "Player " + std::to_string(line) +
                "            512   88  150  31   2  24  97  60 101  12   4   9  .293\r\n";
    }
    if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        std::abort();
    ::close(fd);
    return name;
}

void viewerFirstPage(benchmark::State& state) {
    const char* given = std::getenv("BOXTALLY_VIEWER_REPORT");
    const std::string file = given != nullptr ? std::string(given) : makeReport();
    for (auto _ : state) {
        TextScreen screen;
        ScriptedKeyboard keyboard;
        keyboard.typeKeys({keys::esc});
        viewReportFile(screen, keyboard, file);
        benchmark::DoNotOptimize(screen.cell(1, 1));
    }
    if (given == nullptr) ::unlink(file.c_str());
}
BENCHMARK(viewerFirstPage)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace boxtally
