// The games file (.sts): each game of the schedule played plate appearance by plate
// appearance, with team ratings for a spread of winning percentages; and what each
// team's season came to, for the pitchers' decisions and the size of the players'
// seasons.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sample/sample_season.h"

namespace boxtally::sample {

struct TeamSeason {
    std::int64_t games = 0, wins = 0, losses = 0;
};

// Writes the options' games, one record each, and counts each team's games, wins and
// losses into teams (one entry a team, zero to begin with).
void writeGames(const SeasonOptions& options, const std::vector<std::string>& teamNames,
                std::vector<TeamSeason>& teams, const ChunkWriter& write);

}  // namespace boxtally::sample
