// The names a season's statistics files hold, for checking a league file against them
// and for knowing every person before the season is walked.
#pragma once

#include <functional>
#include <string>

namespace boxtally {

// A season's three files, as found on disk.
struct SeasonFiles {
    std::string games, batting, pitching;  // .sts, .stb, .stp
};

// Calls onTeam with every team name and onPlayer with every player and his team, as the
// exports show them (trailing blanks and zero bytes trimmed, in UTF-8), in the order the
// files first hold them: game results, batting, pitching. Each stored spelling comes
// once; spellings that differ only in trailing bytes come as the same name again.
// Throws FileFault when a file cannot be read.
void scanSeasonNames(
    const SeasonFiles& files, const std::function<void(const std::string&)>& onTeam,
    const std::function<void(const std::string& team, const std::string& player)>& onPlayer);

}  // namespace boxtally
