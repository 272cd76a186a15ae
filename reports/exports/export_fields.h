// The values of the exports' rows as text, shared by the CSV, JSON and HTML writers:
// names in UTF-8, games behind, innings as baseball writes them, and the rates, each
// computed exactly from the integer sums (exact_rate.h). A rate whose divisor is 0 has
// no value (nullopt): the exports leave it empty or null.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "reports/exports/exact_rate.h"
#include "reports/season_lines.h"

namespace boxtally {

// A stored name as UTF-8: code page 437 as the screen shows it, trailing blanks and
// zero bytes removed; leading blanks stay. A name of blanks only is "".
std::string exportName(std::span<const std::uint8_t> bytes);
std::string teamNameOf(const PlayerKey& key);
std::string playerNameOf(const PlayerKey& key);

// Text that may come from anywhere (a typed file name), as well-formed UTF-8: each byte
// that starts no valid sequence becomes U+FFFD.
std::string wellFormedUtf8(std::string_view text);

// Games behind the first team of the standings, in halves: "0", "4.5", "-0.5".
std::string gamesBehind(const TeamLine& first, const TeamLine& team);

// Wins / (wins + losses), 3 decimals: "0.250", "1.000".
std::optional<std::string> percentage(const TeamLine& team);

// Runs scored less runs allowed.
std::string runDifferential(const TeamLine& team);

struct BattingRates {
    std::optional<std::string> average, onBase, slugging, onBasePlusSlugging;
};
// avg = H/AB, obp = (H+BB)/(AB+BB), slg = total bases/AB, ops = obp + slg rounded once:
// 3 decimals.
BattingRates battingRates(const BattingTotals& totals);

WideInt outsOf(const PitchingTotals& totals);
// Outs as baseball writes innings, whole.thirds: 116 outs are "38.2".
std::string inningsNotation(WideInt outs);

struct PitchingRates {
    std::optional<std::string> era, whip, strikeOutsPerNine, walksPerNine;
};
// Per 27 outs: era = 27 ER/outs, whip = 3 (BB+H)/outs, k9 = 27 SO/outs, bb9 = 27 BB/outs;
// 2 decimals.
PitchingRates pitchingRates(const PitchingTotals& totals);

// A rate written as baseball writes it on a page, without the 0 before the point:
// "0.313" is ".313"; "1.000" and "-0.5" stay as they are.
std::string withoutLeadingZero(const std::string& rate);

}  // namespace boxtally
