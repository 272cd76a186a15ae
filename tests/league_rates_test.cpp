// The league's rates: exact from the sums, halves away from zero, no overflow, the league
// averages weighted over the league seasons a line spans; and the whole numbers of any
// size under OPS+ and ERA+.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

#include "league/big_integer.h"
#include "league/league_rates.h"

using namespace boxtally;

namespace {

using C = BatterRecord::Count;

// Builds a BattingCounts holding only the six counts the rate tests read; every other count stays
// zero from the value-initialisation below. For the first case (AB 600, BB 70) the 670 plate
// appearances expected further down are AB plus BB, since no other count is set.
BattingCounts batting(long long atBats, long long hits, long long doubles, long long homeRuns,
                      long long walks, long long strikeOuts) {
    BattingCounts counts{};
    counts[C::atBats] = atBats;
    counts[C::hits] = hits;
    counts[C::doubles] = doubles;
    counts[C::homeRuns] = homeRuns;
    counts[C::walks] = walks;
    counts[C::strikeOuts] = strikeOuts;
    return counts;
}

// The aggregate order is onBase, plateAppearances, totalBases, atBats. The model's lgOBP divides
// the first by the second, and its lgSLG divides the third by the fourth.
LeagueBattingTotals leagueOf(long long onBase, long long plateAppearances, long long totalBases,
                             long long atBats) {
    return {onBase, plateAppearances, totalBases, atBats};
}

// Products of two 64-bit operands fit in 128 bits (|LLONG_MIN|² is 2^126), so this built-in type
// is the reference for BigInteger. __extension__ keeps pedantic builds quiet about the
// non-standard type.
__extension__ using Int128 = __int128;

// Prints a 128-bit value in decimal, in the form BigInteger::toString is expected to give. Digits
// come from the low end and are inserted at the front. For a negative value each remainder is
// itself negative and is negated one digit at a time; the value as a whole is never negated.
// Example for -123: -3, -2 and -1 give "3", "23", "123", then the sign is added.
std::string text(Int128 value) {
    // Without this case the loop would not run and zero would print as an empty string.
    if (value == 0) return "0";
    const bool negative = value < 0;
    std::string digits;
    for (; value != 0; value /= 10)
        digits.insert(digits.begin(),
                      static_cast<char>('0' + (negative ? -(value % 10) : value % 10)));
    return (negative ? "-" : "") + digits;
}

}  // namespace

// Checks BigInteger's +, -, *, <=> and roundedQuotient against Int128 over 3000 operand pairs.
TEST(BigInteger, AgreesWith128BitArithmeticOnSixtyFourBitOperands) {
    std::mt19937_64 random(17);
    // Edge operands: zero, ±1, the extremes of long long, and values around 2^32.
    const long long edges[] = {0, 1, -1, 2, LLONG_MAX, LLONG_MIN, 1LL << 32, -(1LL << 32) + 1};
    for (int i = 0; i < 3000; ++i) {
        // Shifting a random 64-bit value right by 0 to 62 bits spreads magnitudes from full width
        // down to a bit or two. The right shift keeps a negative value negative.
        long long a = static_cast<long long>(random()) >> (random() % 63);
        long long b = static_cast<long long>(random()) >> (random() % 63);
        // The first 64 rounds pair every edge with every edge. For example, i = 9 gives a =
        // edges[1] = 1 and b = edges[1] = 1.
        if (i < 64) a = edges[i % 8], b = edges[i / 8];
        const Int128 product = Int128(a) * b;
        EXPECT_EQ((BigInteger(a) * b).toString(), text(product)) << a << " " << b;
        EXPECT_EQ((BigInteger(a) + b).toString(), text(Int128(a) + b)) << a << " " << b;
        EXPECT_EQ((BigInteger(a) - b).toString(), text(Int128(a) - b)) << a << " " << b;
        // Checks that BigInteger ordering agrees with the built-in ordering of the same two
        // values.
        EXPECT_EQ(BigInteger(a) <=> BigInteger(b), a <=> b);
        // roundedQuotient is never asked to divide by zero.
        if (b == 0) continue;
        // The product over b, rounded: q = a exactly; (product + b/2-ish) tests the halves.
        const Int128 numerator = product + (b / 2) + (i % 3) - 1;
        // Truncating division, then one step away from zero when twice |remainder| reaches |b|, in
        // the direction of the true quotient's sign. For 5 / 2 this gives 2 remainder 1, and 2 ≥ 2
        // makes it 3. For -5 / 2 it gives -2 remainder -1, which becomes -3.
        Int128 expected = numerator / b, remainder = numerator % b;
        if (2 * (remainder < 0 ? -remainder : remainder) >= (b < 0 ? -Int128(b) : Int128(b)))
            expected += (numerator < 0) != (b < 0) ? -1 : 1;
        // The same numerator is built in BigInteger, starting from BigInteger(a) * b, so the
        // product never passes through a 64-bit value.
        EXPECT_EQ(roundedQuotient(BigInteger(a) * b + (b / 2) + ((i % 3) - 1), b).toString(),
                  text(expected))
            << a << " " << b;
    }
}

TEST(BigInteger, HalvesGoAwayFromZeroAndLargeNumbersPrintWhole) {
    EXPECT_EQ(roundedQuotient(5, 2).toString(), "3");
    EXPECT_EQ(roundedQuotient(-5, 2).toString(), "-3");
    EXPECT_EQ(roundedQuotient(7, -2).toString(), "-4");
    // -1 / 3 truncates to 0 with remainder -1; 2 × 1 < 3, so the result stays 0.
    EXPECT_EQ(roundedQuotient(-1, 3).toString(), "0");
    // Ten multiplications by 10^9 + 7 give a 64-digit number, far beyond any built-in type.
    BigInteger power = 1;
    for (int i = 0; i < 10; ++i) power = power * 1'000'000'007LL;
    // (10^9 + 7)^10 as Python's integers give it: zeros lead some nine-digit groups.
    EXPECT_EQ(power.toString(), "10000000700000022050000411600005042100042353640247062900988251602"
                                "59416045403536070282475249");
    // power / (power − 1) is only just above 1.
    EXPECT_EQ(roundedQuotient(power, power - 1).toString(), "1");
    // (3p + 1) / (2p) is 1.5 plus 1/(2p), so it is past the half and goes to 2.
    EXPECT_EQ(roundedQuotient(power * 3 + 1, power * 2).toString(), "2");  // 1.5 and a bit
}

// Each expectation is a three-decimal string, or nullopt where the rate's divisor is zero.
TEST(LeagueRates, ThreeDecimalRatesFromTheSums) {
    struct Case {
        BattingCounts counts;
        std::optional<std::string> iso, babip, strikeOuts, walks;
    };
    // The first case works out as 105/600, 155/465, 110/670 and 70/670. The huge case gives
    // 2^59/2^61, 2^60/(1.5 × 2^60), 2^59/2^62 and 2^61/2^62. Its plate appearances of 2^62 are
    // still a long long, but any scaling to three decimals would overflow 64 bits.
    const Case cases[] = {
        // AB 600, H 180, 2B 30, HR 25, BB 70, SO 110: TB 285.
        {batting(600, 180, 30, 25, 70, 110), "0.175", "0.333", "0.164", "0.104"},
        // 7 of 80: 0.0875 is a half, as are 15 and 1 of 16.
        {batting(70, 9, 1, 1, 10, 7), "0.057", "0.129", "0.088", "0.125"},
        {batting(15, 0, 0, 0, 1, 15), "0.000", std::nullopt, "0.938", "0.063"},
        {batting(0, 0, 0, 0, 0, 0), std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        // Sums far beyond a season's: nothing overflows.
        {batting(1LL << 61, 1LL << 60, 1LL << 59, 0, 1LL << 61, 1LL << 59), "0.250", "0.667",
         "0.125", "0.500"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isolatedPower(c.counts), c.iso) << c.counts[C::atBats];
        EXPECT_EQ(battingAverageOnBallsInPlay(c.counts), c.babip) << c.counts[C::atBats];
        EXPECT_EQ(strikeOutRate(c.counts), c.strikeOuts) << c.counts[C::atBats];
        EXPECT_EQ(walkRate(c.counts), c.walks) << c.counts[C::atBats];
    }
    // 670 is 600 + 70, and 285 is 180 + 30 + 3 × 25.
    EXPECT_EQ(plateAppearances(batting(600, 180, 30, 25, 70, 110)), 670);
    EXPECT_EQ(totalBases(batting(600, 180, 30, 25, 70, 110)), 285);
}

// The pitching counts here read as outs first, then earned runs. 120 outs are 40 innings, and the
// third count is the hits. The fourth count divides the fifth: 1 / 8 = 0.125, which rounds up to
// 0.13.
TEST(LeagueRates, PitchingRatesAndWinningPercentage) {
    // 37 hits in 40 innings: 8.325 is a half.
    EXPECT_EQ(hitsPerNine({120, 0, 37, 0, 0}), "8.33");
    // Zero outs, so there is no rate. In the next-but-one line, a zero fourth count likewise gives
    // nullopt.
    EXPECT_EQ(hitsPerNine({0, 0, 3, 0, 0}), std::nullopt);
    EXPECT_EQ(strikeOutsPerWalk({0, 0, 0, 8, 1}), "0.13");
    EXPECT_EQ(strikeOutsPerWalk({0, 0, 0, 0, 5}), std::nullopt);
    // 27 × (LLONG_MAX / 2) over one out is 21 digits, plus "." and two decimals, which makes 24
    // characters.
    EXPECT_EQ(hitsPerNine({1, 0, LLONG_MAX / 2, 0, 0}).value().size(), 24u);  // 27 x 2^62
    // 96 / 162 = 0.5926, and 1 / 16 = 0.0625, an exact half that goes up.
    EXPECT_EQ(winningPercentage(96, 66), "0.593");
    EXPECT_EQ(winningPercentage(1, 15), "0.063");
    EXPECT_EQ(winningPercentage(0, 0), std::nullopt);
}

TEST(LeagueRates, OpsPlusAgainstOneLeague) {
    // lgOBP = lgSLG = 1/2. OBP .500 and SLG .5025: 100 (1 + 1.005 - 1) = 100.5, up.
    const WeightedBattingTotals half[] = {{leagueOf(1000, 2000, 1000, 2000), 400}};
    EXPECT_EQ(onBasePlusSluggingPlus(batting(400, 200, 1, 0, 0, 0), half), "101");
    // No hit, no walk: 100 (0 + 0 - 1).
    EXPECT_EQ(onBasePlusSluggingPlus(batting(10, 0, 0, 0, 0, 3), half), "-100");
    // Neither at-bats nor plate appearances, so there is no OBP or SLG.
    EXPECT_EQ(onBasePlusSluggingPlus(batting(0, 0, 0, 0, 0, 0), half), std::nullopt);
    const WeightedBattingTotals noSlugging[] = {{leagueOf(1000, 2000, 0, 2000), 400}};
    // A league SLG of zero cannot divide.
    EXPECT_EQ(onBasePlusSluggingPlus(batting(400, 200, 1, 0, 0, 0), noSlugging), std::nullopt);
    const WeightedBattingTotals empty[] = {{leagueOf(0, 0, 0, 0), 400}};
    // With league totals of 0/0, the league average is undefined even though the weight is 400.
    EXPECT_EQ(onBasePlusSluggingPlus(batting(400, 200, 1, 0, 0, 0), empty), std::nullopt);
}

TEST(LeagueRates, OpsPlusOfATradedPlayerWeighsHisLeaguesByHisPlateAppearances) {
    // lgOBP 1/2 and 1/4, lgSLG 1/2 and 1/4; 100 PA in the first, 300 in the second:
    // weighted lgOBP = lgSLG = (50 + 75) / 400 = 5/16. OBP 100/400, SLG 100/400:
    // 100 (0.8 + 0.8 - 1) = 60.
    const WeightedBattingTotals both[] = {{leagueOf(500, 1000, 500, 1000), 100},
                                          {leagueOf(250, 1000, 250, 1000), 300},
                                          {leagueOf(0, 0, 0, 0), 0}};  // weighs nothing
    // The zero-weight entry adds nothing to either the weighted sum or the sum of weights.
    EXPECT_EQ(onBasePlusSluggingPlus(batting(400, 100, 0, 0, 0, 0), both), "60");
    // The first league alone: 100 (0.5 + 0.5 - 1) = 0.
    EXPECT_EQ(onBasePlusSluggingPlus(batting(400, 100, 0, 0, 0, 0), std::span(both, 1)), "0");
}

TEST(LeagueRates, AnAverageCareerOverThirtyHugeLeagueSeasonsIsExactlyAHundred) {
    // Every league season's OBP is 1/3 and SLG 2/5, in totals near 2^60 that differ from
    // season to season; a player with the same rates is 100 whatever his weights.
    std::vector<WeightedBattingTotals> seasons;
    // Each season's pitching totals: earned runs 4 × size over outs 27 × size, an lgERA of 27 × 4
    // / 27 = 4.00.
    std::vector<WeightedPitchingTotals> pitching;
    for (long long season = 1; season <= 30; ++season) {
        // 2^55 plus a different multiple of 7919 per season keeps every season's totals distinct.
        // Five times this is about 2^57.3, and the weighted sums go well past 64 bits.
        const long long size = (1LL << 55) + season * 7919;
        seasons.push_back({leagueOf(size, 3 * size, 2 * size, 5 * size), season * 1'000'003});
        pitching.push_back({{4 * size, 27 * size}, season * 999'983});
    }
    // The player's plate appearances are 6M with 2M on base, giving 1/3. His total bases are 1M +
    // 1M = 2M over 5M at-bats, giving 2/5. Both equal the league rates, so the result is 100(1 + 1
    // − 1).
    EXPECT_EQ(
        onBasePlusSluggingPlus(batting(5'000'000, 1'000'000, 1'000'000, 0, 1'000'000, 0), seasons),
        "100");
    // lgERA 4.00 in every season; ERA 4.00.
    EXPECT_EQ(earnedRunAveragePlus({27'000'000, 4'000'000, 0, 0, 0}, pitching), "100");
    // ERA 8.00: 50; ERA 1.00 with a sum near 2^62: 400.
    EXPECT_EQ(earnedRunAveragePlus({27'000'000, 8'000'000, 0, 0, 0}, pitching), "50");
    // 27 × 2^57 outs and 2^57 earned runs give an ERA of 1.00, so 100 × 4.00 / 1.00 = 400.
    EXPECT_EQ(earnedRunAveragePlus({27 * (1LL << 57), 1LL << 57, 0, 0, 0}, pitching), "400");
}

TEST(LeagueRates, EraPlusAgainstItsLeagues) {
    // lgERA 27 x 101 / 2700 = 1.01, ERA 2.00: 50.5, up.
    const WeightedPitchingTotals league[] = {{{101, 2700}, 27}};
    // The player's ERA is 27 × 2 / 27 = 2.00, so 100 × 1.01 / 2.00 = 50.5, which goes up to 51.
    EXPECT_EQ(earnedRunAveragePlus({27, 2, 0, 0, 0}, league), "51");
    EXPECT_EQ(earnedRunAveragePlus({27, 0, 0, 0, 0}, league), std::nullopt);  // ERA 0
    EXPECT_EQ(earnedRunAveragePlus({0, 2, 0, 0, 0}, league), std::nullopt);   // no out
    const WeightedPitchingTotals noOuts[] = {{{101, 0}, 27}};
    // A league with no outs has no ERA.
    EXPECT_EQ(earnedRunAveragePlus({27, 2, 0, 0, 0}, noOuts), std::nullopt);
    // lgERA 3.00 over 90 of his outs, 6.00 over 180: weighted 5.00; ERA 4.00: 125.
    const WeightedPitchingTotals traded[] = {{{100, 900}, 90}, {{200, 900}, 180}};
    // (90 × 3 + 180 × 6) / 270 = 5.00, and the player's ERA is 27 × 40 / 270 = 4.00, so 100 × 5 /
    // 4 = 125.
    EXPECT_EQ(earnedRunAveragePlus({270, 40, 0, 0, 0}, traded), "125");
}

namespace {

// OPS+ and ERA+ as their definitions read, in fractions of whole numbers of any size: the
// model the rates are held against.
struct Fraction {
    // Never reduced and never sign-normalised. Denominators only multiply, and roundedQuotient
    // accepts a negative divisor, as the tests above show.
    BigInteger numerator, denominator;
    Fraction operator+(const Fraction& b) const {
        return {numerator * b.denominator + b.numerator * denominator, denominator * b.denominator};
    }
    Fraction operator*(const Fraction& b) const {
        return {numerator * b.numerator, denominator * b.denominator};
    }
    // Dividing by a fraction with a zero numerator leaves a zero denominator, which rounded turns
    // into nullopt.
    Fraction operator/(const Fraction& b) const {
        return {numerator * b.denominator, denominator * b.numerator};
    }
};

Fraction of(long long numerator, long long denominator = 1) {
    return {numerator, denominator};
}

// A zero denominator marks an undefined value, and it comes out as nullopt, like the rates under
// test.
std::optional<std::string> rounded(const Fraction& value) {
    if (value.denominator.isZero()) return std::nullopt;
    return roundedQuotient(value.numerator, value.denominator).toString();
}

// The average of the leagues' part / whole weighted by the entries' weights.
template <typename Entry, typename Totals>
Fraction weightedAverage(const std::vector<Entry>& leagues, long long Totals::*part,
                         long long Totals::*whole) {
    // Σ weight × part/whole, divided by Σ weight, all kept exact. In the random test every whole
    // and every weight is at least 1.
    Fraction sum = of(0), weights = of(0);
    for (const Entry& entry : leagues) {
        sum = sum + of(entry.weight) * of(entry.league.*part, entry.league.*whole);
        weights = weights + of(entry.weight);
    }
    return sum / weights;
}

std::optional<std::string> modelOpsPlus(const BattingCounts& p,
                                        const std::vector<WeightedBattingTotals>& leagues) {
    const Fraction lgObp = weightedAverage(leagues, &LeagueBattingTotals::onBase,
                                           &LeagueBattingTotals::plateAppearances);
    const Fraction lgSlg =
        weightedAverage(leagues, &LeagueBattingTotals::totalBases, &LeagueBattingTotals::atBats);
    const Fraction obp = of(p[C::hits] + p[C::walks], plateAppearances(p));
    const Fraction slg = of(totalBases(p), p[C::atBats]);
    // Mirrors the nullopt cases of the function under test: no plate appearances, no at-bats, or a
    // league average of zero.
    if (obp.denominator.isZero() || slg.denominator.isZero() || lgObp.numerator.isZero() ||
        lgSlg.numerator.isZero())
        return std::nullopt;
    return rounded(of(100) * (obp / lgObp + slg / lgSlg + of(-1)));
}

std::optional<std::string> modelEraPlus(const PitchingCounts& p,
                                        const std::vector<WeightedPitchingTotals>& leagues) {
    const Fraction lgEra = of(27) * weightedAverage(leagues, &LeaguePitchingTotals::earnedRuns,
                                                    &LeaguePitchingTotals::outs);
    // 27 × earnedRuns / outs is the ERA. No outs or no earned runs leaves nothing to divide.
    if (p.outs == 0 || p.earnedRuns == 0 || lgEra.denominator.isZero()) return std::nullopt;
    return rounded(of(100) * lgEra / of(27 * p.earnedRuns, p.outs));
}

}  // namespace

TEST(LeagueRates, OpsPlusAndEraPlusAgreeWithTheirDefinitionsOnRandomSums) {
    // Small sums make exact halves and zero divisors common; large ones test the range.
    std::mt19937_64 random(1992);
    for (int i = 0; i < 20000; ++i) {
        // Every fourth round draws up to 2^40; the others draw up to 1000 or to 12.
        const long long top = i % 4 == 0 ? (1LL << 40) : i % 4 == 1 ? 1000 : 12;
        const auto draw = [&] {
            // A uniform draw from 0 to top, inclusive.
            return static_cast<long long>(random() % static_cast<unsigned long long>(top + 1));
        };
        BattingCounts batting{};
        batting[C::atBats] = draw();
        batting[C::hits] = draw();
        batting[C::doubles] = draw() / 3;
        batting[C::homeRuns] = draw() / 5;
        batting[C::walks] = draw();
        const PitchingCounts pitching{draw(), draw(), 0, 0, 0};
        std::vector<WeightedBattingTotals> battingLeagues;
        std::vector<WeightedPitchingTotals> pitchingLeagues;
        // One to three leagues per round, by i % 3.
        for (int league = 0, leagues = 1 + i % 3; league < leagues; ++league) {
            // size is at least 1, so the league's plate appearances (3 × size) and at-bats (2 ×
            // size) are never zero. Its on-base and total-base counts are at least size, so
            // neither league average is zero either.
            const long long size = 1 + draw() * 8;
            battingLeagues.push_back(
                {{draw() + size, 3 * size, draw() + size, 2 * size}, 1 + draw()});
            // Outs of 1 + 3 × draw are never zero, while earned runs may be.
            pitchingLeagues.push_back({{draw(), 1 + draw() * 3}, 1 + draw()});
        }
        EXPECT_EQ(onBasePlusSluggingPlus(batting, battingLeagues),
                  modelOpsPlus(batting, battingLeagues))
            << i;
        EXPECT_EQ(earnedRunAveragePlus(pitching, pitchingLeagues),
                  modelEraPlus(pitching, pitchingLeagues))
            << i;
    }
}
