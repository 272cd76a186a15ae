// The exports' rates from their integer sums: exact halves rounded away from zero, the
// sums a real season gives and the largest the 64-bit totals can hold, and the sum of two
// rates rounded once.
#include "reports/exports/exact_rate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "reports/exports/export_fields.h"

namespace boxtally {
namespace {

constexpr long long maxSum = std::numeric_limits<long long>::max();
constexpr long long minSum = std::numeric_limits<long long>::min();

TEST(ExactRate, RoundsExactHalvesAwayFromZeroForAnySums) {
    struct Case {
        WideInt numerator, denominator;
        int decimals;
        std::optional<std::string> text;
    };
    const WideInt big = WideInt(1) << 56;  // sums that need more than 64 bits once scaled
    const Case cases[] = {
        {27 * WideInt(37), 120, 2, "8.33"},  // era: 37 earned runs in 40.0 innings is 8.325
        {7, 80, 3, "0.088"},
        {201, 400, 3, "0.503"},
        {1, 3, 3, "0.333"},
        {2, 3, 3, "0.667"},
        {5, 16, 3, "0.313"},
        {16, 16, 3, "1.000"},
        {0, 5, 3, "0.000"},
        {-7, 80, 3, "-0.088"},  // damaged records: negative sums round away from zero too
        {7, -80, 3, "-0.088"},
        {-1, 3000, 3, "-0.000"},
        {1, 0, 3, std::nullopt},
        {7 * big, 80 * big, 3, "0.088"},
        {-7 * big, 80 * big, 3, "-0.088"},
        {201 * big, 400 * big, 3, "0.503"},
        {27 * WideInt(maxSum), 3 * WideInt(maxSum), 2, "9.00"},
        {maxSum, maxSum - 1, 3, "1.000"},
        {WideInt(minSum) * 27, 1, 2, "-249031044995078946816.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(exactRate(c.numerator, c.denominator, c.decimals), c.text)
            << wideText(c.numerator) << " / " << wideText(c.denominator);
}

TEST(ExactRate, SumsOfTwoRatesAreRoundedOnce) {
    struct Case {
        WideInt n1, d1, n2, d2;
        std::optional<std::string> text;
    };
    const WideInt big = WideInt(1) << 40;
    // 23,172 records of the largest counts: obp 1, slg 7.
    const WideInt most = WideInt(23172) * 32767;
    const Case cases[] = {
        {2 * most, 2 * most, 7 * most, most, "8.000"},
        {9, 20, 11, 16, "1.138"},  // 0.45 + 0.6875 = 1.1375
        {1, 4000, 1, 4000, "0.001"},
        {big, 4000 * big, big, 4000 * big, "0.001"},  // an exact half, beyond 64 bits
        {-big, 4000 * big, -big, 4000 * big, "-0.001"},
        {9 * big, 10000 * big, 6 * big, 10000 * big, "0.002"},  // the remainders pass 1.5
        {2 * big, 3 * big, 2 * big, 3 * big, "1.333"},
        {-big, 3 * big, 1, 3, "0.000"},
        {-big, 2000 * big, 1, 4000, "-0.000"},
        {WideInt(maxSum) * 2, WideInt(maxSum) * 2, WideInt(maxSum) * 7, maxSum, "8.000"},
        {1, 0, 1, 1, std::nullopt},
        {1, 1, 1, 0, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(exactRateSum(c.n1, c.d1, c.n2, c.d2, 3), c.text)
            << wideText(c.n1) << "/" << wideText(c.d1) << " + " << wideText(c.n2) << "/"
            << wideText(c.d2);
}

// The 64-bit path of a real season and the 128-bit path of huge sums give the same text:
// the same fractions scaled past 64 bits must round alike.
TEST(ExactRate, LargeSumsRoundAsTheSameFractionOfSmallOnes) {
    const WideInt scale = WideInt(1) << 45;
    for (long long d = 1; d <= 60; ++d) {
        for (long long n = -65; n <= 65; ++n) {
            ASSERT_EQ(exactRate(n * scale, d * scale, 3), exactRate(n, d, 3)) << n << "/" << d;
            ASSERT_EQ(exactRateSum(n * scale, d * scale, 3 * scale, (d + 7) * scale, 3),
                      exactRateSum(n, d, 3, d + 7, 3))
                << n << "/" << d;
        }
    }
}

TEST(ExactRate, ExportRatesHoldForTheLargestSums) {
    BattingTotals batting{};
    batting.fill(maxSum);
    const BattingRates rates = battingRates(batting);
    EXPECT_EQ(rates.average, "1.000");
    EXPECT_EQ(rates.onBase, "1.000");
    EXPECT_EQ(rates.slugging, "7.000");
    EXPECT_EQ(rates.onBasePlusSlugging, "8.000");
    PitchingTotals pitching{maxSum, maxSum, maxSum, maxSum, maxSum,
                            maxSum, maxSum, maxSum, maxSum, maxSum};
    EXPECT_EQ(wideText(outsOf(pitching)), "36893488147419103228");
    EXPECT_EQ(inningsNotation(outsOf(pitching)), "12297829382473034409.1");
    const PitchingRates perNine = pitchingRates(pitching);
    EXPECT_EQ(perNine.era, "6.75");  // 27 / 4
    EXPECT_EQ(perNine.whip, "1.50");
}

}  // namespace
}  // namespace boxtally
