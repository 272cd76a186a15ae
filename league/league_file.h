// What a league file says, read from its TOML as written, each entry with its line for
// the messages. Reading checks the file on its own (its keys and their types, the
// minimums, the codes, labels and alignments that repeat); what needs the seasons'
// files (the names stored in them) is checked by readLeague.
//
//   name = "Major Leagues"                                  required
//   [teams]  "Blue Jays" = { name = "Toronto Blue Jays", code = "TOR" }
//   [qualify]  plate_appearances_per_game, innings_per_game, career_plate_appearances,
//              career_innings                               minimums, 0 or more
//   [[league]] name, code; [[league.division]] name, teams  every season's alignment
//   [[season]] label, stats; [[season.league]] ...          oldest first; its own alignment
//   [[person]] name, id, stints = [{ season, team }]        one more person under a name
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/file_fault.h"

namespace boxtally {

// Text of the file and the line it stands on (from 1).
struct TextAt {
    std::string text;
    int line = 0;
};

struct DivisionEntry {
    TextAt name;
    std::vector<TextAt> teams;  // stored team names
};

struct LeagueEntry {
    TextAt name;
    std::string code;
    std::vector<DivisionEntry> divisions;
};

// A season's leagues and their divisions; no team stands in two divisions of one.
using Alignment = std::vector<LeagueEntry>;

// [teams]: a stored name's display name and code (either may be empty: not given).
struct TeamEntry {
    TextAt storedName;
    std::string name, code;
};

struct SeasonEntry {
    int line = 0;  // its [[season]]
    TextAt label;
    TextAt stats;  // the base name of its statistics files, as written
    bool hasOwnAlignment = false;
    Alignment alignment;
};

struct StintEntry {
    TextAt season;  // a season's label
    TextAt team;    // a stored team name
};

struct PersonEntry {
    int line = 0;
    TextAt name;  // the stored player name (trimmed)
    TextAt id;    // empty when not given
    std::vector<StintEntry> stints;
};

// The minimums to qualify for the leaders (defaults as the league file documents them).
struct QualifyMinimums {
    double plateAppearancesPerGame = 3.1;
    double inningsPerGame = 1.0;
    double careerPlateAppearances = 3000;
    double careerInnings = 1000;
};

struct LeagueFile {
    std::string fileName;  // as given: the messages name it so
    std::string name;
    std::vector<TeamEntry> teams;
    QualifyMinimums qualify;
    Alignment alignment;  // of every season without its own; may be empty
    std::vector<SeasonEntry> seasons;
    std::vector<PersonEntry> persons;
};

// Reads a league file (found whatever its letter case). Throws FileFault: the faults of
// reading it, and every fault of its contents as one line "FILE:LINE: what is wrong".
LeagueFile readLeagueFile(const std::string& fileName);

// The same from the file's text; fileName names it in the messages.
LeagueFile parseLeagueFile(std::string_view text, const std::string& fileName);

// The fault "FILE:LINE: what", as every message about a league file's contents reads.
FileFault leagueFileFault(const std::string& fileName, int line, const std::string& what);

}  // namespace boxtally
