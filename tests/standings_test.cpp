// Team standings: the records read, the ranking, the thresholds for the leader tables.
#include <gtest/gtest.h>

#include <cstdlib>

#include "console/report_run.h"
#include "platform/keyboard.h"
#include "platform/status_display.h"
#include "reports/standings.h"
#include "tests/environment.h"
#include "tests/test_support.h"

using namespace boxtally;
using namespace boxtally::testing;

namespace {

// A game whose teams each got twice as many hits as runs; the first made one error.
std::string game(const std::string& first, int firstRuns, const std::string& second,
                 int secondRuns) {
    return gameRecord({first, firstRuns, firstRuns * 2, 1},
                      {second, secondRuns, secondRuns * 2, 0});
}

// The standings lines of a game results file (everything after the header block).
std::string standingsOf(const std::string& games, LeaderThresholds* thresholds = nullptr) {
    // Writes the games as season.sts and runs the report to season.PRN with batting and pitching
    // skipped. SOURCE_DATE_EPOCH=0 fixes the clock. Thresholds are read separately, through
    // readStandings on the same base, only when a pointer is given.
    ScratchFolder folder;
    writeFile(folder / "season.sts", games);
    boxtally::testing::setEnvironment("SOURCE_DATE_EPOCH", "0");
    const std::string base = (folder / "season").string();
    if (thresholds != nullptr) *thresholds = readStandings(base).thresholds;
    RunSettings settings;  // the standings alone
    settings.statsBaseName = base;
    settings.destination = ReportDestination::file(base + ".PRN");
    settings.skipBatting = settings.skipPitching = true;
    SilentStatusDisplay display;
    NoKeyboard keyboard;
    runReport(settings, display, keyboard);
    std::string text = readFile(folder / "season.PRN");
    return text.substr(text.find("Team "));
}

TEST(Standings, TiesGoToTheFirstTeamAndEqualPercentagesKeepTheirOrder) {
    // Worked totals for Moles: 1+2+9 = 12 runs and 24 hits. Moles have 2 errors because they were
    // the first team in two games; Zebras and Ants were first once each.
    std::string games = game("Zebras", 3, "Ants", 3)  // a tie: Zebras win
                        + game("Ants", 5, "Moles", 1) + game("Moles", 2, "Zebras", 4) +
                        game("Moles", 9, "Ants", 0);
    // Zebras 2-0, Ants 1-2, Moles 1-2: Ants were met before Moles.
    EXPECT_EQ(standingsOf(games), "Team            W    L   Pct Runs Hits Errors\r\n"
                                  "Zebras          2    0 1.000    7   14     1\r\n"
                                  "Ants            1    2  .333    8   16     1\r\n"
                                  "Moles           1    2  .333   12   24     2\r\n");
}

TEST(Standings, NamesDifferingInCaseOrTrailingBytesAreDifferentTeams) {
    // "owls" beats "Owls" 2-1 and "Owls." beats it 5-0, which leaves "Owls" 0-2 as a team of its
    // own.
    std::string games = game("Owls", 1, "owls", 2) + game("Owls.", 5, "Owls", 0);
    std::string lines = standingsOf(games);
    EXPECT_NE(lines.find("owls            1    0"), std::string::npos);
    EXPECT_NE(lines.find("Owls.           1    0"), std::string::npos);
    EXPECT_NE(lines.find("Owls            0    2  .000"), std::string::npos);
}

TEST(Standings, AGameFileWithoutAWholeRecordHasNoTeam) {
    // Every length is below half the 90-byte record (45), so no record is read. The thresholds are
    // then the lowest band, 1 at bat and 1 inning.
    for (std::size_t length : {0, 30, 44}) {
        LeaderThresholds thresholds;
        EXPECT_EQ(standingsOf(std::string(length, 'x'), &thresholds),
                  "Team            W    L   Pct Runs Hits Errors\r\n")
            << length;
        EXPECT_EQ(thresholds.minAtBats, 1);
        EXPECT_EQ(thresholds.minInningsText, " 1  ");
    }
}

TEST(Standings, RecordCountRoundsHalvesToEven) {
    const std::string two = game("Hawks", 4, "Crows", 2) + game("Crows", 3, "Hawks", 1);
    // The second record's team names and counts all lie within bytes 0 to 41, so half a record
    // already carries the whole game. 134 bytes is 1.49 records and 135 is 1.5. 225 bytes is 2.5
    // records, which rounds to two.
    const std::string first = standingsOf(two.substr(0, 90));
    const std::string both = standingsOf(two);
    ASSERT_NE(first, both);
    EXPECT_EQ(standingsOf(two.substr(0, 134)), first);         // less than half a record: ignored
    EXPECT_EQ(standingsOf(two.substr(0, 135)), both);          // half, and 2 is even: counted
    EXPECT_EQ(standingsOf(two + std::string(45, 'z')), both);  // 2.5 records: two
    // Hawks: a 4-2 win and a 1-3 loss make 5 runs and 10 hits, with 1 error from being first in
    // the opening game.
    EXPECT_NE(both.find("Hawks           1    1  .500    5   10     1"), std::string::npos) << both;
}

TEST(Standings, MoreThanAHundredTeamsAreAllRanked) {
    std::string games;
    // 120 visitors and "Home" make 121 teams, more than a hundred.
    for (int i = 0; i < 120; ++i) games += game("Team" + std::to_string(1000 + i), 2, "Home", 1);
    std::string lines = standingsOf(games);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1 + 121);
    EXPECT_NE(lines.find("Team1119        1    0 1.000"), std::string::npos);
    EXPECT_NE(lines.find("Home            0  120  .000"), std::string::npos);
}

TEST(Standings, CountsDoNotWrapAtSixteenBits) {
    // 400 games of 100 runs: 40,000 runs for one team, printed by the overflow rule.
    std::string games;
    for (int i = 0; i < 400; ++i) games += game("Sluggers", 100, "Victims", 0);
    // 40,000 runs and 80,000 hits both exceed 32,767, the largest signed 16-bit value; the 400
    // errors are printed as usual.
    EXPECT_NE(standingsOf(games).find("Sluggers      400    0 1.000 %40000 %80000   400"),
              std::string::npos);
}

TEST(Standings, ThresholdsFollowTheMostGamesPlayed) {
    struct Row {
        long long games;
        int atBats, innings;
        std::string atBatsText, inningsText;
    };
    // The rows test both ends of each band of 25 games. 150 or more games gives 450 at bats and
    // 120 innings, then 375/100, 300/80, 225/60, 150/40 and 75/20. Below 25 games it is 1/1. The
    // texts are four characters wide, with a leading blank and trailing blanks.
    for (const Row& row : {Row{162, 450, 120, " 450", " 120"}, Row{150, 450, 120, " 450", " 120"},
                           Row{149, 375, 100, " 375", " 100"}, Row{125, 375, 100, " 375", " 100"},
                           Row{124, 300, 80, " 300", " 80 "}, Row{100, 300, 80, " 300", " 80 "},
                           Row{99, 225, 60, " 225", " 60 "}, Row{75, 225, 60, " 225", " 60 "},
                           Row{74, 150, 40, " 150", " 40 "}, Row{50, 150, 40, " 150", " 40 "},
                           Row{49, 75, 20, " 75 ", " 20 "}, Row{25, 75, 20, " 75 ", " 20 "},
                           Row{24, 1, 1, " 1  ", " 1  "}, Row{0, 1, 1, " 1  ", " 1  "}}) {
        LeaderThresholds t = thresholdsFor(row.games);
        EXPECT_EQ(t.minAtBats, row.atBats) << row.games;
        EXPECT_EQ(t.minInnings, row.innings) << row.games;
        EXPECT_EQ(t.minAtBatsText, row.atBatsText) << row.games;
        EXPECT_EQ(t.minInningsText, row.inningsText) << row.games;
    }
}

}  // namespace
