// The CSV, JSON and HTML writers on small hand-made seasons handed over as the walk
// hands them: quoting, escaping and the formula guard, null rates, and what each format
// holds for each section's mode.
#include <gtest/gtest.h>

#include <cstring>
#include <nlohmann/json.hpp>

#include "reports/exports/csv_writer.h"
#include "reports/exports/html_writer.h"
#include "reports/exports/json_writer.h"
#include "tests/season_rows.h"

namespace boxtally {
namespace {

using boxtally::testing::replaySeason;
using boxtally::testing::SeasonRows;

// Builds a key of the fixed-width layout the writers read: blank-filled, the team name in the
// first teamNameLength bytes and the player name after it, each cut to its length. For example,
// "A&B" fills three bytes and blanks pad the rest of the team part.
PlayerKey keyOf(const std::string& team, const std::string& player) {
    PlayerKey key;
    key.fill(' ');
    std::memcpy(key.data(), team.data(), std::min(team.size(), teamNameLength));
    std::memcpy(key.data() + teamNameLength, player.data(),
                std::min(player.size(), playerNameLength));
    return key;
}

TeamLine teamLine(const std::string& name, long long wins, long long losses) {
    TeamLine team;
    team.teamName.fill(' ');
    std::memcpy(team.teamName.data(), name.data(), name.size());
    team.wins = wins;
    team.losses = losses;
    // The win share is worked in double, then narrowed to float. 10 and 5 give 0.6666…, which the
    // CSV prints as 0.667; 13 and 7 give 0.650.
    team.pct = static_cast<float>(static_cast<double>(wins) / static_cast<double>(wins + losses));
    // Every team gets the same 40 runs and 43 allowed, so each standings row shows a run
    // differential of -3.
    team.runs = 40;
    team.runsAllowed = 43;
    return team;
}

// Names that need quoting, escaping or the formula guard; one batter without at-bats
// and one pitcher without outs.
SeasonRows oddSeason() {
    SeasonRows rows;
    // This clock supplies the report's date that the HTML test looks for on the page.
    rows.clock = {2001, 9, 9, 1, 46, 40, 0};
    rows.teams = {teamLine("A&B", 10, 5), teamLine("=Owls", 13, 7)};
    // Both sections are full, so every file and list gets rows unless a test changes the plan.
    rows.plan = {SectionContent::full, SectionContent::full};
    BattingLine batter;
    batter.key = keyOf("A&B", "<i>x</i>");
    batter.totals[BatterRecord::atBats] = 16;
    batter.totals[BatterRecord::hits] = 5;
    // 5 hits in 16 at-bats is 0.3125. It prints as 0.313, and OBP plus SLG is 0.3125 + 0.3125 =
    // 0.625 as OPS.
    batter.average = static_cast<float>(5.0 / 16.0);
    // The second batter has all-zero totals, so its rates have no at-bats to divide by. They come
    // out as empty CSV cells and JSON nulls.
    rows.battingLines = {batter, BattingLine{keyOf("=Owls", "Say \"Hey\", Joe"), {}, 0.0f}};
    PitchingLine pitcher;
    pitcher.key = keyOf("=Owls", "-Lefty");
    // Earned runs with zero outs give ERA, WHIP, K/9 and BB/9 no denominator. All four are empty
    // in the CSV and null in the JSON.
    pitcher.totals.earnedRuns = 4;
    rows.pitchingLines = {pitcher};
    BattingLeaders leaders;
    // Only the average board gets an entry. The other leader lists stay empty.
    leaders.average.offerLeader(batter.average, batter.key);
    rows.battingBoard = leaders;
    return rows;
}

// An output that keeps what it is given.
struct Kept {
    std::string bytes;
    // The sink lambda captures this, so a Kept must stay where it was built. A copy would still
    // append to the original's bytes.
    ExportOutput output{[this](std::string_view more) { bytes.append(more); }};
    std::string take() {
        // Flushes first so that whatever the output still holds reaches bytes before they are
        // returned.
        output.flush();
        return bytes;
    }
};

struct CsvFiles {
    std::string standings, batting, pitching;
};

CsvFiles csvOf(const SeasonRows& rows) {
    Kept standings, batting, pitching;
    // Standings go by reference and the batting and pitching outputs as pointers. replaySeason
    // then hands the writer the rows in the walk's order.
    CsvWriter writer(standings.output, &batting.output, &pitching.output);
    replaySeason(rows, writer);
    return {standings.take(), batting.take(), pitching.take()};
}

std::string jsonOf(const SeasonRows& rows, std::string_view season) {
    Kept page;
    // The generated time is pinned to zero seconds, so the JSON test can compare it exactly.
    JsonWriter writer(page.output, season, std::chrono::sys_seconds(std::chrono::seconds(0)));
    replaySeason(rows, writer);
    return page.take();
}

std::string htmlOf(const SeasonRows& rows, std::string_view season) {
    Kept page;
    HtmlWriter writer(page.output, season);
    replaySeason(rows, writer);
    return page.take();
}

// A cell starting with =, +, - or @ gets a leading apostrophe first. Quoting follows for a comma,
// a quote or a leading blank, with inner quotes doubled. So "=a,b" becomes '=a,b and then quoted,
// while "a=b" passes untouched because the = is not first.
TEST(CsvExport, TextCellsAreGuardedThenQuoted) {
    const std::pair<std::string, std::string> cases[] = {
        {"Owls", "Owls"},
        {"", ""},
        {"M\u00FCller", "M\u00FCller"},
        {"Zeller, Max", "\"Zeller, Max\""},
        {"Say \"Hey\"", "\"Say \"\"Hey\"\"\""},
        {"=SUM(A1)", "'=SUM(A1)"},
        {"+1", "'+1"},
        {"-Lefty", "'-Lefty"},
        {"@home", "'@home"},
        {"=a,b", "\"'=a,b\""},
        {" Ray", "\" Ray\""},  // a leading blank survives importers that trim
        {"a=b", "a=b"},
    };
    for (const auto& [text, cell] : cases) EXPECT_EQ(csvTextCell(text), cell) << text;
}

// Lines end in CRLF. Text cells are guarded but numbers such as -0.5 and -3 are not. Under
// leadersOnly the batting file keeps only its header row.
TEST(CsvExport, FilesHaveAHeaderRowCrLfAndNumbersNeverGuarded) {
    const CsvFiles files = csvOf(oddSeason());
    EXPECT_EQ(files.standings,
              "team,wins,losses,pct,games_behind,runs,hits,errors,runs_allowed,run_differential\r\n"
              "A&B,10,5,0.667,0,40,0,0,43,-3\r\n"
              "'=Owls,13,7,0.650,-0.5,40,0,0,43,-3\r\n");
    EXPECT_EQ(files.batting, "team,player,ab,r,h,2b,3b,hr,rbi,bb,so,sb,cs,err,avg,obp,slg,ops\r\n"
                             "A&B,<i>x</i>,16,0,5,0,0,0,0,0,0,0,0,0,0.313,0.313,0.313,0.625\r\n"
                             "'=Owls,\"Say \"\"Hey\"\", Joe\",0,0,0,0,0,0,0,0,0,0,0,0,,,,\r\n");
    EXPECT_EQ(files.pitching, "team,player,ip,outs,w,l,s,r,er,h,bb,so,era,whip,k9,bb9\r\n"
                              "'=Owls,'-Lefty,0.0,0,0,0,0,0,4,0,0,0,,,,\r\n");
    SeasonRows leadersOnly = oddSeason();
    leadersOnly.plan.batting = SectionContent::leadersOnly;
    EXPECT_EQ(csvOf(leadersOnly).batting,
              "team,player,ab,r,h,2b,3b,hr,rbi,bb,so,sb,cs,err,avg,obp,slg,ops\r\n");
}

TEST(JsonExport, StringsEscapeQuotesBackslashesAndControlCharacters) {
    const std::pair<std::string, std::string> cases[] = {
        {"Owls", "\"Owls\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"\x01\x1F\n\r\t\b\f", "\"\\u0001\\u001f\\n\\r\\t\\b\\f\""},
        {"\u00FC\u263A", "\"\u00FC\u263A\""},  // non-ASCII stays UTF-8
        {"caf\xE9", "\"caf\uFFFD\""},          // a byte that is no UTF-8
        {"</script>", "\"</script>\""},
    };
    for (const auto& [text, json] : cases) EXPECT_EQ(jsonString(text), json) << text;
}

// Covers a negative count (one second before zero) and the last second the four-digit year format
// can hold.
TEST(JsonExport, GeneratedTimeIsIso8601Utc) {
    const std::pair<long long, std::string> cases[] = {
        {0, "1970-01-01T00:00:00Z"},
        {1000000000, "2001-09-09T01:46:40Z"},
        {-1, "1969-12-31T23:59:59Z"},
        {253402300799, "9999-12-31T23:59:59Z"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(isoUtcTime(std::chrono::sys_seconds(std::chrono::seconds(seconds))), text);
}

// Rates are numbers rounded to three places, innings is a string, and the season text with its
// quote comes back intact.
TEST(JsonExport, DocumentParsesWithNumbersAsNumbersAndMissingRatesAsNull) {
    const auto json = nlohmann::json::parse(jsonOf(oddSeason(), "TEAM\"93"));
    EXPECT_EQ(json["season"], "TEAM\"93");
    EXPECT_EQ(json["generated"], "1970-01-01T00:00:00Z");
    EXPECT_EQ(json["standings"][1]["team"], "=Owls");  // no guard outside CSV
    EXPECT_EQ(json["standings"][1]["gamesBehind"], -0.5);
    EXPECT_EQ(json["standings"][0]["pct"], 0.667);
    const auto& batter = json["batting"][0];
    EXPECT_EQ(batter["player"], "<i>x</i>");
    EXPECT_EQ(batter["atBats"], 16);
    EXPECT_EQ(batter["avg"], 0.313);
    EXPECT_TRUE(json["batting"][1]["avg"].is_null());
    EXPECT_EQ(json["batting"][1]["player"], "Say \"Hey\", Joe");
    const auto& pitcher = json["pitching"][0];
    EXPECT_EQ(pitcher["outs"], 0);
    EXPECT_EQ(pitcher["innings"], "0.0");
    for (const char* rate : {"era", "whip", "k9", "bb9"})
        EXPECT_TRUE(pitcher[rate].is_null()) << rate;
    // With both sections full there are 14 leader lists. The first is the average board, whose
    // title carries its minimum of 1 AB.
    ASSERT_EQ(json["leaders"].size(), 14u);
    EXPECT_EQ(json["leaders"][0]["title"], "Batting Avg (Based on 1 AB)");
    EXPECT_EQ(json["leaders"][0]["minimum"], 1);
    EXPECT_EQ(json["leaders"][0]["entries"][0]["value"], 0.313);
    EXPECT_EQ(json["leaders"][1]["title"], "Runs");
    // A board without a minimum writes null, and one with no offers writes an empty entries list.
    EXPECT_TRUE(json["leaders"][1]["minimum"].is_null());
    EXPECT_TRUE(json["leaders"][1]["entries"].empty());
}

// Even an absent section keeps its key as an empty array, so readers never meet a missing list.
TEST(JsonExport, SectionsLeftOutGiveEmptyLists) {
    SeasonRows rows;
    rows.plan = {SectionContent::absent, SectionContent::absent};
    const auto json = nlohmann::json::parse(jsonOf(rows, ""));
    for (const char* list : {"standings", "batting", "pitching", "leaders"}) {
        EXPECT_TRUE(json[list].is_array()) << list;
        EXPECT_TRUE(json[list].empty()) << list;
    }
    // Leaders only: the players' lists empty, the leader lists there.
    rows = oddSeason();
    rows.plan = {SectionContent::leadersOnly, SectionContent::absent};
    const auto leaders = nlohmann::json::parse(jsonOf(rows, ""));
    EXPECT_TRUE(leaders["batting"].empty());
    EXPECT_TRUE(leaders["pitching"].empty());
    // Batting leaders alone give nine lists, against 14 when both sections are full.
    EXPECT_EQ(leaders["leaders"].size(), 9u);
}

// The five markup characters become entities. Control bytes such as 0x01 and 0x7F, and bytes that
// are not UTF-8, become U+FFFD.
TEST(HtmlExport, TextIsEscaped) {
    const std::pair<std::string, std::string> cases[] = {
        {"<i>x</i>", "&lt;i&gt;x&lt;/i&gt;"},
        {"A&B \"q\" 'a'", "A&amp;B &quot;q&quot; &#39;a&#39;"},
        {"\u00FC\u263A", "\u00FC\u263A"},
        {"a\x01"
         "b\x7F",
         "a\uFFFDb\uFFFD"},
        {"caf\xE9", "caf\uFFFD"},
    };
    for (const auto& [text, html] : cases) EXPECT_EQ(htmlText(text), html) << text;
}

// No "<i>" or "<b>" anywhere shows that both the player name and the season title were escaped.
// The last loop checks the page names no outside resource.
TEST(HtmlExport, NamesShowTheirCharactersAndThePageFetchesNothing) {
    const std::string page = htmlOf(oddSeason(), "<b>93</b>");
    EXPECT_NE(page.find("&lt;i&gt;x&lt;/i&gt;"), std::string::npos);
    EXPECT_EQ(page.find("<i>"), std::string::npos);
    EXPECT_EQ(page.find("<b>"), std::string::npos);
    EXPECT_NE(page.find("<title>&lt;b&gt;93&lt;/b&gt;"), std::string::npos);
    EXPECT_NE(page.find("A&amp;B"), std::string::npos);
    EXPECT_NE(page.find("09-09-2001"), std::string::npos);  // the report's date
    for (const char* fetch : {"src=", "http:", "https:", "url(", "@import"})
        EXPECT_EQ(page.find(fetch), std::string::npos) << fetch;
}

// oddSeason has batters on two teams but pitchers on only one. So with full sections
// batting-team-2 exists and batting-team-3 does not, while pitching stops at team 1.
TEST(HtmlExport, EachSectionModeShowsItsParts) {
    struct Case {
        SectionContent batting, pitching;
        std::vector<std::string> present, absent;
    };
    // A leadersOnly section keeps only its leaders block: no section id and no team ids. Standings
    // appear in every mode.
    const Case cases[] = {
        {SectionContent::full,
         SectionContent::full,
         {"id=\"batting\"", "id=\"batting-team-2\"", "id=\"batting-leaders\"", "id=\"pitching\"",
          "id=\"pitching-team-1\"", "id=\"pitching-leaders\""},
         {"id=\"batting-team-3\"", "id=\"pitching-team-2\""}},
        {SectionContent::leadersOnly,
         SectionContent::absent,
         {"id=\"batting-leaders\""},
         {"id=\"batting\"", "id=\"batting-team-1\"", "id=\"pitching\"", "id=\"pitching-leaders\""}},
        {SectionContent::absent,
         SectionContent::leadersOnly,
         {"id=\"pitching-leaders\""},
         {"id=\"batting\"", "id=\"batting-leaders\"", "id=\"pitching\""}},
    };
    for (const Case& c : cases) {
        SeasonRows rows = oddSeason();
        rows.plan = {c.batting, c.pitching};
        const std::string page = htmlOf(rows, "x");
        EXPECT_NE(page.find("id=\"standings\""), std::string::npos);
        for (const std::string& part : c.present)
            EXPECT_NE(page.find(part), std::string::npos) << part;
        for (const std::string& part : c.absent)
            EXPECT_EQ(page.find(part), std::string::npos) << part;
    }
}

}  // namespace
}  // namespace boxtally
