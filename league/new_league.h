// A starter league file for a folder of seasons (boxtally --new-league DIR): every season
// found there, sorted by name, its teams in one league and one division, for the keeper to
// name, align and split. A season is a base name with its three statistics files, in any
// letter case; the file says which names it left out and why.
#pragma once

#include <string>

namespace boxtally {

// The league file's text, its seasons' base names relative to the folder the league file
// goes into (outputPath's). Throws FileFault when the folder holds no season, and the
// faults of reading the seasons' files.
std::string newLeagueText(const std::string& seasonsFolder, const std::string& outputPath);

// Writes the starter to outputPath (by default league.toml in the folder), made whole and
// renamed into place; never over an existing file ("A file of that name exists already:
// NAME"). Returns the name written.
std::string writeNewLeague(const std::string& seasonsFolder, const std::string& outputPath = "");

}  // namespace boxtally
