// The report's leader tables: the lists of a section laid out two to a row under a
// title line, the last one alone.
#pragma once

#include <functional>
#include <string_view>

#include "reports/leader_boards.h"

namespace boxtally {

class ReportChannel;

// The batting section's tables: its heading, then average and runs, hits and home runs,
// doubles and triples, runs batted in and walks, stolen bases.
void writeBattingLeaders(ReportChannel& report, const BattingLeaders& leaders,
                         const LeaderThresholds& thresholds);
// Innings and wins, earned run average and strikeouts, saves.
void writePitchingLeaders(ReportChannel& report, const PitchingLeaders& leaders,
                          const LeaderThresholds& thresholds);

// A two-column table: an empty line, the title, then 15 rows, place i of the left
// list beside place i of the right list. rowOf writes one row with its template.
void writeTwoColumnTable(ReportChannel& report, std::string_view title, bool emptyLineFirst,
                         const std::function<void(int index)>& rowOf);

// A one-column table: an empty line, the title, and a row for each place whose value
// is above 0.
void writeOneColumnTable(ReportChannel& report, std::string_view title, const CountLeaders& list);

// The 70-character row template with two integer values.
inline constexpr std::string_view twoCountRow =
    "\\                          \\  ####   \\                          \\ ####";

}  // namespace boxtally
