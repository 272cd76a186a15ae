// The league's web site as data: plain structs that the league's computed seasons are
// poured into, one season at a time, and that the pages are made from. They hold sums
// and what only the league can work out (OPS+, ERA+, who qualifies, the leader lists);
// the site works out the plain rates itself with the exports' exact arithmetic, so that
// a page and an export never disagree.
//
// Text is UTF-8 as the exports show stored names; the site escapes it wherever it goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reports/season_lines.h"

namespace boxtally::site {

using PersonIndex = std::size_t;  // into SiteLeague::persons
using TeamIndex = std::size_t;    // into SiteLeague::teams

// A player across teams and seasons.
struct SitePerson {
    std::string name;  // the stored name: "Robinson, Jeff"
    std::string id;    // the league's id, a slug ("robinson-jeff-2"): his page's name
};

// A team across seasons: one stored name.
struct SiteTeam {
    std::string
        storedName;  // its page's name comes from it, so it stays when the display name changes
};

// Where a download's bytes go, a block at a time.
using ByteSink = std::function<void(std::string_view bytes)>;

// A file offered for download: the season's report, its CSV and JSON, the league's JSON.
struct Download {
    std::string fileName;  // in downloads/: lowercase letters, digits, '-', one '.' ("1992.prn")
    std::string label;     // what the link says: "Report (PRN)"
    std::function<void(const ByteSink&)> write;
};

// What is known before the first season: the league's name, its seasons' labels, and
// every person and team of every season, in the order the seasons first hold them
// (page names are given in that order, so an older season's never change).
struct SiteLeague {
    std::string name;
    std::vector<std::string> seasonLabels;  // oldest first
    std::vector<SitePerson> persons;
    std::vector<SiteTeam> teams;
    std::vector<Download> downloads;  // the league's own (its JSON)
};

// A team as one season shows it.
struct SeasonTeam {
    TeamIndex team = 0;
    std::string name;  // the display name: "Toronto Blue Jays"
    std::string code;  // "TOR"; empty when the league gives none
};

struct StandingRow {
    std::size_t team = 0;  // into SeasonData::teams
    long long wins = 0, losses = 0, runs = 0, runsAllowed = 0;
    long long gamesBehindHalves = 0;  // behind the division's first, in half games
    std::optional<long long> pythagWins, pythagLosses;
    char streakKind = ' ';  // 'W', 'L'; ' ' without a game
    long long streakLength = 0;
    int lastTenWins = 0, lastTenLosses = 0;
    std::string results;  // the team's games in order, 'W' or 'L' each: the standings race
};

struct SeasonDivision {
    std::string name;
    std::vector<StandingRow> standings;  // first place first
};

// One place of a leader list; season lists name the season's team, records the season.
struct LeaderEntry {
    PersonIndex person = 0;
    std::string team;                       // as shown: a code, a name, or "TOT"
    std::optional<std::size_t> seasonTeam;  // into that season's teams, for a link
    std::optional<std::size_t> season;      // into SiteLeague::seasonLabels (records)
    std::string value;                      // as the page shows it: ".313", "246.2", "2.18"
};

struct LeaderList {
    std::string title;  // "Batting average"
    std::string basis;  // the minimum, "At least 502 PA"; empty without one
    bool pitching = false;
    std::vector<LeaderEntry> entries;  // first place first; ties as the league breaks them
};

struct SeasonLeague {
    std::string name, code;
    std::vector<SeasonDivision> divisions;
    std::vector<LeaderList> leaders;
};

// A pitcher's sums; outs are innings in thirds.
struct PitchingSums {
    long long outs = 0, wins = 0, losses = 0, saves = 0, runs = 0, earnedRuns = 0, hits = 0,
              walks = 0, strikeOuts = 0;
};

// What a player's line of a season is: his line with one team, or the total of a season
// on two or more (the team lines follow it on his page).
struct LineOwner {
    PersonIndex person = 0;
    std::size_t team = 0;               // into SeasonData::teams; unused for a total
    bool total = false;                 // his season on every team together ("TOT")
    std::vector<std::size_t> teams;     // a total's teams, in the order he played for them
    std::optional<std::size_t> league;  // into SeasonData::leagues; none for a total across leagues
    bool qualified = false;             // reaches the league's minimum for the rate lists
};

struct SeasonBatting {
    LineOwner owner;
    BattingTotals sums{};                // in record order (BatterRecord::Count)
    std::optional<std::string> opsPlus;  // a whole number, "112"; none without a value
};

struct SeasonPitching {
    LineOwner owner;
    PitchingSums sums;
    std::optional<std::string> eraPlus;
};

struct SeasonData {
    std::size_t index = 0;  // into SiteLeague::seasonLabels
    // The date of the season's pages: the newest modification time of its files, in
    // seconds since 1970 (SOURCE_DATE_EPOCH in its place when set: see seasonDate()).
    std::int64_t date = 0;
    std::vector<SeasonTeam> teams;
    std::vector<SeasonLeague> leagues;
    // Team by team in the order of the teams, each team's players as the report orders
    // them; a total line anywhere in the season (it is shown before his team lines).
    std::vector<SeasonBatting> batting;
    std::vector<SeasonPitching> pitching;
    std::vector<Download> downloads;
};

// What only the whole league gives: career OPS+ and ERA+ (his seasons' league averages
// weighted by his plate appearances or outs), career leaders and single-season records.
struct CareerPlus {
    std::optional<std::string> opsPlus, eraPlus;
};

struct AllTime {
    std::vector<CareerPlus> careers;  // by person; a person beyond it has none
    std::string careerBasis;          // the career minimums, "At least 3000 PA or 1000 IP"
    std::vector<LeaderList> careerLeaders;
    std::vector<LeaderList> records;  // entries name their season
};

// A whole league at once, for a small league and the tests: buildSite() pours it in
// season by season as a league's run does.
struct SiteModel {
    SiteLeague league;
    std::vector<SeasonData> seasons;  // oldest first, as league.seasonLabels
    AllTime allTime;
};

// The newest modification time of the files, or SOURCE_DATE_EPOCH when it is set.
// Throws FileFault when a file cannot be looked at.
std::int64_t seasonDate(const std::vector<std::string>& files);

}  // namespace boxtally::site
