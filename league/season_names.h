// The names a season's statistics files hold, for checking a league file against them
// and for knowing every person before the season is walked.
#pragma once

#include <functional>
#include <string>

#include "reports/stat_records.h"

namespace boxtally {

// A season's three files, as found on disk.
struct SeasonFiles {
    std::string games, batting, pitching;  // .sts, .stb, .stp
};

// Calls onTeam with every team name, as the exports show it (trailing blanks and zero
// bytes trimmed, in UTF-8), in the order the files first hold them (game results, batting,
// pitching): each stored spelling once, spellings that differ only in trailing bytes as
// the same name again. Calls onPlayer with the key (team and player, as stored) of every
// batting and pitching record, in the files' order. Throws FileFault when a file cannot be
// read.
void scanSeasonNames(const SeasonFiles& files,
                     const std::function<void(const std::string&)>& onTeam,
                     const std::function<void(const PlayerKey&)>& onPlayer);

}  // namespace boxtally
