// The league's rates, each from integer sums and exact: the value rounded once, an exact
// half away from zero, with no overflow for any sums the records can hold (a record adds
// at most 2^15 to a sum; products are taken in 128 bits, or as whole numbers of any size
// where four sums and a season's weights meet). A rate whose divisor is 0 has no value
// (nullopt), as in the season's exports.
//
// League averages are league totals (every line of that league in that season, pitchers'
// batting included): lgOBP = (sum H + sum BB) / (sum AB + sum BB), lgSLG = sum TB / sum AB,
// lgERA = 27 sum ER / sum outs. A line set against several league seasons (a traded
// player's total, a career) uses their averages weighted by his plate appearances (outs)
// in each.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>

#include "reports/stat_records.h"

namespace boxtally {

// A batting line's twelve sums in record order (BatterRecord::Count).
using BattingCounts = std::array<long long, BatterRecord::countCount>;

struct PitchingCounts {
    long long outs = 0, earnedRuns = 0, hits = 0, walks = 0, strikeOuts = 0;
};

long long plateAppearances(const BattingCounts& counts);  // AB + BB
long long totalBases(const BattingCounts& counts);        // H + 2B + 2 3B + 3 HR

// 3 decimals: "0.231".
std::optional<std::string> isolatedPower(const BattingCounts& counts);  // (TB - H) / AB
std::optional<std::string>
battingAverageOnBallsInPlay(const BattingCounts& counts);               // (H - HR) / (AB - SO - HR)
std::optional<std::string> strikeOutRate(const BattingCounts& counts);  // SO / PA
std::optional<std::string> walkRate(const BattingCounts& counts);       // BB / PA

// 2 decimals: "3.45".
std::optional<std::string> strikeOutsPerWalk(const PitchingCounts& counts);  // SO / BB
std::optional<std::string> hitsPerNine(const PitchingCounts& counts);        // 27 H / outs

// A winning percentage, 3 decimals; none without a game.
std::optional<std::string> winningPercentage(long long wins, long long losses);

// One league season's totals, summed over its lines.
struct LeagueBattingTotals {
    long long onBase = 0, plateAppearances = 0, totalBases = 0, atBats = 0;
    void add(const BattingCounts& counts);
};
struct LeaguePitchingTotals {
    long long earnedRuns = 0, outs = 0;
    void add(const PitchingCounts& counts);
};

// A league season's totals and the player's weight in it (his PA, his outs).
struct WeightedBattingTotals {
    LeagueBattingTotals league;
    long long weight = 0;
};
struct WeightedPitchingTotals {
    LeaguePitchingTotals league;
    long long weight = 0;
};

// OPS+ = 100 (OBP / lgOBP + SLG / lgSLG - 1), a whole number: "112". None when the
// player has no plate appearance or at-bat, or an average his weights meet is 0 or has
// no divisor. Entries of weight 0 count for nothing.
std::optional<std::string> onBasePlusSluggingPlus(const BattingCounts& player,
                                                  std::span<const WeightedBattingTotals> leagues);

// ERA+ = 100 lgERA / ERA, a whole number. None without an out or an earned run, or when
// an average his weights meet has no out.
std::optional<std::string> earnedRunAveragePlus(const PitchingCounts& player,
                                                std::span<const WeightedPitchingTotals> leagues);

}  // namespace boxtally
