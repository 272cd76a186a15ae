// The bundled 1992 season's league file: its divisions' standings are the published 1992
// standings, its teams carry their full names, and its three shared names are split.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <tuple>

#include "league/division_standings.h"
#include "league/league.h"
#include "tests/test_support.h"

using namespace boxtally;
using namespace boxtally::testing;

namespace {

// Reads the league file bundled in the source tree's samples folder afresh for each test that
// calls it.
League league1992() {
    return readLeague((sourceDir() / "samples/season1992/AL_NL92.league.toml").string());
}

// gamesBehindHalves counts half games. For example, the Brewers at 92-70 against the Blue Jays at
// 96-66 are (4 + 4) / 2 = 4 games behind, stored as 8.
struct Published {
    std::string team;
    long long wins, losses, gamesBehindHalves;
};

// The final 1992 standings as published, division by division, first place first.
const std::map<std::string, std::vector<Published>> published = {
    {"American League East",
     {{"Blue Jays", 96, 66, 0},
      {"Brewers", 92, 70, 8},
      {"Orioles", 89, 73, 14},
      {"Indians", 76, 86, 40},
      {"Yankees", 76, 86, 40},
      {"Tigers", 75, 87, 42},
      {"Red Sox", 73, 89, 46}}},
    {"American League West",
     {{"Athletics", 96, 66, 0},
      {"Twins", 90, 72, 12},
      {"White Sox", 86, 76, 20},
      {"Rangers", 77, 85, 38},
      {"Angels", 72, 90, 48},
      {"Royals", 72, 90, 48},
      {"Mariners", 64, 98, 64}}},
    {"National League East",
     {{"Pirates", 96, 66, 0},
      {"Expos", 87, 75, 18},
      {"Cardinals", 83, 79, 26},
      {"Cubs", 78, 84, 36},
      {"Mets", 72, 90, 48},
      {"Phillies", 70, 92, 52}}},
    {"National League West",
     {{"Braves", 98, 64, 0},
      {"Reds", 90, 72, 16},
      {"Padres", 82, 80, 32},
      {"Astros", 81, 81, 34},
      {"Giants", 72, 90, 52},
      {"Dodgers", 63, 99, 70}}},
};

}  // namespace

TEST(League1992, DivisionStandingsAreThePublishedOnes) {
    const League league = league1992();
    ASSERT_EQ(league.seasons.size(), 1u);
    const Season& season = league.seasons.front();
    // Each entry names its league and division by index into the season. The loop below turns
    // those indexes into the published key, e.g. "American League" + " " + "East".
    const std::vector<DivisionStandings> standings = divisionStandings(season);
    std::map<std::string, std::vector<Published>> found;
    for (const DivisionStandings& division : standings) {
        const SeasonLeague& inLeague = season.leagues[division.league];
        auto& rows = found[inLeague.name + " " + inLeague.divisions[division.division].name];
        // storedName is the short name used by the statistics files and by the published table,
        // not the full name such as "Toronto Blue Jays".
        for (const TeamStanding& team : division.teams)
            rows.push_back({season.teams[team.team].storedName, team.wins, team.losses,
                            team.gamesBehindHalves});
    }
    // There are four divisions on each side, so a division missing from the standings or an extra
    // one stops the test here.
    ASSERT_EQ(found.size(), published.size());
    for (const auto& [division, rows] : published) {
        // Teams tied in the standings may stand in either order.
        auto sorted = [](std::vector<Published> list) {
            // Sorting both lists by games behind and then by name puts tied teams in one order on
            // each side before they are compared row by row. The Indians and Yankees, both at 40
            // half games, are one such pair.
            std::sort(list.begin(), list.end(), [](const Published& a, const Published& b) {
                return std::tie(a.gamesBehindHalves, a.team) <
                       std::tie(b.gamesBehindHalves, b.team);
            });
            return list;
        };
        // operator[] inserts an empty list for a division the standings lack, so the size check
        // below reports it by name.
        const std::vector<Published>& actual = found[division];
        ASSERT_EQ(actual.size(), rows.size()) << division;
        // The standings must themselves run first place first: within a division, games behind
        // never decreases from one row to the next.
        for (std::size_t i = 1; i < actual.size(); ++i)
            EXPECT_LE(actual[i - 1].gamesBehindHalves, actual[i].gamesBehindHalves) << division;
        const std::vector<Published> expected = sorted(rows), got = sorted(actual);
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(got[i].team, expected[i].team) << division;
            EXPECT_EQ(got[i].wins, expected[i].wins) << expected[i].team;
            EXPECT_EQ(got[i].losses, expected[i].losses) << expected[i].team;
            EXPECT_EQ(got[i].gamesBehindHalves, expected[i].gamesBehindHalves) << expected[i].team;
        }
    }
}

TEST(League1992, TeamsHaveTheirFullNamesAndTheSharedNamesAreSplit) {
    const League league = league1992();
    EXPECT_EQ(league.name, "Major Leagues");
    const Season& season = league.seasons.front();
    EXPECT_EQ(season.label, "1992");
    // The four divisions hold 7 + 7 + 6 + 6 = 26 teams.
    ASSERT_EQ(season.teams.size(), 26u);
    // The team is looked up by its stored short name. The checks then compare its full name, its
    // code, and the league and division it stands in.
    const SeasonTeam& jays = season.teams[season.teamIndex("Blue Jays").value()];
    EXPECT_EQ(jays.name, "Toronto Blue Jays");
    EXPECT_EQ(jays.code, "TOR");
    EXPECT_EQ(season.leagues[jays.league].code, "AL");
    EXPECT_EQ(season.leagues[jays.league].divisions[jays.division].name, "East");

    // Finds the person by team and stored player name, passing 0 as the first argument, and
    // returns that person's id string.
    const auto id = [&](const std::string& team, const std::string& player) {
        return league.persons[league.persons.find(0, team, player).value()].id;
    };
    // Two different players share "Brown, Kevin": the first keeps the plain form and the second
    // gets the "-2" suffix.
    EXPECT_EQ(id("Rangers", "Brown, Kevin"), "brown-kevin");
    EXPECT_EQ(id("Mariners", "Brown, Kevin"), "brown-kevin-2");
    EXPECT_EQ(id("Padres", "Harris, Greg"), "harris-greg");
    EXPECT_EQ(id("Red Sox", "Harris, Greg"), "harris-greg-2");
    EXPECT_EQ(id("Cubs", "Robinson, Jeff"), "robinson-jeff");
    EXPECT_EQ(id("Pirates", "Robinson, Jeff"), "robinson-jeff-2");
    // The Pirates and Rangers "Robinson, Jeff" stints resolve to the same person, who is kept
    // apart from the Cubs' player of that name.
    EXPECT_EQ(id("Rangers", "Robinson, Jeff"), "robinson-jeff-2");
    // A traded player is one person: David Cone, Mets and Blue Jays.
    EXPECT_EQ(id("Mets", "Cone, David"), "cone-david");
    EXPECT_EQ(id("Blue Jays", "Cone, David"), "cone-david");
}
