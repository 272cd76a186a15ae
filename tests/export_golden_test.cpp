// The exports of the hand-made tiny season against their golden files, checked line by
// line against the season's golden report (tools/regen-export-golden.sh rewrites them).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "reports/csv_export.h"
#include "reports/html_export.h"
#include "reports/json_export.h"
#include "tests/summary_run.h"
#include "tests/test_support.h"

namespace boxtally {
namespace {

using namespace boxtally::testing;
namespace fs = std::filesystem;

struct GoldenCase {
    std::string batting, pitching;
};

void PrintTo(const GoldenCase& c, std::ostream* out) { *out << c.batting << "-" << c.pitching; }

class GoldenExports : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenExports, MatchTheCheckedFilesByteForByte) {
    const GoldenCase& c = GetParam();
    ScratchFolder folder(true);
    const fs::path fixtures = sourceDir() / "tests" / "fixtures";
    copySeason(fixtures / "tiny", folder.path());
    ::setenv("SOURCE_DATE_EPOCH", "1000000000", 1);
    const SeasonSummary summary = collectSummary({"tiny", "tiny.PRN", c.batting, c.pitching});
    const std::string golden = (fixtures / ("tiny." + c.batting + "-" + c.pitching)).string();
    const auto generated = std::chrono::sys_seconds(std::chrono::seconds(1000000000));
    EXPECT_EQ(seasonJson(summary, "tiny", generated), readFile(golden + ".json"));
    EXPECT_EQ(seasonHtml(summary, "tiny"), readFile(golden + ".html"));
    EXPECT_EQ(standingsCsv(summary), readFile(golden + "-standings.csv"));
    // A section run with "none" has no CSV file.
    EXPECT_EQ(fs::exists(golden + "-batting.csv"), c.batting != "none");
    EXPECT_EQ(fs::exists(golden + "-pitching.csv"), c.pitching != "none");
    if (c.batting != "none") {
        EXPECT_EQ(battingCsv(summary), readFile(golden + "-batting.csv"));
    }
    if (c.pitching != "none") {
        EXPECT_EQ(pitchingCsv(summary), readFile(golden + "-pitching.csv"));
    }
}

INSTANTIATE_TEST_SUITE_P(TinySeason, GoldenExports,
                         ::testing::Values(GoldenCase{"full", "full"},
                                           GoldenCase{"leaders", "none"}),
                         [](const auto& paramInfo) {
                             return paramInfo.param.batting + "_" + paramInfo.param.pitching;
                         });

}  // namespace
}  // namespace boxtally
