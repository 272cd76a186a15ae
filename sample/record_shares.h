// How a player's season is spread over records: how many records each player gets,
// a season total split one record at a time, a team total split among its players,
// and the order the records are written in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sample/random.h"

namespace boxtally::sample {

// Records of each player: one each while they last, the rest in proportion to the
// weights (largest remainders first).
std::vector<std::int64_t> recordCounts(std::int64_t records,
                                       const std::vector<std::int64_t>& weights);

// Splitting a season total over records, one record at a time, so that only the
// remainders need to be kept. A soft share follows a weight; a capped share also
// stays within a per-record cap whose remaining sum is known.
int softShare(Rng& rng, int remaining, std::int64_t weight, std::int64_t remainingWeight);
int cappedShare(Rng& rng, int remaining, int cap, int remainingCaps);

// Splits total over the players in proportion to the weights, each within its cap
// (the total is at most the sum of the caps).
std::vector<int> splitWithCaps(Rng& rng, int total, const std::vector<double>& weights,
                               const std::vector<int>& caps);

// A player of one file: his team (an index), his name and the records still to write.
struct Player {
    int team = 0;
    std::string name;
    std::int64_t recordsLeft = 0;
};

// Writes the records round by round: the first record of every player, then the
// second of those that have one, and so on, as a simulation writes game by game.
template <typename Emit> void roundRobin(std::vector<Player>& players, Emit emit) {
    std::vector<std::size_t> active;
    for (std::size_t i = 0; i < players.size(); ++i) {
        if (players[i].recordsLeft > 0) active.push_back(i);
    }
    while (!active.empty()) {
        std::size_t kept = 0;
        for (std::size_t i : active) {
            emit(i);
            if (--players[i].recordsLeft > 0) active[kept++] = i;
        }
        active.resize(kept);
    }
}

}  // namespace boxtally::sample
