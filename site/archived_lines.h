// What the site keeps of a season for the pages written at the end: each player's lines
// of the season (his page) and each team's record and roster (its page), encoded for the
// work file's chains and read back.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "site/site_model.h"

namespace boxtally::site {

// A line of a player's page.
struct PlayerLine {
    std::size_t season = 0;
    bool pitching = false;
    bool total = false;
    TeamIndex team = 0;               // unused for a total
    std::string teamShown, teamName;  // "TOR", "Toronto Blue Jays"; a total's "TOT"
    std::string league;               // the league's code (or name); a total's may be "AL/NL"
    BattingTotals batting{};
    PitchingSums pitchingSums;
    std::optional<std::string> plus;  // OPS+ or ERA+
};

// A line of a team's roster for a season.
struct RosterLine {
    PersonIndex person = 0;
    BattingTotals batting{};
    PitchingSums pitchingSums;
    std::optional<std::string> plus;
};

// A team's season: its record, where it finished, its roster.
struct TeamSeasonRecord {
    std::size_t season = 0;
    std::string name, code, league, division;
    long long place = 0, wins = 0, losses = 0, runs = 0, runsAllowed = 0, gamesBehindHalves = 0;
    std::vector<RosterLine> batting, pitching;
};

std::string encodePlayerSeason(const std::vector<PlayerLine>& lines);
std::vector<PlayerLine> decodePlayerSeason(const std::string& chunk);

std::string encodeTeamSeason(const TeamSeasonRecord& record);
TeamSeasonRecord decodeTeamSeason(const std::string& chunk);

// How a season shows a team: its code, else its name.
std::string teamShown(const SeasonTeam& team);

}  // namespace boxtally::site
