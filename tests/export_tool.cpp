// A test-only stand-in for the batch command's export formats: runs the report on a
// season and writes every export beside it, for the golden files and the browser test.
//   boxtally-export-tool NAME OUTBASE [BATTING [PITCHING]]
// writes OUTBASE.PRN, OUTBASE-standings.csv, OUTBASE-batting.csv and
// OUTBASE-pitching.csv (not for a section run with "none"), OUTBASE.json, OUTBASE.html.
#include <chrono>
#include <fstream>
#include <iostream>

#include "platform/clock.h"
#include "reports/csv_export.h"
#include "reports/html_export.h"
#include "reports/json_export.h"
#include "tests/summary_run.h"

using namespace boxtally;

namespace {

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 5) {
        std::cerr << "usage: boxtally-export-tool NAME OUTBASE [BATTING [PITCHING]]\n";
        return 2;
    }
    try {
        testing::SummaryRun run{argv[1], std::string(argv[2]) + ".PRN"};
        if (argc > 3) run.batting = argv[3];
        if (argc > 4) run.pitching = argv[4];
        const SeasonSummary summary = testing::collectSummary(run);
        const std::string out = argv[2];
        const std::string season =
            run.statsBaseName.substr(run.statsBaseName.find_last_of("/\\") + 1);
        const auto epoch = sourceDateEpoch();
        const auto generated =
            epoch ? std::chrono::sys_seconds(std::chrono::seconds(*epoch))
                  : std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
        writeFile(out + "-standings.csv", standingsCsv(summary));
        if (run.batting != "none") writeFile(out + "-batting.csv", battingCsv(summary));
        if (run.pitching != "none") writeFile(out + "-pitching.csv", pitchingCsv(summary));
        writeFile(out + ".json", seasonJson(summary, season, generated));
        writeFile(out + ".html", seasonHtml(summary, season));
    } catch (const std::exception& error) {
        std::cerr << "boxtally-export-tool: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
