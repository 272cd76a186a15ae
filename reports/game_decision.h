// Who won a game record, as the standings decide it: the team with more runs; a tie goes
// to the first team (the records have no tie).
#pragma once

#include "reports/stat_records.h"

namespace boxtally {

inline bool firstTeamWon(const GameRecord& game) {
    return !(game.firstRuns < game.secondRuns);
}

}  // namespace boxtally
