// What the report holds, row by row, for the season's exports (CSV, JSON, HTML). The
// sections fill it while they make the report, from the very values they print; a
// section run without one (a null pointer) collects nothing.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "reports/leader_list.h"
#include "reports/report_template.h"
#include "reports/standings.h"
#include "reports/stat_records.h"

namespace boxtally {

// A player's batting line: the twelve totals in record order (BatterRecord::Count).
struct BattingRow {
    PlayerKey key{};  // team name then player name, as stored
    std::array<long long, BatterRecord::countCount> counts{};
    float average = 0.0f;  // as the report holds it: 0 without at-bats
};

struct PitchingRow {
    PlayerKey key{};
    long long inningsWhole = 0, inningsThirds = 0, wins = 0, losses = 0, saves = 0, runs = 0,
              earnedRuns = 0, hits = 0, walks = 0, strikeOuts = 0;
    float innings = 0.0f;  // as the report holds them: 0.33 without an out
    float era = 0.0f;
};

struct LeaderEntry {
    PlayerKey key{};
    std::string value;  // as the report prints it there, without padding: "0.313", "21.0", "22"
};

// One leader list, its title without the "=" fill: "Batting Avg (Based on 450 AB)".
struct LeaderTable {
    std::string title;
    std::optional<int> minimum;        // the at-bats or innings a player must exceed to be listed
    std::vector<LeaderEntry> entries;  // the filled places, first place first
};

enum class SectionContent { absent, leadersOnly, full };

// Which half of a two-column table's title line names a list.
enum class TitleHalf { left, right };

struct SeasonSummary {
    ClockReading clock;               // the report header's date and time
    std::vector<TeamLine> standings;  // in the report's order
    SectionContent battingContent = SectionContent::absent;
    SectionContent pitchingContent = SectionContent::absent;
    std::vector<BattingRow> batting;  // in the report's order; only with full content
    std::vector<PitchingRow> pitching;
    std::vector<LeaderTable> leaders;  // in the report's order: batting's nine, pitching's five

    // Adds a leader list under the name its half of the title line gives it. Values go
    // through `printed` (the report's adjustment for printing) and are written as a
    // field of `decimals` places writes them.
    template <typename Value, typename Printed = std::identity>
    void addLeaders(std::string_view titleLine, TitleHalf half, const LeaderList<Value>& list,
                    int decimals = 0, std::optional<int> minimum = std::nullopt,
                    Printed printed = {}) {
        LeaderTable table{leaderTitle(titleLine, half), minimum, {}};
        for (int place = 0; place < leaderPlaces; ++place) {
            if (!list.label(place).filled) continue;
            table.entries.push_back(
                {list.label(place).key,
                 formatDecimal(static_cast<double>(printed(list.value(place))), decimals)});
        }
        leaders.push_back(std::move(table));
    }

    // "Home Runs" from "Hits ===...   Home Runs ===...": the half's text up to its
    // fill, runs of blanks as one.
    static std::string leaderTitle(std::string_view titleLine, TitleHalf half);
};

}  // namespace boxtally
