// The players of a season: how many each team has in each file (the record counts
// decide), and their names.
#pragma once

#include <string>
#include <vector>

#include "sample/sample_season.h"

namespace boxtally::sample {

struct Rosters {
    int battersPerTeam = 0;
    int pitchersPerTeam = 0;
    // Player p is slot p / teams of team p % teams.
    std::vector<std::string> batterNames, pitcherNames;
};

// The rosters the options' record counts call for, with names unique within a team.
Rosters makeRosters(const SeasonOptions& options);

}  // namespace boxtally::sample
