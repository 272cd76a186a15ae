#include "league/league_rates.h"

#include <algorithm>
#include <cmath>

#include "league/big_integer.h"

namespace boxtally {

namespace {

__extension__ using Int128 = __int128;
__extension__ using UInt128 = unsigned __int128;

using C = BatterRecord::Count;

std::string digitsOf(UInt128 value) {
    std::string digits;
    do {
        digits.push_back(static_cast<char>('0' + static_cast<int>(value % 10)));
        value /= 10;
    } while (value != 0);
    std::reverse(digits.begin(), digits.end());
    return digits;
}

UInt128 magnitude(Int128 value) {
    return value < 0 ? UInt128(0) - static_cast<UInt128>(value) : static_cast<UInt128>(value);
}

// numerator / denominator to `decimals` places, an exact half away from zero. The sums
// are below 2^63 and multiplied by at most 27, so the scaled numerator fits in 128 bits.
std::optional<std::string> rate(Int128 numerator, Int128 denominator, int decimals) {
    if (denominator == 0) return std::nullopt;
    UInt128 scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    const UInt128 divisor = magnitude(denominator);
    const UInt128 scaled = magnitude(numerator) * scale;
    UInt128 quotient = scaled / divisor;
    if (2 * (scaled % divisor) >= divisor) ++quotient;
    std::string text = quotient != 0 && (numerator < 0) != (denominator < 0) ? "-" : "";
    text += digitsOf(quotient / scale);
    if (decimals > 0) {
        std::string fraction = digitsOf(quotient % scale);
        text +=
            "." + std::string(static_cast<std::size_t>(decimals) - fraction.size(), '0') + fraction;
    }
    return text;
}

struct Fraction {
    BigInteger numerator = 0, denominator = 1;
};

// The sum over the entries of weight x part / whole, as one fraction; none when an entry
// that weighs has no whole.
template <typename Entry, typename Totals>
std::optional<Fraction> weightedSum(std::span<const Entry> entries, long long Totals::*part,
                                    long long Totals::*whole) {
    Fraction sum;
    for (const Entry& entry : entries) {
        if (entry.weight == 0) continue;
        const long long wholeOfEntry = entry.league.*whole;
        if (wholeOfEntry == 0) return std::nullopt;
        sum.numerator = sum.numerator * wholeOfEntry +
                        BigInteger(entry.weight) * (entry.league.*part) * sum.denominator;
        sum.denominator = sum.denominator * wholeOfEntry;
    }
    return sum;
}

template <typename Entry> BigInteger totalWeight(std::span<const Entry> entries) {
    BigInteger total = 0;
    for (const Entry& entry : entries) total = total + entry.weight;
    return total;
}

}  // namespace

long long plateAppearances(const BattingCounts& counts) {
    return counts[C::atBats] + counts[C::walks];
}

long long totalBases(const BattingCounts& counts) {
    return counts[C::hits] + counts[C::doubles] + 2 * counts[C::triples] + 3 * counts[C::homeRuns];
}

std::optional<std::string> isolatedPower(const BattingCounts& counts) {
    return rate(totalBases(counts) - counts[C::hits], counts[C::atBats], 3);
}

std::optional<std::string> battingAverageOnBallsInPlay(const BattingCounts& counts) {
    return rate(counts[C::hits] - counts[C::homeRuns],
                Int128(counts[C::atBats]) - counts[C::strikeOuts] - counts[C::homeRuns], 3);
}

std::optional<std::string> strikeOutRate(const BattingCounts& counts) {
    return rate(counts[C::strikeOuts], plateAppearances(counts), 3);
}

std::optional<std::string> walkRate(const BattingCounts& counts) {
    return rate(counts[C::walks], plateAppearances(counts), 3);
}

std::optional<std::string> strikeOutsPerWalk(const PitchingCounts& counts) {
    return rate(counts.strikeOuts, counts.walks, 2);
}

std::optional<std::string> hitsPerNine(const PitchingCounts& counts) {
    return rate(Int128(27) * counts.hits, counts.outs, 2);
}

std::optional<std::string> winningPercentage(long long wins, long long losses) {
    return rate(wins, Int128(wins) + losses, 3);
}

void LeagueBattingTotals::add(const BattingCounts& counts) {
    onBase += counts[C::hits] + counts[C::walks];
    plateAppearances += boxtally::plateAppearances(counts);
    totalBases += boxtally::totalBases(counts);
    atBats += counts[C::atBats];
}

void LeaguePitchingTotals::add(const PitchingCounts& counts) {
    earnedRuns += counts.earnedRuns;
    outs += counts.outs;
}

namespace {

// ---- OPS+ and ERA+ at the speed of doubles where the rounding is sure. A value computed in
// doubles carries a bound on its error; when every value within the bound rounds to the
// same whole number, so does the exact one, and the whole numbers of any size are left for
// the values next to a half. Measured on OPS+ against one league: 2.3 us a line exact,
// 0.1 us so (the report takes 0.6 us a player line).

struct Bounded {
    double value = 0, error = 0;
};

// One operation's rounding (2^-53), with room for the rounding of the bound itself.
constexpr double unit = 0x1p-50;

Bounded bounded(long long number) {
    const double value = static_cast<double>(number);
    return {value, std::fabs(value) * unit};
}

Bounded operator+(Bounded a, Bounded b) {
    const double value = a.value + b.value;
    return {value, a.error + b.error + std::fabs(value) * unit};
}

Bounded operator-(Bounded a, Bounded b) {
    return a + Bounded{-b.value, b.error};
}

Bounded operator*(Bounded a, Bounded b) {
    const double value = a.value * b.value;
    return {value, std::fabs(a.value) * b.error + std::fabs(b.value) * a.error + a.error * b.error +
                       std::fabs(value) * unit};
}

// None when the divisor may be 0.
std::optional<Bounded> divided(Bounded a, Bounded b) {
    const double least = std::fabs(b.value) - b.error;
    if (!(least > 0)) return std::nullopt;
    const double value = a.value / b.value;
    return Bounded{value, (a.error + std::fabs(value) * b.error) / least + std::fabs(value) * unit};
}

std::optional<Bounded> divided(std::optional<Bounded> a, std::optional<Bounded> b) {
    return a && b ? divided(*a, *b) : std::nullopt;
}

// The whole number every value within the bound rounds to (halves away from zero), if one.
std::optional<long long> surelyRounded(std::optional<Bounded> x) {
    if (!x || !(std::fabs(x->value) + 2 * x->error < 0x1p52)) return std::nullopt;
    const auto rounded = [](double v) {
        return v < 0 ? -std::floor(0.5 - v) : std::floor(v + 0.5);
    };
    const double low = rounded(x->value - 2 * x->error), high = rounded(x->value + 2 * x->error);
    if (low != high) return std::nullopt;
    return static_cast<long long>(low);
}

template <typename Entry, typename Totals>
std::optional<Bounded> boundedWeightedSum(std::span<const Entry> entries, long long Totals::*part,
                                          long long Totals::*whole) {
    Bounded sum;
    for (const Entry& entry : entries) {
        if (entry.weight == 0) continue;
        const auto term = divided(bounded(entry.weight) * bounded(entry.league.*part),
                                  bounded(entry.league.*whole));
        if (!term) return std::nullopt;
        sum = sum + *term;
    }
    return sum;
}

template <typename Entry> Bounded boundedTotalWeight(std::span<const Entry> entries) {
    Bounded total;
    for (const Entry& entry : entries) total = total + bounded(entry.weight);
    return total;
}

std::optional<long long> surelyOpsPlus(const BattingCounts& player,
                                       std::span<const WeightedBattingTotals> leagues) {
    const auto onBase = boundedWeightedSum(leagues, &LeagueBattingTotals::onBase,
                                           &LeagueBattingTotals::plateAppearances);
    const auto slugging =
        boundedWeightedSum(leagues, &LeagueBattingTotals::totalBases, &LeagueBattingTotals::atBats);
    const Bounded weight = boundedTotalWeight(leagues);
    const auto onBaseShare = divided(
        divided(bounded(player[C::hits] + player[C::walks]), bounded(plateAppearances(player))),
        divided(onBase, weight));
    const auto sluggingShare =
        divided(divided(bounded(totalBases(player)), bounded(player[C::atBats])),
                divided(slugging, weight));
    if (!onBaseShare || !sluggingShare) return std::nullopt;
    return surelyRounded((*onBaseShare + *sluggingShare - Bounded{1, 0}) * Bounded{100, 0});
}

std::optional<long long> surelyEraPlus(const PitchingCounts& player,
                                       std::span<const WeightedPitchingTotals> leagues) {
    const auto earnedRuns =
        boundedWeightedSum(leagues, &LeaguePitchingTotals::earnedRuns, &LeaguePitchingTotals::outs);
    if (!earnedRuns || player.outs == 0) return std::nullopt;  // no ERA
    return surelyRounded(divided(*earnedRuns * bounded(player.outs) * Bounded{100, 0},
                                 boundedTotalWeight(leagues) * bounded(player.earnedRuns)));
}

// ---- The same exactly, over whole numbers of any size.

std::optional<std::string> exactOpsPlus(const BattingCounts& player,
                                        std::span<const WeightedBattingTotals> leagues) {
    // lgOBP = X / W and lgSLG = Y / W, W the weights' sum: OPS+ = 100 (ob W / (pa X) +
    // tb W / (ab Y) - 1), taken over one denominator.
    const auto onBase =
        weightedSum(leagues, &LeagueBattingTotals::onBase, &LeagueBattingTotals::plateAppearances);
    const auto slugging =
        weightedSum(leagues, &LeagueBattingTotals::totalBases, &LeagueBattingTotals::atBats);
    const long long pa = plateAppearances(player), ab = player[C::atBats];
    if (!onBase || !slugging || pa == 0 || ab == 0 || onBase->numerator.isZero() ||
        slugging->numerator.isZero())
        return std::nullopt;
    const BigInteger weight = totalWeight(leagues);
    const BigInteger onBaseTerm = BigInteger(player[C::hits] + player[C::walks]) * weight *
                                  onBase->denominator * ab * slugging->numerator;
    const BigInteger sluggingTerm =
        BigInteger(totalBases(player)) * weight * slugging->denominator * pa * onBase->numerator;
    const BigInteger denominator = BigInteger(pa) * onBase->numerator * ab * slugging->numerator;
    return roundedQuotient((onBaseTerm + sluggingTerm - denominator) * 100, denominator).toString();
}

std::optional<std::string> exactEraPlus(const PitchingCounts& player,
                                        std::span<const WeightedPitchingTotals> leagues) {
    // lgERA / 27 = Z / W, W the weights' sum: ERA+ = 100 Z outs / (W er).
    const auto earnedRuns =
        weightedSum(leagues, &LeaguePitchingTotals::earnedRuns, &LeaguePitchingTotals::outs);
    const BigInteger weight = totalWeight(leagues);
    if (!earnedRuns || player.outs == 0 || player.earnedRuns == 0 || weight.isZero())
        return std::nullopt;
    return roundedQuotient(earnedRuns->numerator * player.outs * 100,
                           earnedRuns->denominator * weight * player.earnedRuns)
        .toString();
}

}  // namespace

std::optional<std::string> onBasePlusSluggingPlus(const BattingCounts& player,
                                                  std::span<const WeightedBattingTotals> leagues) {
    if (const std::optional<long long> sure = surelyOpsPlus(player, leagues))
        return std::to_string(*sure);
    return exactOpsPlus(player, leagues);
}

std::optional<std::string> earnedRunAveragePlus(const PitchingCounts& player,
                                                std::span<const WeightedPitchingTotals> leagues) {
    if (const std::optional<long long> sure = surelyEraPlus(player, leagues))
        return std::to_string(*sure);
    return exactEraPlus(player, leagues);
}

}  // namespace boxtally
