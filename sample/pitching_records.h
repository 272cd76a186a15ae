// The pitching file (.stp): each pitcher's season line split over his records, written
// round by round, with each team's wins and losses (and saves) as its pitchers'
// decisions.
#pragma once

#include <string>
#include <vector>

#include "sample/games.h"
#include "sample/rosters.h"
#include "sample/sample_season.h"

namespace boxtally::sample {

void writePitching(const SeasonOptions& options, const std::vector<std::string>& teamNames,
                   const std::vector<TeamSeason>& teams, const Rosters& rosters,
                   const ChunkWriter& write);

}  // namespace boxtally::sample
