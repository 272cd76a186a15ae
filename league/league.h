// A league as the program uses it: its seasons in order, each with its leagues, divisions
// and teams resolved against the names its statistics files hold, and its persons. Made
// once by readLeague, which checks the league file against the seasons' files; what is
// computed from the seasons (standings, player lines, careers) works on it.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "league/league_file.h"
#include "league/person_directory.h"
#include "league/season_names.h"

namespace boxtally {

// A team that plays in a season. Team names are the stored names as the exports show them
// (trailing blanks and zero bytes trimmed, UTF-8); one stored name is one team across the
// seasons.
struct SeasonTeam {
    std::string storedName;
    std::string name;                      // the league file's display name, or the stored name
    std::string code;                      // the league file's code; empty when it gives none
    std::size_t league = 0, division = 0;  // where it stands in its season
};

struct SeasonDivision {
    std::string name;
    std::vector<std::size_t> teams;  // into Season::teams, in the league file's order
};

struct SeasonLeague {
    std::string name, code;
    std::vector<SeasonDivision> divisions;  // those with a team in the season
};

struct Season {
    std::string label;
    // The statistics files' base name with the league file's folder in front (the name
    // the report's sections take), and the three files as found.
    std::string baseName;
    SeasonFiles files;
    std::vector<SeasonLeague> leagues;  // those with a team in the season, in the file's order
    // Every team of the season: each stands in one division. League by league, division by
    // division, in the league file's order.
    std::vector<SeasonTeam> teams;
    std::map<std::string, std::size_t, std::less<>> teamIndexes;  // stored name -> teams

    std::optional<std::size_t> teamIndex(std::string_view storedName) const {
        auto found = teamIndexes.find(storedName);
        return found == teamIndexes.end() ? std::nullopt : std::optional(found->second);
    }
};

struct League {
    std::string fileName;  // as given
    std::string name;
    QualifyMinimums qualify;
    std::vector<Season> seasons;  // oldest first
    // Every person of every season: personOf(season, stored team, stored player) gives a
    // line's person.
    PersonDirectory persons;
};

// Reads the league file (found whatever its letter case) and its seasons' names. Throws
// FileFault: "FILE:LINE: what is wrong" for the league file's faults, those of reading
// any file as they read.
League readLeague(const std::string& fileName);

}  // namespace boxtally
