/*
 * Writes the batting file from the batters' season totals. seasonLines builds each batter's season
 * line and fills players. roundRobin then gives players turns. On each turn a record takes a share
 * of what the batter still has left of every count, the record is written, and the share is
 * subtracted from the remainder. Each count is drawn after the counts its bounds are built from,
 * so a record's own figures bound it, for example extra-base hits by hits.
 */
#include "sample/batting_records.h"

#include <cstdint>
#include <iterator>

#include "sample/player_seasons.h"
#include "sample/random.h"
#include "sample/record_bytes.h"
#include "sample/record_shares.h"

namespace boxtally::sample {

void writeBatting(const SeasonOptions& options, const std::vector<std::string>& teamNames,
                  const std::vector<TeamSeason>& teams, const Rosters& rosters,
                  const ChunkWriter& write) {
    std::vector<Player> players;
    // The lambda's value for a line is its at-bats plus 15, so a line with no at-bats still counts
    // as 15, and one with 450 counts as 465.
    std::vector<BatterLine> left = seasonLines(
        options, teams, rosters.batterNames, batterSeasonStream, options.battingRecords, players,
        batterSeason, [](const BatterLine& line) { return std::int64_t{line.atBats} + 15; });

    // Records draw from a stream of their own, so the draws made here do not shift the season
    // lines drawn from batterSeasonStream.
    Rng rng = stream(options.seed, batterRecordsStream);
    RecordBuffer buffer(SeasonFile::batting, batterRecordLength, write);
    roundRobin(players, [&](std::size_t p) {
        BatterLine& s = left[p];
        std::int64_t n = players[p].recordsLeft;
        BatterLine r;
        r.atBats = softShare(rng, s.atBats, 1, n);
        // Walks and errors are bounded by at-bats plus one here and by remaining at-bats plus n in
        // the remainder, so the bounds stay above zero even when a batter has no at-bats left.
        r.walks = softShare(rng, s.walks, r.atBats + 1, s.atBats + n);
        r.hits = cappedShare(rng, s.hits, r.atBats, s.atBats);
        r.doubles = cappedShare(rng, s.doubles, r.hits, s.hits);
        // Triples and home runs take their bounds from the hits not already spent on doubles, and
        // then on doubles and triples, both for this record and for the remainder.
        r.triples = cappedShare(rng, s.triples, r.hits - r.doubles, s.hits - s.doubles);
        r.homeRuns = cappedShare(rng, s.homeRuns, r.hits - r.doubles - r.triples,
                                 s.hits - s.doubles - s.triples);
        r.runs = cappedShare(rng, s.runs, r.hits + r.walks, s.hits + s.walks);
        r.runsBattedIn = cappedShare(rng, s.runsBattedIn, r.atBats + r.walks, s.atBats + s.walks);
        r.strikeOuts = cappedShare(rng, s.strikeOuts, r.atBats - r.hits, s.atBats - s.hits);
        r.stolenBases = cappedShare(rng, s.stolenBases, r.hits + r.walks, s.hits + s.walks);
        r.caughtStealing = cappedShare(rng, s.caughtStealing, r.hits + r.walks - r.stolenBases,
                                       s.hits + s.walks - s.stolenBases);
        r.errors = softShare(rng, s.errors, r.atBats + 1, s.atBats + n);

        // The remainder is reduced only after every count is drawn, so each share above is
        // measured against the remainder as it stood before this record.
        s.atBats -= r.atBats;
        s.runs -= r.runs;
        s.hits -= r.hits;
        s.runsBattedIn -= r.runsBattedIn;
        s.doubles -= r.doubles;
        s.triples -= r.triples;
        s.homeRuns -= r.homeRuns;
        s.stolenBases -= r.stolenBases;
        s.caughtStealing -= r.caughtStealing;
        s.walks -= r.walks;
        s.strikeOuts -= r.strikeOuts;
        s.errors -= r.errors;

        // The record's layout: the team name is 12 bytes at offset 4, the player name is 16 bytes
        // at offset 16, and the counts start at offset 32.
        std::uint8_t* rec = buffer.add();
        putText(rec + 4, 12, teamNames[static_cast<std::size_t>(players[p].team)]);
        putText(rec + 16, 16, players[p].name);
        // This order must match BatterRecord::Count, because the reader takes count i from offset
        // 32 + 2i.
        const int values[] = {r.atBats,         r.runs,    r.hits,       r.runsBattedIn,
                              r.doubles,        r.triples, r.homeRuns,   r.stolenBases,
                              r.caughtStealing, r.walks,   r.strikeOuts, r.errors};
        for (std::size_t i = 0; i < std::size(values); ++i) put16(rec + 32 + 2 * i, values[i]);
    });
    // Writes out any records still held in the buffer after the last turn.
    buffer.flush();
}

}  // namespace boxtally::sample
