/*
 * Feeds each player's season line into the batting and pitching leader lists. The filled lists are
 * then turned into LeaderTables of keys and printed values, titled and ordered as the report
 * prints them.
 */
#include "reports/leader_boards.h"

#include <functional>

#include "reports/report_template.h"

namespace boxtally {

namespace {

// A list's filled places, their values adjusted as the report adjusts them for printing
// and written as a field of `decimals` places writes them.
template <typename Value, typename Printed = std::identity>
LeaderTable tableOf(std::string title, const LeaderList<Value>& list, int decimals = 0,
                    std::optional<int> minimum = std::nullopt, Printed printed = {}) {
    // Unfilled places are skipped. Each value passes through `printed` (unchanged by default) and
    // is then formatted with `decimals` places.
    LeaderTable table{std::move(title), minimum, {}};
    for (int place = 0; place < leaderPlaces; ++place) {
        if (!list.label(place).filled) continue;
        table.entries.push_back(
            {list.label(place).key,
             formatDecimal(static_cast<double>(printed(list.value(place))), decimals)});
    }
    return table;
}

}  // namespace

void BattingLeaders::offer(const BattingLine& line, const LeaderThresholds& thresholds) {
    using C = BatterRecord::Count;
    const BattingTotals& totals = line.totals;
    const PlayerKey& key = line.key;
    // Only batters strictly above the threshold compete for average: with a minimum of 450, a
    // batter needs 451 at-bats. The counting lists take every batter.
    if (totals[C::atBats] > thresholds.minAtBats) average.offerLeader(line.average, key);
    runs.offerLeader(totals[C::runs], key);
    hits.offerLeader(totals[C::hits], key);
    doubles.offerLeader(totals[C::doubles], key);
    triples.offerLeader(totals[C::triples], key);
    homeRuns.offerLeader(totals[C::homeRuns], key);
    runsBattedIn.offerLeader(totals[C::runsBattedIn], key);
    walks.offerLeader(totals[C::walks], key);
    stolenBases.offerLeader(totals[C::stolenBases], key);
}

void PitchingLeaders::offer(const PitchingLine& line, const LeaderThresholds& thresholds) {
    const PitchingTotals& totals = line.totals;
    // Earned run average uses the same strict comparison, done in float: with a minimum of 20, a
    // pitcher with 20.0 innings is left out and one with 20.333 enters.
    if (line.innings > static_cast<float>(thresholds.minInnings))
        era.offerLeader(line.era, line.key);
    innings.offerLeader(line.innings, line.key);
    wins.offerLeader(totals.wins, line.key);
    saves.offerLeader(totals.saves, line.key);
    strikeOuts.offerLeader(totals.strikeOuts, line.key);
}

float printedEra(float era) {
    if (era > 999.0f) return 0.0f;  // an unfilled place still holds the start value
    // Real averages above 99.999 print as 99.999, so an average of 150.0 shows as 99.999.
    if (era > 99.999f) return 99.999f;
    return era;
}

std::vector<LeaderTable> leaderTables(const BattingLeaders& leaders,
                                      const LeaderThresholds& thresholds) {
    const int minimum = thresholds.minAtBats;
    // The minimum appears in the title and is stored on the table. Only average uses three
    // decimals; the counting lists use none.
    return {tableOf("Batting Avg (Based on " + std::to_string(minimum) + " AB)", leaders.average, 3,
                    minimum),
            tableOf("Runs", leaders.runs),
            tableOf("Hits", leaders.hits),
            tableOf("Home Runs", leaders.homeRuns),
            tableOf("Doubles", leaders.doubles),
            tableOf("Triples", leaders.triples),
            tableOf("RBI", leaders.runsBattedIn),
            tableOf("Walks", leaders.walks),
            tableOf("Stolen Bases", leaders.stolenBases)};
}

std::vector<LeaderTable> leaderTables(const PitchingLeaders& leaders,
                                      const LeaderThresholds& thresholds) {
    const int minimum = thresholds.minInnings;
    // Innings print with one decimal, and ERA with three after printedEra caps it.
    return {tableOf("Innings", leaders.innings, 1), tableOf("Wins", leaders.wins),
            tableOf("ERA (Based on " + std::to_string(minimum) + " Inn)", leaders.era, 3, minimum,
                    printedEra),
            tableOf("Strike Outs", leaders.strikeOuts), tableOf("Saves", leaders.saves)};
}

}  // namespace boxtally
