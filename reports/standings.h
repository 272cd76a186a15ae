// The first section of the report: team standings from the game results file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "reports/section_context.h"

namespace boxtally {

class ReportChannel;

struct TeamLine {
    std::array<std::uint8_t, 12> teamName{};
    long long wins = 0, losses = 0, runs = 0, hits = 0, errors = 0;
    long long runsAllowed = 0;  // not printed: for the exports
    float pct = 0.0f;
};

// Reads the game results file (statsBaseName + ".sts"), creates the report, writes
// the header block and the standings, closes the report. Returns the thresholds.
// A summary given receives the header's clock and the standings lines.
LeaderThresholds runStandingsSection(const std::string& statsBaseName, ReportChannel& report,
                                     SeasonSummary* summary = nullptr);

// The thresholds for the largest number of games any team played.
LeaderThresholds thresholdsFor(std::int64_t maxGamesPlayed);

}  // namespace boxtally
