// The season summary the sections collect for the exports: the report stays byte for
// byte the same, each section mode gives its parts, leader lists keep the report's
// titles, order and printed values.
#include "reports/season_summary.h"
#include "tests/environment.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/summary_run.h"
#include "tests/test_support.h"

namespace boxtally {
namespace {

using namespace boxtally::testing;

// For each pair of modes: the expected counts of batting rows, pitching rows and leader lists in
// the summary, and the content each section should report.
struct ModeCase {
    std::string batting, pitching;
    std::size_t battingRows, pitchingRows, leaderLists;
    SectionContent battingContent, pitchingContent;
};

// gtest uses this to print a case as, for example, "full-none" in failure messages.
void PrintTo(const ModeCase& c, std::ostream* out) {
    *out << c.batting << "-" << c.pitching;
}

class SeasonSummaryModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(SeasonSummaryModes, ReportIsUnchangedAndEachModeCollectsItsParts) {
    const ModeCase& c = GetParam();
    ScratchFolder folder(true);
    copySeason(sourceDir() / "tests" / "fixtures" / "tiny", folder.path());
    // Pinning SOURCE_DATE_EPOCH to 1000000000 seconds fixes the header clock, so the golden
    // reports and the date check hold on every run. That instant is 09-09-2001 01:46:40 UTC.
    boxtally::testing::setEnvironment("SOURCE_DATE_EPOCH", "1000000000");
    const SeasonSummary summary = collectSummary({"tiny", "tiny.PRN", c.batting, c.pitching});
    // Each pair of modes has its own golden report, for example tiny.full-none.PRN.
    const std::string golden = "tiny." + c.batting + "-" + c.pitching + ".PRN";
    EXPECT_EQ(readFile("tiny.PRN"), readFile(sourceDir() / "tests" / "fixtures" / golden));
    EXPECT_EQ(summary.standings.size(), 3u);
    EXPECT_EQ(summary.batting.size(), c.battingRows);
    EXPECT_EQ(summary.pitching.size(), c.pitchingRows);
    EXPECT_EQ(summary.leaders.size(), c.leaderLists);
    EXPECT_EQ(summary.battingContent, c.battingContent);
    EXPECT_EQ(summary.pitchingContent, c.pitchingContent);
    EXPECT_EQ(headerDate(summary.clock) + " " + headerTime(summary.clock), "09-09-2001 01:46:40");
}

// In the tiny season, leaders-only collects no rows but still all 14 lists. Full batting alone
// gives 9, so pitching contributes the other 5.
INSTANTIATE_TEST_SUITE_P(
    TinySeason, SeasonSummaryModes,
    ::testing::Values(
        ModeCase{"full", "full", 6, 4, 14, SectionContent::full, SectionContent::full},
        ModeCase{"leaders", "leaders", 0, 0, 14, SectionContent::leadersOnly,
                 SectionContent::leadersOnly},
        ModeCase{"full", "none", 6, 0, 9, SectionContent::full, SectionContent::absent},
        ModeCase{"none", "none", 0, 0, 0, SectionContent::absent, SectionContent::absent}),
    [](const auto& paramInfo) { return paramInfo.param.batting + "_" + paramInfo.param.pitching; });

TEST(SeasonSummary, LeaderTitlesDropTheirFillAndExtraBlanks) {
    struct Case {
        std::string_view line;
        TitleHalf half;
        std::string title;
    };
    // Each line is a row of report titles holding up to two halves. leaderTitle takes the
    // requested half, drops its trailing "=" fill and cuts runs of blanks to one, so "1   AB"
    // becomes "1 AB". The last case has only a left half.
    const Case cases[] = {
        {"Batting Avg (Based on 1   AB) ====   Runs ============================", TitleHalf::left,
         "Batting Avg (Based on 1 AB)"},
        {"Batting Avg (Based on 1   AB) ====   Runs ============================", TitleHalf::right,
         "Runs"},
        {"Hits =============================   Home Runs =======================", TitleHalf::right,
         "Home Runs"},
        {"ERA (Based on 80   Inn) ===========   Strike Outs =====================", TitleHalf::left,
         "ERA (Based on 80 Inn)"},
        {"Stolen Bases =====================", TitleHalf::left, "Stolen Bases"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SeasonSummary::leaderTitle(c.line, c.half), c.title) << c.line;
}

TEST(SeasonSummary, LeaderValuesAreThoseThePlacesPrint) {
    // Two pitchers above the minimum of 1 inning: an average of 135 prints as 99.999 in
    // the table, and 4 2/3 innings print as 4.7.
    ScratchFolder folder(true);
    // Steady's two records, 4 whole innings with 1 earned run and then 2 thirds, add up to 4 2/3
    // innings. Wild has 30 earned runs in 2 innings.
    writeFile("season.sts", gameRecord({"Reds"}, {"Blues"}));
    // Whole innings, thirds, runs, earned runs.
    writeFile("season.stp", pitcherRecord("Reds", "Wild", {2, 0, 0, 30}) +
                                pitcherRecord("Reds", "Steady", {4, 0, 0, 1}) +
                                pitcherRecord("Reds", "Steady", {0, 2}));
    const SeasonSummary summary = collectSummary({"season", "season.PRN", "none", "full"});
    // With batting set to none, only the five pitching lists are collected, in report order: index
    // 0 is innings and index 2 is ERA.
    ASSERT_EQ(summary.leaders.size(), 5u);
    const LeaderTable& innings = summary.leaders[0];
    const LeaderTable& era = summary.leaders[2];
    EXPECT_EQ(era.title, "ERA (Based on 1 Inn)");
    ASSERT_EQ(era.entries.size(), 2u);
    // 1 earned run over 14/3 innings, times 9, is 27/14 = 1.9286, printed to three places.
    EXPECT_EQ(era.entries[0].value, "1.929");  // 1 / 4.667 x 9
    // Wild's 30 / 2 x 9 = 135 is kept as the 99.999 the table prints, not as the computed value.
    EXPECT_EQ(era.entries[1].value, "99.999");
    const std::string report = readFile("season.PRN");
    // The report shows the same text, so the summary holds what is printed rather than the raw
    // number.
    EXPECT_NE(report.find("Reds        Wild            99.999"), std::string::npos);
    ASSERT_EQ(innings.entries.size(), 2u);
    // 4 2/3 innings is 4.667, shown to one place as 4.7; Wild's 2 whole innings show as 2.0 and
    // rank second.
    EXPECT_EQ(innings.entries[0].value, "4.7");
    EXPECT_EQ(innings.entries[1].value, "2.0");
    EXPECT_NE(report.find("Reds        Steady             4.7"), std::string::npos);
}

}  // namespace
}  // namespace boxtally
