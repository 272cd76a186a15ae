// Division standings of a small season whose every figure is worked out by hand: games
// behind in halves, the Pythagorean record, streaks, the last ten, one-run games, shutouts,
// the report's rule for a tied game and its order for equal percentages.
#include <gtest/gtest.h>

#include "league/division_standings.h"
#include "tests/league_fixture.h"

using namespace boxtally;
using namespace boxtally::testing;

namespace {

struct Row {
    std::string team;
    long long wins, losses, runs, runsAllowed, gamesBehindHalves;
    std::optional<long long> pythagWins;
    std::string streak, lastTen;
    long long oneRunWins, oneRunLosses, shutouts;
};

std::vector<Row> rowsOf(const Season& season, const DivisionStandings& division) {
    std::vector<Row> rows;
    for (const TeamStanding& t : division.teams) {
        EXPECT_EQ(t.pythagLosses.has_value(), t.pythagWins.has_value());
        if (t.pythagWins) {
            EXPECT_EQ(*t.pythagWins + *t.pythagLosses, t.wins + t.losses);
        }
        rows.push_back({season.teams[t.team].storedName, t.wins, t.losses, t.runs, t.runsAllowed,
                        t.gamesBehindHalves, t.pythagWins,
                        std::string(1, t.streakKind) + std::to_string(t.streakLength),
                        std::to_string(t.lastTenWins) + "-" + std::to_string(t.lastTenLosses),
                        t.oneRunWins, t.oneRunLosses, t.shutouts});
    }
    return rows;
}

bool operator==(const Row& a, const Row& b) {
    return std::tie(a.team, a.wins, a.losses, a.runs, a.runsAllowed, a.gamesBehindHalves,
                    a.pythagWins, a.streak, a.lastTen, a.oneRunWins, a.oneRunLosses, a.shutouts) ==
           std::tie(b.team, b.wins, b.losses, b.runs, b.runsAllowed, b.gamesBehindHalves,
                    b.pythagWins, b.streak, b.lastTen, b.oneRunWins, b.oneRunLosses, b.shutouts);
}

std::ostream& operator<<(std::ostream& out, const Row& r) {
    return out << r.team << " " << r.wins << "-" << r.losses << " " << r.runs << ":"
               << r.runsAllowed << " gb/2 " << r.gamesBehindHalves << " pythag "
               << (r.pythagWins ? std::to_string(*r.pythagWins) : "none") << " " << r.streak
               << " last " << r.lastTen << " one-run " << r.oneRunWins << "-" << r.oneRunLosses
               << " shutouts " << r.shutouts;
}

}  // namespace

TEST(DivisionStandings, EveryFigureOfASmallSeason) {
    LeagueFolder folder;
    std::string games =
        game("Hawks", 3, "Crows", 2)    // one-run
        + game("Crows", 0, "Hawks", 0)  // a tie: the first team's, a shutout
        + game("Hawks", 5, "Owls", 0) + game("Owls", 2, "Hawks", 1) + game("Hawks", 4, "Crows", 1) +
        game("Hawks", 6, "Moles", 2) + game("Moles", 2, "Bats", 1) + game("Bats", 3, "Moles", 2) +
        game("Moles", 5, "Bats", 5) + game("Dogs", 1, "Cats", 0) + game("Cats", 2, "Dogs", 1);
    // Ants win five, lose one, win six: the last ten are games 3 to 12.
    for (int i = 0; i < 12; ++i)
        games += i == 5 ? game("Bees", 4, "Ants", 3) : game("Ants", 2 + i % 2, "Bees", 1);
    folder.season("S1", games, batter("Yaks", "Solo, Han"));  // Yaks play no game
    folder.league(R"(name = "Small"
[[league]]
name = "Alpha"
  [[league.division]]
  name = "East"
  teams = ["Owls", "Crows", "Hawks"]
  [[league.division]]
  name = "West"
  teams = ["Bats", "Moles"]
[[league]]
name = "Beta"
  [[league.division]]
  name = "Only"
  teams = ["Yaks", "Cats", "Dogs", "Bees", "Ants"]
[[season]]
label = "one"
stats = "S1"
)");
    const League league = readLeague("league.toml");
    const Season& season = league.seasons.front();
    const std::vector<DivisionStandings> standings = divisionStandings(season);
    ASSERT_EQ(standings.size(), 3u);
    // Hawks: W L W L W W. Crows: L W L. Owls: L W. Bats score as many as they allow, in
    // three games: 1.5 Pythagorean wins, up.
    const std::vector<Row> east = {
        {"Hawks", 4, 2, 19, 7, 0, 5, "W2", "4-2", 1, 1, 1},
        {"Owls", 1, 1, 2, 6, 2, 0, "W1", "1-1", 1, 0, 0},
        {"Crows", 1, 2, 3, 7, 3, 1, "L1", "1-2", 0, 1, 1},
    };
    const std::vector<Row> west = {
        {"Moles", 2, 2, 11, 15, 0, 1, "W1", "2-2", 1, 1, 0},
        {"Bats", 1, 2, 9, 9, 1, 2, "L1", "1-2", 1, 1, 0},
    };
    // Dogs and Cats stand even: Dogs, met first, stand first. Yaks have no game.
    const std::vector<Row> only = {
        {"Ants", 11, 1, 30, 15, 0, 9, "W6", "9-1", 6, 1, 0},
        {"Dogs", 1, 1, 2, 2, 10, 1, "L1", "1-1", 1, 1, 1},
        {"Cats", 1, 1, 2, 2, 10, 1, "W1", "1-1", 1, 1, 0},
        {"Bees", 1, 11, 15, 30, 20, 3, "L6", "1-9", 1, 6, 0},
        {"Yaks", 0, 0, 0, 0, 10, std::nullopt, " 0", "0-0", 0, 0, 0},
    };
    EXPECT_EQ(rowsOf(season, standings[0]), east);
    EXPECT_EQ(rowsOf(season, standings[1]), west);
    EXPECT_EQ(rowsOf(season, standings[2]), only);

    EXPECT_EQ(mostGamesPlayed(standings, 0), 6);  // Hawks
    EXPECT_EQ(mostGamesPlayed(standings, 1), 12);

    const std::vector<TeamSeason> teams = teamSeasons(season, standings);
    ASSERT_EQ(teams.size(), 10u);
    EXPECT_EQ(teams.front().season, "one");
    EXPECT_EQ(teams.front().storedName, "Hawks");
    EXPECT_EQ(teams.back().storedName, "Yaks");
    EXPECT_EQ(teams.back().wins + teams.back().losses, 0);
}
