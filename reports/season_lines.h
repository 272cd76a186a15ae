// The lines of a season as its walk hands them over: a team's line of the standings and a
// player's season line of batting or pitching, each with its integer sums and the
// single-precision values the report prints from them.
#pragma once

#include <array>

#include "reports/stat_records.h"

namespace boxtally {

struct TeamLine {
    TeamName teamName{};
    long long wins = 0, losses = 0, runs = 0, hits = 0, errors = 0;
    long long runsAllowed = 0;  // not printed in the report: for the exports
    float pct = 0.0f;           // wins / (wins + losses) as the report prints it
};

// A batter's season: the twelve counts of his records summed, in record order
// (BatterRecord::Count).
using BattingTotals = std::array<long long, BatterRecord::countCount>;

// A pitcher's season: his records' counts summed, and his decisions counted.
struct PitchingTotals {
    long long inningsWhole = 0, inningsThirds = 0, runs = 0, earnedRuns = 0, hits = 0, walks = 0,
              strikeOuts = 0, wins = 0, losses = 0, saves = 0;
};

struct BattingLine {
    PlayerKey key{};  // team name then player name, as stored
    BattingTotals totals{};
    float average = 0.0f;  // hits / at-bats as the report prints it: 0 without at-bats
};

struct PitchingLine {
    PlayerKey key{};
    PitchingTotals totals{};
    float innings = 0.0f;  // whole + thirds / 3 as the report prints them: 0.33 without an out
    float era = 0.0f;      // earned runs / innings x 9 as the report prints it
};

// The lines of the report's arithmetic, in single precision as it has always printed them.
inline BattingLine battingLineOf(const PlayerKey& key, const BattingTotals& totals) {
    using C = BatterRecord::Count;
    const float average = totals[C::atBats] != 0
                              ? static_cast<float>(static_cast<double>(totals[C::hits]) /
                                                   static_cast<double>(totals[C::atBats]))
                              : 0.0f;
    return {key, totals, average};
}

inline PitchingLine pitchingLineOf(const PlayerKey& key, const PitchingTotals& totals) {
    float innings = static_cast<float>(static_cast<double>(totals.inningsWhole) +
                                       static_cast<double>(totals.inningsThirds) / 3.0);
    // No innings at all counts as a third of one, so the average is never a division by zero.
    if (innings == 0.0f) innings = 0.33f;
    const float era = static_cast<float>(static_cast<double>(totals.earnedRuns) /
                                         static_cast<double>(innings) * 9.0);
    return {key, totals, innings, era};
}

inline std::string_view playerNameText(const PlayerKey& key) {
    return asText(std::span<const std::uint8_t>(key.data() + teamNameLength, playerNameLength));
}

}  // namespace boxtally
