// The one walk of a season: its consumers get each piece in the documented order, the
// report written beside them stays byte for byte the same, each section mode hands over
// its parts, and the leader lists keep the report's titles, order and printed values.
#include <gtest/gtest.h>

#include "tests/environment.h"
#include "tests/season_rows.h"
#include "tests/test_support.h"

namespace boxtally {
namespace {

using namespace boxtally::testing;

struct ModeCase {
    std::string batting, pitching;
    std::size_t battingLines, pitchingLines;
    bool battingBoard, pitchingBoard;
};

void PrintTo(const ModeCase& c, std::ostream* out) {
    *out << c.batting << "-" << c.pitching;
}

class SeasonWalkModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(SeasonWalkModes, ReportIsUnchangedAndEachModeHandsOverItsParts) {
    const ModeCase& c = GetParam();
    ScratchFolder folder(true);
    copySeason(sourceDir() / "tests" / "fixtures" / "tiny", folder.path());
    boxtally::testing::setEnvironment("SOURCE_DATE_EPOCH", "1000000000");
    const SeasonRows rows = collectRows({"tiny", "tiny.PRN", c.batting, c.pitching});
    const std::string golden = "tiny." + c.batting + "-" + c.pitching + ".PRN";
    EXPECT_EQ(readFile("tiny.PRN"), readFile(sourceDir() / "tests" / "fixtures" / golden));
    EXPECT_EQ(rows.teams.size(), 3u);
    // Players are handed over for their leader lists even when their lines are not printed.
    EXPECT_EQ(rows.battingLines.size(), c.battingLines);
    EXPECT_EQ(rows.pitchingLines.size(), c.pitchingLines);
    EXPECT_EQ(rows.battingBoard.has_value(), c.battingBoard);
    EXPECT_EQ(rows.pitchingBoard.has_value(), c.pitchingBoard);
    EXPECT_EQ(rows.statsBaseName, "tiny");
    EXPECT_EQ(headerDate(rows.clock) + " " + headerTime(rows.clock), "09-09-2001 01:46:40");
}

INSTANTIATE_TEST_SUITE_P(TinySeason, SeasonWalkModes,
                         ::testing::Values(ModeCase{"full", "full", 6, 4, true, true},
                                           ModeCase{"leaders", "leaders", 6, 4, true, true},
                                           ModeCase{"full", "none", 6, 0, true, false},
                                           ModeCase{"none", "none", 0, 0, false, false}),
                         [](const auto& paramInfo) {
                             return paramInfo.param.batting + "_" + paramInfo.param.pitching;
                         });

TEST(SeasonWalk, HandsEachPieceOverInTheDocumentedOrder) {
    ScratchFolder folder(true);
    copySeason(sourceDir() / "tests" / "fixtures" / "tiny", folder.path());
    const SeasonRows rows = collectRows({"tiny", "tiny.PRN", "leaders", "full"});
    std::string calls;
    for (const std::string& call : rows.calls) calls += call + "\n";
    EXPECT_EQ(calls, R"(seasonStart
standings
sectionsChosen
sectionStart batting leaders
teamStart Comets
battingLine
battingLine
teamStart Herons
battingLine
battingLine
teamStart Owls
battingLine
battingLine
battingLeaders
sectionEnd batting
sectionStart pitching full
teamStart Comets
pitchingLine
teamStart Herons
pitchingLine
teamStart Owls
pitchingLine
pitchingLine
pitchingLeaders
sectionEnd pitching
seasonEnd
)");
    // The lines carry the sums and the values the report prints from them.
    const BattingLine& abbot = rows.battingLines[0];
    EXPECT_EQ(playerNameText(abbot.key), "Abbot, Ray      ");
    EXPECT_EQ(abbot.totals[BatterRecord::atBats], 12);
    EXPECT_EQ(abbot.totals[BatterRecord::hits], 5);
    EXPECT_EQ(abbot.average, static_cast<float>(5.0 / 12.0));
}

TEST(SeasonWalk, LeaderTablesHoldTheValuesThePlacesPrint) {
    // Two pitchers above the minimum of 1 inning: an average of 135 prints as 99.999 in
    // the table, and 4 2/3 innings print as 4.7.
    ScratchFolder folder(true);
    writeFile("season.sts", gameRecord({"Reds"}, {"Blues"}));
    // Whole innings, thirds, runs, earned runs.
    writeFile("season.stp", pitcherRecord("Reds", "Wild", {2, 0, 0, 30}) +
                                pitcherRecord("Reds", "Steady", {4, 0, 0, 1}) +
                                pitcherRecord("Reds", "Steady", {0, 2}));
    const SeasonRows rows = collectRows({"season", "season.PRN", "none", "full"});
    ASSERT_TRUE(rows.pitchingBoard);
    const std::vector<LeaderTable> tables = leaderTables(*rows.pitchingBoard, rows.thresholds);
    ASSERT_EQ(tables.size(), 5u);
    const LeaderTable& innings = tables[0];
    const LeaderTable& era = tables[2];
    EXPECT_EQ(era.title, "ERA (Based on 1 Inn)");
    EXPECT_EQ(era.minimum, 1);
    ASSERT_EQ(era.entries.size(), 2u);
    EXPECT_EQ(era.entries[0].value, "1.929");  // 1 / 4.667 x 9
    EXPECT_EQ(era.entries[1].value, "99.999");
    const std::string report = readFile("season.PRN");
    EXPECT_NE(report.find("Reds        Wild            99.999"), std::string::npos);
    ASSERT_EQ(innings.entries.size(), 2u);
    EXPECT_EQ(innings.entries[0].value, "4.7");
    EXPECT_EQ(innings.entries[1].value, "2.0");
    EXPECT_FALSE(innings.minimum);
    EXPECT_NE(report.find("Reds        Steady             4.7"), std::string::npos);
}

}  // namespace
}  // namespace boxtally
