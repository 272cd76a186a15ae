#include "sample/rosters.h"

#include <algorithm>
#include <cstdint>

#include "sample/names.h"

namespace boxtally::sample {
namespace {

// Players a team has in a file of that many records: few records, few players with
// about four records each; then the natural roster; past 40 records a player the
// roster grows until the league has about 1,200 players in the file.
int playersPerTeam(std::int64_t records, int teams, int natural) {
    if (records <= std::int64_t{teams} * natural * 4) {
        const std::int64_t perTeam = 4 * std::int64_t{teams};
        return static_cast<int>(std::max<std::int64_t>(1, (records + perTeam - 1) / perTeam));
    }
    std::int64_t grown = (records + 40 * std::int64_t{teams} - 1) / (40 * std::int64_t{teams});
    std::int64_t most = std::max<std::int64_t>(natural, (1200 + teams - 1) / teams);
    return static_cast<int>(std::clamp<std::int64_t>(grown, natural, most));
}

}  // namespace

Rosters makeRosters(const SeasonOptions& options) {
    Rosters r;
    int teams = options.teams;
    r.battersPerTeam = playersPerTeam(options.battingRecords, teams, 24);
    r.pitchersPerTeam = playersPerTeam(options.pitchingRecords, teams, 18);
    r.batterNames.resize(static_cast<std::size_t>(r.battersPerTeam) * teams);
    r.pitcherNames.resize(static_cast<std::size_t>(r.pitchersPerTeam) * teams);
    for (int t = 0; t < teams; ++t) {
        NameMaker names(options.seed, t);
        for (int slot = 0; slot < std::max(r.battersPerTeam, r.pitchersPerTeam); ++slot) {
            std::size_t p = static_cast<std::size_t>(slot) * teams + t;
            if (slot < r.battersPerTeam) r.batterNames[p] = names.next();
            if (slot < r.pitchersPerTeam) r.pitcherNames[p] = names.next();
        }
    }
    return r;
}

}  // namespace boxtally::sample
