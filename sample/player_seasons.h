// A player's season line for his role (regulars, the catcher, the bench and reserves;
// starters, the closer, the bullpen and call-ups), sized to his team's games; the
// records later split it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "sample/games.h"
#include "sample/random.h"
#include "sample/record_shares.h"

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

// The players of one file, each with his season line. Player p is roster slot
// p / teams of team p % teams, named names[p]; his line is lineOf(rng, slot, scale),
// drawn from his own stream of the purpose and sized to his team's games; his share
// of the file's records follows weightOf(line) and is set in players.
template <typename LineOf, typename WeightOf>
auto seasonLines(const SeasonOptions& options, const std::vector<TeamSeason>& teams,
                 const std::vector<std::string>& names, Purpose purpose, std::int64_t records,
                 std::vector<Player>& players, LineOf lineOf, WeightOf weightOf) {
    const auto teamCount = static_cast<std::size_t>(options.teams);
    const std::size_t count = names.size();
    players.assign(count, Player{});
    std::vector<decltype(lineOf(std::declval<Rng&>(), 0, 0.0))> lines(count);
    std::vector<std::int64_t> weights(count);
    for (std::size_t p = 0; p < count; ++p) {
        const std::size_t team = p % teamCount;
        Rng rng = stream(options.seed, purpose, p);
        lines[p] = lineOf(rng, static_cast<int>(p / teamCount), seasonScale(teams[team].games));
        players[p].team = static_cast<int>(team);
        players[p].name = names[p];
        weights[p] = weightOf(lines[p]);
    }
    std::vector<std::int64_t> counts = recordCounts(records, weights);
    for (std::size_t p = 0; p < count; ++p) players[p].recordsLeft = counts[p];
    return lines;
}

}  // namespace boxtally::sample
