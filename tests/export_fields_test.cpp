// The values of the exports' rows: names as UTF-8, games behind, innings as baseball
// writes them, and the rates, those without a divisor included.
#include "reports/exports/export_fields.h"

#include <gtest/gtest.h>

#include <cstring>

namespace boxtally {
namespace {

TEST(ExportFields, NamesLoseTrailingBlanksAndZeroBytesOnly) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"Owls        ", "Owls"},
        {std::string("Owls\0\0 \0    ", 12), "Owls"},
        {"  Owls      ", "  Owls"},                  // leading blanks stay
        {std::string("O\0ls        ", 12), "O ls"},  // a zero byte inside shows as a blank
        {"            ", ""},
        {std::string(12, '\0'), ""},
        {"Mu\x81ller \x01   ", "Mu\u00FCller \u263A"},  // code page 437 glyphs
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes(c.bytes.begin(), c.bytes.end());
        // Stripping removes only trailing blanks and zero bytes. A zero byte inside a name becomes
        // a blank, and each byte is mapped to its code page 437 glyph in UTF-8.
        EXPECT_EQ(exportName(bytes), c.text) << c.bytes;
    }
}

TEST(ExportFields, KeysSplitIntoTeamAndPlayer) {
    PlayerKey key;
    // A key is 28 bytes: the team in the first 12 and the player in the next 16, each with its
    // trailing blanks stripped.
    std::memcpy(key.data(), "Owls        Zeller, Max     ", playerKeyLength);
    EXPECT_EQ(teamNameOf(key), "Owls");
    EXPECT_EQ(playerNameOf(key), "Zeller, Max");
}

TEST(ExportFields, GamesBehindTheFirstTeamInHalves) {
    const auto team = [](long long wins, long long losses) {
        TeamLine line;
        line.wins = wins;
        line.losses = losses;
        return line;
    };
    // Games behind is ((first's wins − wins) + (losses − first's losses)) / 2, and ".5" is shown
    // only for an odd sum. For 6-9 this is (4 + 4) / 2 = 4, and for 7-9 it is (3 + 4) / 2 = 3.5.
    const TeamLine first = team(10, 5);
    EXPECT_EQ(gamesBehind(first, first), "0");
    EXPECT_EQ(gamesBehind(first, team(6, 9)), "4");
    EXPECT_EQ(gamesBehind(first, team(7, 9)), "3.5");
    EXPECT_EQ(gamesBehind(first, team(10, 6)), "0.5");
    // Below the first team on percentage, with more games played: ahead in games.
    EXPECT_EQ(gamesBehind(first, team(13, 7)), "-0.5");
    EXPECT_EQ(gamesBehind(first, team(16, 8)), "-1.5");
}

TEST(ExportFields, InningsAreWholeInningsAndThirdsOfTheOuts) {
    const std::pair<long long, std::string> cases[] = {
        {116, "38.2"}, {63, "21.0"}, {0, "0.0"}, {1, "0.1"}, {-4, "-1.1"},
    };
    // The whole innings are outs / 3 and the digit after the point is outs % 3, both truncated
    // toward zero: 116 gives 38.2, and −4 gives −1.1.
    for (const auto& [outs, text] : cases) EXPECT_EQ(inningsNotation(outs), text) << outs;
    PitchingTotals totals;
    totals.inningsWhole = 11;
    // 11 whole innings and 3 thirds give 11*3 + 3 = 36 outs.
    totals.inningsThirds = 3;  // thirds summed over several records carry into innings
    EXPECT_EQ(wideText(outsOf(totals)), "36");
}

BattingTotals batter(long long atBats, long long hits, long long walks) {
    // Every count not given is zero.
    BattingTotals totals{};
    totals[BatterRecord::atBats] = atBats;
    totals[BatterRecord::hits] = hits;
    totals[BatterRecord::walks] = walks;
    return totals;
}

TEST(ExportFields, BattingRatesAndTheirMissingDivisors) {
    BattingTotals totals = batter(16, 5, 4);
    totals[BatterRecord::doubles] = 1;
    totals[BatterRecord::triples] = 1;
    totals[BatterRecord::homeRuns] = 1;
    BattingRates rates = battingRates(totals);
    EXPECT_EQ(rates.average, "0.313");
    EXPECT_EQ(rates.onBase, "0.450");              // 9 / 20
    EXPECT_EQ(rates.slugging, "0.688");            // 11 bases / 16, 0.6875 goes up
    EXPECT_EQ(rates.onBasePlusSlugging, "1.138");  // 0.45 + 0.6875 = 1.1375, rounded once

    // With 0 at bats and 2 walks, on-base still has a divisor (0 + 2), so it is 2 / 2. The three
    // rates divided by at bats have none.
    rates = battingRates(batter(0, 0, 2));
    EXPECT_EQ(rates.average, std::nullopt);
    EXPECT_EQ(rates.onBase, "1.000");
    EXPECT_EQ(rates.slugging, std::nullopt);
    EXPECT_EQ(rates.onBasePlusSlugging, std::nullopt);

    rates = battingRates(batter(0, 0, 0));
    EXPECT_FALSE(rates.average || rates.onBase || rates.slugging || rates.onBasePlusSlugging);
}

TEST(ExportFields, PitchingRatesPerTwentySevenOutsAndWithoutOuts) {
    PitchingTotals totals;
    totals.inningsWhole = 38;
    totals.inningsThirds = 2;  // 116 outs
    totals.earnedRuns = 13;
    totals.hits = 30;
    totals.walks = 11;
    totals.strikeOuts = 41;
    PitchingRates rates = pitchingRates(totals);
    EXPECT_EQ(rates.era, "3.03");                // 351 / 116 = 3.0259
    EXPECT_EQ(rates.whip, "1.06");               // 123 / 116 = 1.0603
    EXPECT_EQ(rates.strikeOutsPerNine, "9.54");  // 1107 / 116 = 9.5431
    EXPECT_EQ(rates.walksPerNine, "2.56");       // 297 / 116 = 2.5603

    totals.inningsWhole = 0;
    totals.inningsThirds = 0;
    rates = pitchingRates(totals);
    EXPECT_FALSE(rates.era || rates.whip || rates.strikeOutsPerNine || rates.walksPerNine);
}

TEST(ExportFields, PercentageAndAveragesAsBaseballWritesThem) {
    TeamLine team;
    team.wins = 5;
    team.losses = 11;
    // 5 / 16 = 0.3125 rounds up to 0.313. Only a lone "0" before the point is removed, so "1.000"
    // and "10.5" stay as they are.
    EXPECT_EQ(percentage(team), "0.313");
    EXPECT_EQ(withoutLeadingZero("0.313"), ".313");
    EXPECT_EQ(withoutLeadingZero("1.000"), "1.000");
    EXPECT_EQ(withoutLeadingZero("10.5"), "10.5");
}

TEST(ExportFields, TextFromOutsideBecomesWellFormedUtf8) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "plain"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"caf\xE9", "caf\uFFFD"},                  // a Latin-1 byte
        {"\xC3", "\uFFFD"},                        // cut short
        {"\xC0\xAF", "\uFFFD\uFFFD"},              // overlong
        {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},    // a surrogate
        {"\xF0\x9F\x8E\xBE", "\xF0\x9F\x8E\xBE"},  // beyond the first plane
    };
    // Each byte that cannot start or continue a well-formed sequence becomes one U+FFFD. This
    // includes every byte of an overlong form or an encoded surrogate, while a valid four-byte
    // sequence passes through unchanged.
    for (const auto& [text, expected] : cases) EXPECT_EQ(wellFormedUtf8(text), expected) << text;
}

}  // namespace
}  // namespace boxtally
