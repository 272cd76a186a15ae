// The site's parts: page names, the charts' SVG, the text of numbers, the work file's
// chunks.
#include <gtest/gtest.h>

// g++ 12 warns of an uninitialized member inside <regex> at the sanitizers' build: a
// false positive of its own headers (GCC bug 105562).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop

#include "platform/file_fault.h"
#include "site/chunk_chains.h"
#include "site/page_names.h"
#include "site/site_text.h"
#include "site/svg_charts.h"
#include "tests/test_support.h"

namespace boxtally::testing {
namespace {

using namespace site;

// Counts matches, overlapping ones included, because each search resumes one byte after the last
// hit rather than after its end.
int count(const std::string& text, const std::string& what) {
    int found = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++found;
    return found;
}

TEST(SitePageNames, AreFreeLowercaseSlugsAndNeverDevices) {
    SlugAllocator slugs;
    const std::pair<const char*, const char*> cases[] = {
        {"Blue Jays", "blue-jays"},
        {"BLUE JAYS", "blue-jays-2"},
        {"Ca\u00F1eros", "caneros"},
        {"con", "con-2"},
        {"Aux", "aux-2"},
        {"COM1", "com1-2"},
        {"\u263A\u263A", "team"},
        {"!!!", "team-2"},
        {"Lpt10", "lpt10"},
    };
    for (const auto& [wanted, slug] : cases) EXPECT_EQ(slugs.take(wanted, "team"), slug) << wanted;
    const std::string longName(200, 'x');
    // A 200-character name is cut so that the slug is exactly 60 bytes.
    EXPECT_EQ(slugs.take(longName, "team").size(), 60u);
}

// Persons carry their own slugs, while teams get slugs from their names. A grown league must leave
// every page name of the smaller one where it was.
TEST(SitePageNames, StayWhenTheLeagueGrows) {
    SiteLeague league;
    league.seasonLabels = {"1992"};
    league.persons = {
        {"Brown, Kevin", "brown-kevin"}, {"Brown, Kevin", "brown-kevin-2"}, {"Con", "con-3"}};
    league.teams = {{"Rangers"}};
    const SiteNames before(league);
    league.seasonLabels.push_back("1993");
    league.persons.push_back({"Brown Kevin", "brown-kevin-3"});
    league.teams.push_back({"rangers"});
    const SiteNames after(league);
    for (PersonIndex person = 0; person < 3; ++person)
        EXPECT_EQ(after.playerPage(person), before.playerPage(person));
    EXPECT_EQ(after.playerPage(1), "players/brown-kevin-2.html");
    EXPECT_EQ(after.playerPage(3), "players/brown-kevin-3.html");
    EXPECT_EQ(after.teamPage(0), "teams/rangers.html");
    // The added "rangers" differs only in case, so it takes the next free slug and the older team
    // keeps the bare one.
    EXPECT_EQ(after.teamPage(1), "teams/rangers-2.html");
    EXPECT_EQ(after.seasonPage(1), "seasons/1993.html");
}

TEST(SitePageNames, DownloadsTakeOneExtension) {
    for (const char* good : {"1992.prn", "1992-batting.csv", "league.json"})
        EXPECT_TRUE(isDownloadName(good)) << good;
    // Rejected names include uppercase with an underscore, a second dot, a path, the name nul, an
    // empty extension, a hyphen in the extension and no extension at all.
    for (const char* bad : {"AL_NL92.PRN", "a.b.c", "../x.csv", "nul.json", "x.", "x.c-v", "x"})
        EXPECT_FALSE(isDownloadName(bad)) << bad;
}

TEST(SiteText, NumbersAsThePagesWriteThem) {
    // 740 is read as outs: 246 whole innings and 2 outs make "246.2".
    EXPECT_EQ(inningsText(740), "246.2");
    EXPECT_EQ(inningsText(0), "0.0");
    // Games behind come in halves: 9 gives "4.5" and -1 gives "-0.5". With the second argument
    // true the text is an em dash.
    EXPECT_EQ(gamesBehindText(0, true), "\u2014");
    EXPECT_EQ(gamesBehindText(9, false), "4.5");
    EXPECT_EQ(gamesBehindText(-1, false), "-0.5");
    // A rate loses its leading zero, and a missing one shows as an en dash.
    EXPECT_EQ(shownRate(std::string("0.313"), true), ".313");
    EXPECT_EQ(shownRate(std::nullopt, true), "\u2013");
    EXPECT_EQ(streakText('L', 3), "L3");
    // 946684800 seconds after the Unix epoch is midnight, January 1, 2000, UTC.
    EXPECT_EQ(longDate(946684800), "January 1, 2000");
    EXPECT_EQ(scriptString("</script>\u2028\"x\""), R"("\u003c/script\u003e\u2028\"x\"")");
}

// Worked cases: 0 to 162 asking for 8 ticks gives a step of 20 and a top of 180. -17 to 23 gives
// 5s from -20 to 25, and .712 to .934 gives tenths from .7 to 1.0. A flat range of 3 to 3 widens
// to 3 to 4 in steps of .2. EXPECT_DOUBLE_EQ allows the rounding error of steps such as 0.1.
TEST(SiteCharts, AxisTicksAreRoundSteps) {
    const struct {
        double low, high;
        int count;
        AxisTicks ticks;
    } cases[] = {{0, 162, 8, {0, 180, 20}},
                 {-17, 23, 6, {-20, 25, 5}},
                 {0.712, 0.934, 3, {0.7, 1.0, 0.1}},
                 {3, 3, 4, {3, 4, 0.2}}};
    for (const auto& c : cases) {
        const AxisTicks ticks = axisTicks(c.low, c.high, c.count);
        EXPECT_DOUBLE_EQ(ticks.low, c.ticks.low);
        EXPECT_DOUBLE_EQ(ticks.high, c.ticks.high);
        EXPECT_DOUBLE_EQ(ticks.step, c.ticks.step);
    }
}

TEST(SiteCharts, TheRaceHasALineATeamEachWithItsDashesAndEndLabel) {
    const RaceLine lines[] = {{"TOR", "WWWL"}, {"<B&>", "LLWW"}, {"CA\u00D1", "LWLL"}};
    const std::string svg =
        standingsRaceChart({"race-al-east", "AL East", "Games above .500."}, lines);
    EXPECT_TRUE(svg.starts_with("<svg class=\"chart race\" viewBox=\"0 0 "));
    EXPECT_NE(svg.find("role=\"img\" aria-labelledby=\"race-al-east-title race-al-east-desc\""),
              std::string::npos);
    EXPECT_EQ(count(svg, "<polyline"), 3);
    EXPECT_EQ(count(svg, "stroke-dasharray"), 2);  // the first line is solid
    EXPECT_NE(svg.find("series s2"), std::string::npos);
    EXPECT_NE(svg.find(">&lt;B&amp;&gt;</text>"), std::string::npos);
    EXPECT_NE(svg.find(">CA\u00D1</text>"), std::string::npos);
    EXPECT_NE(svg.find(">Games above .500</text>"), std::string::npos);
    EXPECT_NE(svg.find(">Game</text>"), std::string::npos);
    // Five points a line (the start and four games): TOR ends two games up, the highest.
    const std::regex points("points=\"([^\"]+)\"");
    std::smatch first;
    ASSERT_TRUE(std::regex_search(svg, first, points));
    EXPECT_EQ(count(first[1], ","), 5);
}

TEST(SiteCharts, DifferentialBarsAndTheCareerLineSplitAtAGap) {
    const Bar bars[] = {{"TOR", 62}, {"MIN", -78}};
    const std::string svg = differentialChart({"d", "AL", "Run differential."}, bars);
    EXPECT_EQ(count(svg, "<rect class=\"pos\""), 1);
    EXPECT_EQ(count(svg, "<rect class=\"neg\""), 1);
    EXPECT_NE(svg.find(">+62</text>"), std::string::npos);
    EXPECT_NE(svg.find(">-78</text>"), std::string::npos);

    // The 2003 season has no value, so the career line breaks there into two polylines: 2001 to
    // 2002 and 2004 to 2005. Only the four seasons with a value get a circle, and each circle's
    // title is "season: shown text".
    const SparkPoint points[] = {{"2001", 0.8, ".800"},
                                 {"2002", 0.85, ".850"},
                                 {"2003", std::nullopt, "\u2013"},
                                 {"2004", 0.9, ".900"},
                                 {"2005", 0.7, ".700"}};
    const std::string career = careerChart({"c", "OPS", "OPS by season."}, points, true);
    EXPECT_EQ(count(career, "<polyline"), 2);
    EXPECT_EQ(count(career, "<circle"), 4);
    EXPECT_NE(career.find("<title>2004: .900</title>"), std::string::npos);
    EXPECT_NE(career.find(">.700</text>"), std::string::npos);  // the end label
}

// Appends to keys 0 and 2 alternate, yet reading key 2 yields only its own three chunks, in the
// order written. Key 1 is never written and stays empty.
TEST(SiteChunks, ReadBackInTheOrderWrittenKeyByKey) {
    ScratchFolder folder;
    ChunkChains chains(folder.path().string(), 3);
    for (int round = 0; round < 3; ++round) {
        for (std::size_t key : {0u, 2u}) {
            ChunkWriter chunk;
            chunk.number(-round * 1000000007LL);
            chunk.text("key " + std::to_string(key));
            // The optional text is present only in round 1, which checks both the present and the
            // absent encoding.
            chunk.optionalText(round == 1 ? std::optional<std::string>("x") : std::nullopt);
            chains.append(key, chunk.bytes());
        }
    }
    EXPECT_TRUE(chains.empty(1));
    const auto chunks = chains.read(2);
    ASSERT_EQ(chunks.size(), 3u);
    for (int round = 0; round < 3; ++round) {
        ChunkReader reader(chunks[static_cast<std::size_t>(round)]);
        EXPECT_EQ(reader.number(), -round * 1000000007LL);
        EXPECT_EQ(reader.text(), "key 2");
        EXPECT_EQ(reader.optionalText().has_value(), round == 1);
        // Once every field is read the reader is at its end, and reading another number throws
        // FileFault.
        EXPECT_TRUE(reader.atEnd());
        EXPECT_THROW(reader.number(), FileFault);
    }
}

}  // namespace
}  // namespace boxtally::testing
