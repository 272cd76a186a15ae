// A player's season line for his role (regulars, the catcher, the bench and reserves;
// starters, the closer, the bullpen and call-ups), sized to his team's games; the
// records later split it.
#pragma once

#include <cstdint>

#include "sample/random.h"

namespace boxtally::sample {

// Effective games of a team for the size of its players' seasons: 162 gives a
// familiar season; very long seasons stop growing at twenty of them, so that no
// player total comes near 32,767.
double seasonScale(std::int64_t games);

struct BatterLine {
    int atBats = 0, runs = 0, hits = 0, runsBattedIn = 0, doubles = 0, triples = 0, homeRuns = 0,
        stolenBases = 0, caughtStealing = 0, walks = 0, strikeOuts = 0, errors = 0;
};

// A batter's season by his place on the roster: slots 0 to 7 the regulars, 8 the
// catcher, 9 to 13 the bench, then reserves.
BatterLine batterSeason(Rng& rng, int slot, double scale);

struct PitcherLine {
    int outs = 0, runs = 0, earnedRuns = 0, hits = 0, walks = 0, strikeOuts = 0;
    int wins = 0, losses = 0, saves = 0;
};

struct PitcherPlan {
    PitcherLine line;
    std::int64_t appearances = 0;  // weight of the share of records: room for the decisions
    double winWeight = 0, lossWeight = 0, saveWeight = 0;
};

// A pitcher's season by his place on the staff: slots 0 to 4 the rotation, 5 the
// closer, 6 to 11 the bullpen, then spot starters and call-ups.
PitcherPlan pitcherSeason(Rng& rng, int slot, double scale);

}  // namespace boxtally::sample
