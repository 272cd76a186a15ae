/*
 * Turns a parsed league file into a League, checking it against the names that the seasons'
 * statistics files hold. LeagueBuilder::build works in stages: it locates each season's three
 * files, registers split persons and their stints, and scans every season's team and player names.
 * It then checks the stints and the names the file gives, and sets each season's alignment. The
 * stages depend on their order: the scan needs the split persons, the checks need the scanned
 * names, and stored_ is filled in season order so that it shares its indexes with league.seasons.
 * Every fault is thrown through fail with the league file's name and the line at fault.
 */
#include "league/league.h"

#include <array>
#include <set>

#include "league/message_text.h"
#include "league/slug.h"
#include "platform/path_lookup.h"
#include "reports/exports/export_fields.h"

namespace boxtally {

namespace {

bool isAbsolute(std::string_view path) {
    // A leading slash or backslash, or a drive letter such as "C:", marks an absolute path; any
    // other path is taken beside the league file.
    return path.starts_with('/') || path.starts_with('\\') || (path.size() > 1 && path[1] == ':');
}

// The folder part of a path, with its separator: "" for a name alone.
std::string folderOf(const std::string& path) {
    const std::string withSlash = withSlashes(path);
    const std::size_t slash = withSlash.rfind('/');
    return slash == std::string::npos ? "" : withSlash.substr(0, slash + 1);
}

// The names a season's files hold.
struct StoredNames {
    std::vector<std::string> teams;  // in the order the files first hold them
    // The same names as teams, for lookup; teams keeps the first-seen order.
    std::set<std::string, std::less<>> teamSet;
};

// Builds the League from the file and the seasons' files, checking one against the other.
class LeagueBuilder {
public:
    explicit LeagueBuilder(LeagueFile file) : file_(std::move(file)) {}

    League build() {
        League league;
        league.fileName = file_.fileName;
        league.name = file_.name;
        league.qualify = file_.qualify;
        for (const SeasonEntry& entry : file_.seasons)
            league.seasons.push_back(locate(entry, league));
        // Must come before the scan, which asks hasSplitPerson whether to key a player by his
        // team.
        splitPersons(league);
        for (std::size_t season = 0; season < league.seasons.size(); ++season) scan(league, season);
        // checkStints dereferences seasonIndex and reads stored_, relying on addStint having
        // rejected unknown seasons and on the scan having covered every season.
        checkStints(league);
        checkNamesExist();
        for (std::size_t season = 0; season < league.seasons.size(); ++season)
            align(league.seasons[season], file_.seasons[season], stored_[season]);
        return league;
    }

private:
    [[noreturn]] void fail(int line, const std::string& what) const {
        throw leagueFileFault(file_.fileName, line, what);
    }

    // The season's files, found whatever their letter case beside the league file; none
    // may be an earlier season's.
    Season locate(const SeasonEntry& entry, const League& league) const {
        Season season;
        season.label = entry.label.text;
        const std::string& stats = entry.stats.text;
        season.baseName = isAbsolute(stats) ? stats : folderOf(file_.fileName) + stats;
        // Each extension is paired with the Season field that receives its path, so one loop fills
        // all three.
        const std::array<std::pair<const char*, std::string*>, 3> files = {
            {{".sts", &season.files.games},
             {".stb", &season.files.batting},
             {".stp", &season.files.pitching}}};
        for (const auto& [extension, path] : files) {
            std::optional<std::string> found;
            try {
                found = findExisting(season.baseName + extension);
            } catch (const FileFault& fault) {
                // A lookup fault is thrown again under the season's line in the league file.
                fail(entry.stats.line, "season " + quoted(season.label) + ": " + fault.what());
            }
            // fail does not return, so *found below is read only when a file was found.
            if (!found)
                fail(entry.stats.line, "season " + quoted(season.label) + ": no statistics file " +
                                           season.baseName + extension);
            *path = *found;
        }
        for (const Season& earlier : league.seasons) {
            for (const auto& [extension, path] : files) {
                for (const std::string* other :
                     {&earlier.files.games, &earlier.files.batting, &earlier.files.pitching}) {
                    // Compared with sameFile rather than by name, so two spellings of one file are
                    // caught.
                    if (sameFile(*path, *other))
                        fail(entry.stats.line, "season " + quoted(season.label) + ": " + *path +
                                                   " is a file of season " + quoted(earlier.label) +
                                                   " already");
                }
            }
        }
        return season;
    }

    std::optional<std::size_t> seasonIndex(const std::string& label) const {
        for (std::size_t i = 0; i < file_.seasons.size(); ++i) {
            // Gives the first season with the label, or nullopt when none has it.
            if (file_.seasons[i].label.text == label) return i;
        }
        return std::nullopt;
    }

    // The split persons, those with ids of their own first, and their stints.
    void splitPersons(League& league) const {
        // Entries with their own id are registered on the first pass and those without on the
        // second, so every given id is taken before any person without one is added.
        for (bool givenIds : {true, false}) {
            for (const PersonEntry& entry : file_.persons) {
                if (entry.id.text.empty() == givenIds) continue;
                if (givenIds && (!isSlug(entry.id.text) || isDeviceName(entry.id.text)))
                    fail(entry.id.line, "id " + quoted(entry.id.text) +
                                            " must be lowercase letters and digits, words joined "
                                            "by hyphens, and no device name");
                if (givenIds && league.persons.hasId(entry.id.text))
                    fail(entry.id.line, "id " + quoted(entry.id.text) + " is taken already");
                const PersonIndex person =
                    league.persons.addSplitPerson(entry.name.text, entry.id.text);
                for (const StintEntry& stint : entry.stints) addStint(league, person, stint);
            }
        }
    }

    void addStint(League& league, PersonIndex person, const StintEntry& stint) const {
        const std::optional<std::size_t> season = seasonIndex(stint.season.text);
        if (!season)
            fail(stint.season.line, "no season " + quoted(stint.season.text) + " in this league");
        // A returned owner means another person already holds this season and team stint.
        if (auto owner = league.persons.addStint(person, *season, stint.team.text))
            fail(stint.team.line, "the stint of " + quoted(league.persons[person].name) + " on " +
                                      quoted(stint.team.text) + " in season " +
                                      quoted(stint.season.text) + " is already person " +
                                      quoted(league.persons[*owner].id) + "'s");
    }

    void scan(League& league, std::size_t season) {
        // Appended, so scan must run for the seasons in order for stored_[season] to match.
        StoredNames& names = stored_.emplace_back();
        scanSeasonNames(
            league.seasons[season].files,
            [&](const std::string& team) {
                // insert reports true only for a name not seen before, so teams keeps each name
                // once, in first-seen order.
                if (names.teamSet.insert(team).second) names.teams.push_back(team);
                allTeams_.insert(team);
            },
            [&](const PlayerKey& key) {
                PersonDirectory& persons = league.persons;
                const std::string player = playerNameOf(key);
                // Called to register the line's person; the team name is passed only for a split
                // person.
                persons.personOf(season, persons.hasSplitPerson(player) ? teamNameOf(key) : "",
                                 player);
            });
    }

    void checkStints(const League& league) const {
        for (const PersonEntry& entry : file_.persons) {
            for (const StintEntry& stint : entry.stints) {
                // Cannot be empty: addStint has already failed on any stint whose season is
                // unknown.
                const std::size_t season = *seasonIndex(stint.season.text);
                if (!stored_[season].teamSet.contains(stint.team.text))
                    fail(stint.team.line, quoted(stint.team.text) + " matches no team of season " +
                                              quoted(stint.season.text) +
                                              hint(stint.team.text, stored_[season].teamSet));
                // The split person's name must have been seen on that team during the scan.
                if (!league.persons.stintSeen(season, stint.team.text, entry.name.text))
                    fail(stint.team.line, "season " + quoted(stint.season.text) +
                                              " has no player " + quoted(entry.name.text) + " on " +
                                              quoted(stint.team.text));
            }
        }
    }

    // A stored name that differs from the written one only in letter case or blanks.
    static std::string hint(const std::string& written,
                            const std::set<std::string, std::less<>>& names) {
        // Drops leading and trailing blanks and lowers ASCII letters, and an all-blank name folds
        // to "": "  hawks " and "Hawks" fold alike.
        const auto folded = [](std::string_view name) {
            const std::size_t first = name.find_first_not_of(' ');
            if (first == std::string_view::npos) return std::string();
            return asciiLower(name.substr(first, name.find_last_not_of(' ') - first + 1));
        };
        for (const std::string& name : names) {
            if (folded(name) == folded(written)) return " (the files have " + quoted(name) + ")";
        }
        return "";
    }

    // [teams] and the alignment of every season name teams that some season holds.
    void checkNamesExist() const {
        // Checked against the names of all seasons together, since either list may name a team
        // that plays in only some seasons.
        for (const TeamEntry& team : file_.teams) {
            if (!allTeams_.contains(team.storedName.text))
                fail(team.storedName.line, "[teams] " + quoted(team.storedName.text) +
                                               " matches no team of any season" +
                                               hint(team.storedName.text, allTeams_));
        }
        for (const LeagueEntry& league : file_.alignment) {
            for (const DivisionEntry& division : league.divisions) {
                for (const TextAt& team : division.teams) {
                    if (!allTeams_.contains(team.text))
                        fail(team.line,
                             quoted(team.text) + " in division " + quoted(division.name.text) +
                                 " matches no team of any season" + hint(team.text, allTeams_));
                }
            }
        }
    }

    const TeamEntry* teamEntry(const std::string& storedName) const {
        for (const TeamEntry& team : file_.teams) {
            if (team.storedName.text == storedName) return &team;
        }
        return nullptr;
    }

    // The season's leagues, divisions and teams: its own alignment, whose every team must
    // play in it, or the league's, without the teams that do not.
    void align(Season& season, const SeasonEntry& entry, const StoredNames& names) const {
        const Alignment& alignment = entry.hasOwnAlignment ? entry.alignment : file_.alignment;
        // Made anew for each season, so a code needs to be unique only among one season's teams.
        std::map<std::string, int> codes;  // code -> the [teams] line that gives it
        for (const LeagueEntry& leagueEntry : alignment) {
            SeasonLeague league{leagueEntry.name.text, leagueEntry.code, {}};
            for (const DivisionEntry& divisionEntry : leagueEntry.divisions) {
                SeasonDivision division{divisionEntry.name.text, {}};
                for (const TextAt& team : divisionEntry.teams) {
                    if (!names.teamSet.contains(team.text)) {
                        // Under the league's alignment, a team absent from this season is skipped;
                        // under the season's own alignment it is a fault.
                        if (!entry.hasOwnAlignment) continue;
                        fail(team.line, quoted(team.text) + " in division " +
                                            quoted(division.name) + " matches no team of season " +
                                            quoted(season.label) + hint(team.text, names.teamSet));
                    }
                    // The team's index is the current count of season teams, recorded in the
                    // division, in the lookup map and in the team's slot.
                    division.teams.push_back(season.teams.size());
                    season.teamIndexes.emplace(team.text, season.teams.size());
                    season.teams.push_back(seasonTeam(team.text, season, codes));
                    // The sizes before the pushes are the indexes this league and division will
                    // get, since each is pushed only once it has a team, which it now does.
                    season.teams.back().league = season.leagues.size();
                    season.teams.back().division = league.divisions.size();
                }
                // Empty divisions and leagues are dropped, so a Season lists only those with a
                // team.
                if (!division.teams.empty()) league.divisions.push_back(std::move(division));
            }
            if (!league.divisions.empty()) season.leagues.push_back(std::move(league));
        }
        for (const std::string& team : names.teams) {
            // Every stored team must have landed in a division; the first one that did not ends
            // the build.
            if (!season.teamIndexes.contains(team)) failNoDivision(team, season, entry);
        }
    }

    SeasonTeam seasonTeam(const std::string& storedName, const Season& season,
                          std::map<std::string, int>& codes) const {
        // By default the display name is the stored name and there is no code; league and division
        // are set by align.
        SeasonTeam team{storedName, storedName, "", 0, 0};
        if (const TeamEntry* entry = teamEntry(storedName)) {
            if (!entry->name.empty()) team.name = entry->name;
            team.code = entry->code;
            if (!team.code.empty()) {
                // try_emplace keeps the first team's line for the message, so a second team with
                // the same code in the season fails.
                auto [first, added] = codes.try_emplace(team.code, entry->storedName.line);
                if (!added)
                    fail(entry->storedName.line,
                         "code " + quoted(team.code) + " of " + quoted(storedName) +
                             " is the code of the team at line " + std::to_string(first->second) +
                             " too, and both play in season " + quoted(season.label));
            }
        }
        return team;
    }

    [[noreturn]] void failNoDivision(const std::string& team, const Season& season,
                                     const SeasonEntry& entry) const {
        // The advice names the alignment section that the season actually uses.
        const std::string where =
            entry.hasOwnAlignment
                ? "add it to the teams of a [[season.league.division]] of season " +
                      quoted(season.label)
                : "add it to the teams of a [[league.division]] (the alignment of every season "
                  "without its own), or give season " +
                      quoted(season.label) + " its own [[season.league]]";
        fail(entry.line, "team " + quoted(team) + " plays in season " + quoted(season.label) +
                             " but stands in no division of it: " + where);
    }

    LeagueFile file_;
    std::vector<StoredNames> stored_;  // by season
    std::set<std::string, std::less<>> allTeams_;
};

}  // namespace

League readLeague(const std::string& fileName) {
    // The builder is used once; build either returns the whole League or throws.
    return LeagueBuilder(readLeagueFile(fileName)).build();
}

}  // namespace boxtally
