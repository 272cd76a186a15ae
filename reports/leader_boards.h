// The leader lists of a section as the walk gathers them (nine for batting, five for
// pitching), and the same lists as plain tables of names and printed values for writers
// that do not lay out the report's two-column tables.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "reports/leader_list.h"
#include "reports/season_lines.h"
#include "reports/standings.h"

namespace boxtally {

struct BattingLeaders {
    RealLeaders average;  // of the batters above the threshold's at-bats
    CountLeaders runs, hits, doubles, triples, homeRuns, runsBattedIn, walks, stolenBases;

    void offer(const BattingLine& line, const LeaderThresholds& thresholds);
};

// Places of the earned-run-average list start above any average that can occur.
inline constexpr float eraStart = 9999.99f;

struct PitchingLeaders {
    RealLeaders innings;
    RealLeaders era{LeaderOrder::ascending, eraStart};  // of the pitchers above the threshold
    CountLeaders wins, saves, strikeOuts;

    void offer(const PitchingLine& line, const LeaderThresholds& thresholds);
};

// The earned run average as the leader table prints it.
float printedEra(float era);

struct LeaderEntry {
    PlayerKey key{};
    std::string value;  // as the report prints it there, without padding: "0.313", "21.0", "22"
};

// One leader list: "Batting Avg (Based on 450 AB)".
struct LeaderTable {
    std::string title;
    std::optional<int> minimum;        // the at-bats or innings a player must exceed to be listed
    std::vector<LeaderEntry> entries;  // the filled places, first place first
};

// The lists in the report's order: average, runs, hits, home runs, doubles, triples, runs
// batted in, walks, stolen bases.
std::vector<LeaderTable> leaderTables(const BattingLeaders& leaders,
                                      const LeaderThresholds& thresholds);
// Innings, wins, earned run average, strikeouts, saves.
std::vector<LeaderTable> leaderTables(const PitchingLeaders& leaders,
                                      const LeaderThresholds& thresholds);

}  // namespace boxtally
