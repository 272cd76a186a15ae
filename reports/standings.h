// The first part of a season: the team standings from the game results file, and the
// thresholds of the leader lists that the number of games sets.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "reports/season_lines.h"

namespace boxtally {

// The at-bats and innings a player must exceed to enter the average leader lists, and
// the same figures as the report's title lines print them (" 1  ", " 450").
struct LeaderThresholds {
    int minAtBats = 1;
    int minInnings = 1;
    std::string minAtBatsText = " 1  ";
    std::string minInningsText = " 1  ";
};

struct Standings {
    std::vector<TeamLine> teams;  // highest percentage first, as the report prints them
    LeaderThresholds thresholds;
};

// Reads the game results file (statsBaseName + ".sts"). Throws FileFault.
Standings readStandings(const std::string& statsBaseName);

// The thresholds for the largest number of games any team played.
LeaderThresholds thresholdsFor(std::int64_t maxGamesPlayed);

}  // namespace boxtally
