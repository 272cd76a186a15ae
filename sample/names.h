// The invented names of a season: teams (nicknames first, then made-up pairs, then
// numbered) and players ("Lastname, First", at most 16 bytes), none a major league's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "sample/random.h"

namespace boxtally::sample {

// The invented names first (about 200); a larger league numbers them ("Comets 2",
// "Red Elk 17") as far as 12 bytes allow, which is far beyond maxTeams.
std::vector<std::string> makeTeamNames(std::uint64_t seed, int count);

// The names of one team's players: unique within the team, ignoring letter case.
class NameMaker {
public:
    NameMaker(std::uint64_t seed, int team)
        : rng_(stream(seed, playerNamesStream, static_cast<std::uint64_t>(team))) {}

    std::string next();

private:
    static std::string compose(std::size_t start, std::size_t end, std::size_t first);

    Rng rng_;
    std::unordered_set<std::string> used_;
};

}  // namespace boxtally::sample
