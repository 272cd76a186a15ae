/*
 * Turns a league file's text into a LeagueFile. parseLeagueFile parses the text with toml++,
 * turning a parse error into a "FILE:LINE: what" FileFault, and passes the root table to
 * LeagueFileReader. The reader's read walks the top-level keys in a fixed order: name, teams,
 * qualify, league, season, person. Each reading method refuses unknown keys and wrong types and
 * throws at the first fault, so a returned LeagueFile has passed every check made here.
 * readLeagueFile first loads the whole file into a string.
 */
#include "league/league_file.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include <toml++/toml.h>

#include "league/message_text.h"
#include "platform/read_only_stream.h"

namespace boxtally {

namespace {

using Keys = std::initializer_list<std::string_view>;

// Fault messages use the line where the region begins, as toml++ records it.
int lineOf(const toml::source_region& region) {
    return static_cast<int>(region.begin.line);
}
int lineOf(const toml::node& node) {
    return lineOf(node.source());
}

// Reads the parsed TOML into a LeagueFile; every fault names the file and the line.
class LeagueFileReader {
public:
    // The reader keeps only a reference to fileName (see fileName_), so it must not outlive the
    // string it was given.
    explicit LeagueFileReader(const std::string& fileName) : fileName_(fileName) {}

    LeagueFile read(const toml::table& root) {
        LeagueFile file;
        file.fileName = fileName_;
        // The keys are checked before anything else, so a misspelled top-level key is reported
        // ahead of a missing name or season.
        onlyKeys(root, {"name", "teams", "qualify", "league", "season", "person"},
                 "at the top of a league file");
        const std::optional<TextAt> name = string(root, "name");
        if (!name || name->text.empty())
            fail(1, "the league has no name: add name = \"...\" at the top");
        file.name = name->text;
        if (const toml::node* teams = root.get("teams")) file.teams = readTeams(*teams);
        if (const toml::node* qualify = root.get("qualify")) file.qualify = readQualify(*qualify);
        if (const toml::node* leagues = root.get("league"))
            file.alignment = readAlignment(*leagues, "league");
        // Unlike teams, qualify and league, which keep their defaults when absent, a season is
        // required.
        const toml::node* seasons = root.get("season");
        if (seasons == nullptr)
            fail(1, "the league has no season: add a [[season]] with its label and stats");
        file.seasons = readSeasons(*seasons);
        if (const toml::node* persons = root.get("person")) file.persons = readPersons(*persons);
        return file;
    }

private:
    // Being [[noreturn]], fail can end a path that would otherwise need a return value.
    [[noreturn]] void fail(int line, const std::string& what) const {
        throw leagueFileFault(fileName_, line, what);
    }

    // Fails at the first key not in keys, at that key's own line. The message lists the known keys
    // joined by ", "; for example, a stray key in [[season]] ends with "(known: label, stats,
    // league)".
    void onlyKeys(const toml::table& table, Keys keys, std::string_view where) const {
        for (auto&& [key, value] : table) {
            if (std::find(keys.begin(), keys.end(), key.str()) != keys.end()) continue;
            std::string known;
            for (std::string_view each : keys)
                known += (known.empty() ? "" : ", ") + std::string(each);
            fail(lineOf(key.source()), "unknown key " + quoted(key.str()) + " " +
                                           std::string(where) + " (known: " + known + ")");
        }
    }

    // The string under the key, when there is one.
    std::optional<TextAt> string(const toml::table& table, std::string_view key) const {
        const toml::node* node = table.get(key);
        if (node == nullptr) return std::nullopt;
        // A key present with another type is a fault, not a missing value, so callers get nullopt
        // only for an absent key.
        if (!node->is_string()) fail(lineOf(*node), std::string(key) + " must be a string");
        return TextAt{node->as_string()->get(), lineOf(*node)};
    }

    // A string that must be there and not be empty.
    TextAt requiredString(const toml::table& table, std::string_view key,
                          std::string_view owner) const {
        std::optional<TextAt> text = string(table, key);
        // An empty string counts as absent. The fault names the table's line, since the key may
        // not exist at all.
        if (!text || text->text.empty())
            fail(lineOf(table), std::string(owner) + " without " + std::string(key));
        return *text;
    }

    const toml::table& tableOf(const toml::node& node, std::string_view what) const {
        if (!node.is_table()) fail(lineOf(node), std::string(what) + " must be a table");
        return *node.as_table();
    }

    // The tables of [[key]]: an array of tables, none empty of them.
    std::vector<const toml::table*> tablesOf(const toml::node& node, std::string_view key) const {
        const toml::array* array = node.as_array();
        // The is_array_of_tables check is what lets the loop below take as_table of each element
        // without a null check.
        if (array == nullptr || !array->is_array_of_tables())
            fail(lineOf(node), std::string(key) + " must be written [[" + std::string(key) + "]]");
        std::vector<const toml::table*> tables;
        for (const toml::node& each : *array) tables.push_back(each.as_table());
        return tables;
    }

    std::vector<TeamEntry> readTeams(const toml::node& node) const {
        std::vector<TeamEntry> teams;
        for (auto&& [key, value] : tableOf(node, "[teams]")) {
            const std::string where = "in [teams] " + quoted(key.str());
            const toml::table& entry = tableOf(value, "[teams] " + quoted(key.str()) +
                                                          " (name = \"...\", code = \"...\")");
            onlyKeys(entry, {"name", "code"}, where);
            // The stored name is the [teams] key itself. The display name and code start empty and
            // stay so when not given.
            TeamEntry team{{std::string(key.str()), lineOf(key.source())}, "", ""};
            if (auto name = string(entry, "name")) team.name = name->text;
            if (auto code = string(entry, "code")) {
                // The comparison goes through asciiLower, so "tot", "Tot" and "TOT" are all
                // refused.
                if (asciiLower(code->text) == "tot")
                    fail(code->line, "team code " + quoted(code->text) + " " + where +
                                         " is taken: \"TOT\" marks a traded player's season total");
                team.code = code->text;
            }
            teams.push_back(std::move(team));
        }
        return teams;
    }

    QualifyMinimums readQualify(const toml::node& node) const {
        const toml::table& table = tableOf(node, "[qualify]");
        QualifyMinimums minimums;
        // Each key is paired with the QualifyMinimums member it overwrites. An absent key keeps
        // the struct's default (3.1, 1.0, 3000 or 1000).
        const std::pair<std::string_view, double*> fields[] = {
            {"plate_appearances_per_game", &minimums.plateAppearancesPerGame},
            {"innings_per_game", &minimums.inningsPerGame},
            {"career_plate_appearances", &minimums.careerPlateAppearances},
            {"career_innings", &minimums.careerInnings}};
        onlyKeys(table, {fields[0].first, fields[1].first, fields[2].first, fields[3].first},
                 "in [qualify]");
        for (const auto& [key, field] : fields) {
            const toml::node* value = table.get(key);
            if (value == nullptr) continue;
            // is_number admits integers as well as floats, and both go through value<double>. For
            // example, innings_per_game = 2 becomes 2.0, while -1, nan or inf fail here.
            const std::optional<double> number = value->value<double>();
            if (!value->is_number() || !number || !std::isfinite(*number) || *number < 0)
                fail(lineOf(*value),
                     "qualify." + std::string(key) + " must be a number, 0 or more (a minimum)");
            *field = *number;
        }
        return minimums;
    }

    // [[league]] / [[season.league]] with their divisions. `key` is the tables' name.
    Alignment readAlignment(const toml::node& node, const std::string& key) const {
        Alignment alignment;
        // This one map spans every league of the alignment, so a team may stand only once in the
        // whole alignment, across leagues too. It keeps the first place and line for the message.
        std::map<std::string, TextAt> divisionOf;  // team -> its division, for the message
        std::set<std::string> leagueNames;
        for (const toml::table* table : tablesOf(node, key)) {
            onlyKeys(*table, {"name", "code", "division"}, "in [[" + key + "]]");
            LeagueEntry league{requiredString(*table, "name", "[[" + key + "]]"), "", {}};
            // League names must be unique within one alignment; division names need only be unique
            // within their league, since divisionNames starts empty for each league.
            if (!leagueNames.insert(league.name.text).second)
                fail(league.name.line, "league " + quoted(league.name.text) + " is there twice");
            if (auto code = string(*table, "code")) league.code = code->text;
            const toml::node* divisions = table->get("division");
            if (divisions == nullptr)
                fail(lineOf(*table),
                     "league " + quoted(league.name.text) + " has no [[" + key + ".division]]");
            std::set<std::string> divisionNames;
            for (const toml::table* division : tablesOf(*divisions, key + ".division")) {
                DivisionEntry entry = readDivision(*division, key + ".division");
                if (!divisionNames.insert(entry.name.text).second)
                    fail(entry.name.line, "division " + quoted(entry.name.text) + " of league " +
                                              quoted(league.name.text) + " is there twice");
                const std::string place = "division " + quoted(entry.name.text) + " of league " +
                                          quoted(league.name.text);
                for (const TextAt& team : entry.teams) {
                    auto [at, added] = divisionOf.try_emplace(team.text, TextAt{place, team.line});
                    if (!added)
                        fail(team.line, "team " + quoted(team.text) + " is already in " +
                                            at->second.text + " (line " +
                                            std::to_string(at->second.line) +
                                            "): a team stands in one division of a season");
                }
                league.divisions.push_back(std::move(entry));
            }
            alignment.push_back(std::move(league));
        }
        return alignment;
    }

    DivisionEntry readDivision(const toml::table& table, const std::string& key) const {
        onlyKeys(table, {"name", "teams"}, "in [[" + key + "]]");
        DivisionEntry division{requiredString(table, "name", "[[" + key + "]]"), {}};
        const toml::node* teams = table.get("teams");
        // A missing teams key and a teams value that is not an array both fail, at the teams line
        // when it exists, else at the table's. An empty array passes this check.
        const toml::array* array = teams != nullptr ? teams->as_array() : nullptr;
        if (array == nullptr)
            fail(teams != nullptr ? lineOf(*teams) : lineOf(table),
                 "division " + quoted(division.name.text) +
                     " needs its teams: teams = [\"...\", ...] (their stored names)");
        for (const toml::node& team : *array) {
            if (!team.is_string())
                fail(lineOf(team), "the teams of division " + quoted(division.name.text) +
                                       " must be strings (stored team names)");
            division.teams.push_back({team.as_string()->get(), lineOf(team)});
        }
        return division;
    }

    std::vector<SeasonEntry> readSeasons(const toml::node& node) const {
        std::vector<SeasonEntry> seasons;
        // Each label maps to the line of its first [[season]], so a repeated label's message can
        // point back to it.
        std::map<std::string, int> labels;
        for (const toml::table* table : tablesOf(node, "season")) {
            onlyKeys(*table, {"label", "stats", "league"}, "in [[season]]");
            SeasonEntry season;
            season.line = lineOf(*table);
            season.label = requiredString(*table, "label", "[[season]]");
            season.stats =
                requiredString(*table, "stats", "[[season]] " + quoted(season.label.text));
            auto [first, added] = labels.try_emplace(season.label.text, season.label.line);
            if (!added)
                fail(season.label.line, "season label " + quoted(season.label.text) +
                                            " is already the label of the season at line " +
                                            std::to_string(first->second));
            // Only a season with its own [[season.league]] sets hasOwnAlignment. The others leave
            // their alignment empty and take the file's.
            if (const toml::node* leagues = table->get("league")) {
                season.hasOwnAlignment = true;
                season.alignment = readAlignment(*leagues, "season.league");
            }
            seasons.push_back(std::move(season));
        }
        // Refuses a season key that yields no table at all.
        if (seasons.empty()) fail(lineOf(node), "the league has no season");
        return seasons;
    }

    std::vector<PersonEntry> readPersons(const toml::node& node) const {
        std::vector<PersonEntry> persons;
        for (const toml::table* table : tablesOf(node, "person")) {
            onlyKeys(*table, {"name", "id", "stints"}, "in [[person]]");
            PersonEntry person;
            person.line = lineOf(*table);
            person.name = requiredString(*table, "name", "[[person]]");
            if (auto id = string(*table, "id")) person.id = *id;
            const toml::node* stints = table->get("stints");
            const toml::array* array = stints != nullptr ? stints->as_array() : nullptr;
            // A missing stints key, one that is not an array, and an empty array all fail. Each
            // stint must then be an inline table with a non-empty season and team.
            if (array == nullptr || array->empty())
                fail(stints != nullptr ? lineOf(*stints) : person.line,
                     "[[person]] " + quoted(person.name.text) +
                         " needs its stints: stints = [{ season = \"...\", team = \"...\" }]");
            for (const toml::node& stint : *array) {
                const toml::table& entry = tableOf(stint, "a stint ({ season = ..., team = ... })");
                onlyKeys(entry, {"season", "team"}, "in a stint");
                person.stints.push_back({requiredString(entry, "season", "a stint"),
                                         requiredString(entry, "team", "a stint")});
            }
            persons.push_back(std::move(person));
        }
        return persons;
    }

    // A reference, not a copy: it is valid only while the caller's fileName lives.
    const std::string& fileName_;
};

// Reads 4096-byte blocks until fread returns 0. ferror then tells a read error, thrown with errno,
// from the end of the file.
std::string readWholeFile(const std::string& fileName) {
    ReadOnlyStream file(fileName);
    std::string text;
    char block[4096];
    std::size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, file.get())) > 0) text.append(block, got);
    if (std::ferror(file.get())) throw FileFault::fromErrno(errno, fileName);
    return text;
}

}  // namespace

// Every content message has this shape, for example "league.toml:7: the league has no season".
FileFault leagueFileFault(const std::string& fileName, int line, const std::string& what) {
    return FileFault(fileName + ":" + std::to_string(line) + ": " + what);
}

LeagueFile parseLeagueFile(std::string_view text, const std::string& fileName) {
    toml::table root;
    try {
        // The file name is given as the source path, so the regions that toml++ records and
        // reports carry it.
        root = toml::parse(text, std::string_view(fileName));
    } catch (const toml::parse_error& error) {
        throw leagueFileFault(fileName, lineOf(error.source()),
                              "not valid TOML: " + std::string(error.description()));
    }
    // The temporary reader lives to the end of this full expression, which covers its reference to
    // fileName.
    return LeagueFileReader(fileName).read(root);
}

LeagueFile readLeagueFile(const std::string& fileName) {
    return parseLeagueFile(readWholeFile(fileName), fileName);
}

}  // namespace boxtally
