// The batting file (.stb): each batter's season line split over his records, written
// round by round.
#pragma once

#include <string>
#include <vector>

#include "sample/games.h"
#include "sample/rosters.h"
#include "sample/sample_season.h"

namespace boxtally::sample {

void writeBatting(const SeasonOptions& options, const std::vector<std::string>& teamNames,
                  const std::vector<TeamSeason>& teams, const Rosters& rosters,
                  const ChunkWriter& write);

}  // namespace boxtally::sample
