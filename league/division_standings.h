// A season's standings, division by division, from its game results file. Games are
// decided as the report's standings decide them; streaks and the last ten games follow
// the order of the game records.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "league/league.h"

namespace boxtally {

struct TeamStanding {
    std::size_t team = 0;  // into Season::teams
    long long wins = 0, losses = 0, runs = 0, runsAllowed = 0;
    long long gamesBehindHalves = 0;  // behind the division's first, in half games
    // Pythagorean record: G x RS^1.83 / (RS^1.83 + RA^1.83), halves up, and G less that.
    // None without a run scored or allowed.
    std::optional<long long> pythagWins, pythagLosses;
    char streakKind = ' ';  // 'W' or 'L'; ' ' without a game
    long long streakLength = 0;
    int lastTenWins = 0, lastTenLosses = 0;
    long long oneRunWins = 0, oneRunLosses = 0;
    long long shutouts = 0;  // games won allowing no run

    long long runDifferential() const { return runs - runsAllowed; }
};

struct DivisionStandings {
    std::size_t league = 0, division = 0;  // into Season::leagues and its divisions
    // Highest winning percentage first (teams without a game last); equal percentages
    // keep the order in which the game records first name the teams, as the report does.
    std::vector<TeamStanding> teams;
};

// Every division of the season, league by league. Throws FileFault when the game results
// cannot be read, or name a team the season does not have (the file changed since the
// league was read).
std::vector<DivisionStandings> divisionStandings(const Season& season);

// The most games any team of the league played: a team game, to which the leaders'
// minimums per game are held.
long long mostGamesPlayed(const std::vector<DivisionStandings>& standings, std::size_t league);

// A team's season record, for its season-by-season history.
struct TeamSeason {
    std::string season;      // the label
    std::string storedName;  // the team
    long long wins = 0, losses = 0;
};

std::vector<TeamSeason> teamSeasons(const Season& season,
                                    const std::vector<DivisionStandings>& standings);

}  // namespace boxtally
