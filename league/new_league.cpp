/*
 * Builds the text of a starter league file from a folder of seasons, then writes it without
 * replacing any existing file. seasonsIn lists the folder's .sts names and checks each base for
 * its .stb and .stp companions. It sorts the bases into kept seasons and left-out reasons.
 * scanSeasonNames then gathers every team of the kept seasons into one sorted set. newLeagueText
 * emits the header comments, the league name, one [teams] entry per team, a single league and
 * division holding them all, and one [[season]] per base. writeNewLeague picks the output name,
 * builds the text and commits it only if no regular file has taken that name meanwhile.
 */
#include "league/new_league.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "league/season_names.h"
#include "platform/file_fault.h"
#include "platform/output_file.h"
#include "platform/path_lookup.h"
#include "reports/exports/export_fields.h"

namespace boxtally {

namespace {

namespace fs = std::filesystem;

// A TOML basic string.
std::string tomlString(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            constexpr char hex[] = "0123456789ABCDEF";
            quoted += "\\u00";
            quoted += hex[byte >> 4];
            quoted += hex[byte & 0xF];
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

// Only the name's bytes are lowered, so ending must be given in lower case; the strict > keeps a
// bare ".sts", with no base before it, from counting.
bool endsWithIgnoringCase(std::string_view name, std::string_view ending) {
    return name.size() > ending.size() &&
           std::equal(
               ending.begin(), ending.end(), name.end() - static_cast<long>(ending.size()),
               [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

struct FoundSeason {
    std::string baseName;
    SeasonFiles files;
};

struct FolderSeasons {
    std::vector<FoundSeason> seasons;  // sorted by base name
    std::vector<std::string> leftOut;  // why a game results file is no season
};

// The seasons of the folder (found on disk as the program finds names).
FolderSeasons seasonsIn(const std::string& folder) {
    std::vector<std::string> bases;
    std::error_code error;
    // Iteration errors land in error instead of being thrown, so a missing or non-folder path can
    // get its own message below.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // The four bytes of the extension are dropped whatever their case: "1987.STS" gives the
        // base "1987".
        if (endsWithIgnoringCase(name, ".sts") && entry.is_regular_file(error))
            bases.push_back(name.substr(0, name.size() - 4));
    }
    if (error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory)
        throw FileFault::of("No such folder", folder);
    if (error) throw FileFault::fromErrno(error.value(), folder);
    // Byte order, which fixes the order of the [[season]] tables in the written file.
    std::sort(bases.begin(), bases.end());
    FolderSeasons found;
    for (const std::string& base : bases) {
        const std::string path = (fs::path(folder) / base).generic_string();
        FoundSeason season{base, {}};
        std::string missing;
        // Each of the three files is looked up by the base; a FileFault from findExisting counts
        // as missing just as no match does, and the missing extensions are joined with commas,
        // e.g. ".stb, .stp".
        for (auto [extension, file] :
             {std::pair{".sts", &season.files.games}, std::pair{".stb", &season.files.batting},
              std::pair{".stp", &season.files.pitching}}) {
            std::optional<std::string> existing;
            try {
                existing = findExisting(path + extension);
            } catch (const FileFault&) {  // names that differ in letter case only
            }
            if (!existing) missing += (missing.empty() ? "" : ", ") + std::string(extension);
            *file = existing.value_or("");
        }
        // A base that wellFormedUtf8 changes is left out and shown in its changed form; missing
        // files are reported only for bases that pass this check.
        if (wellFormedUtf8(base) != base)
            found.leftOut.push_back(tomlString(wellFormedUtf8(base)) + ": its name is not UTF-8");
        else if (!missing.empty())
            found.leftOut.push_back(tomlString(base) + ": no single " + missing +
                                    " file of that name");
        else
            found.seasons.push_back(std::move(season));
    }
    return found;
}

// The seasons' base names as the league file names them: from the league file's folder.
std::string fromLeagueFolder(const std::string& seasonsFolder, const std::string& outputPath,
                             const std::string& base) {
    // A bare file name has an empty parent, which stands for the current folder; proximate then
    // gives the path relative to it, so seasons folder "data/seasons" and output
    // "data/league.toml" give "seasons/1987" for base "1987".
    const fs::path parent = fs::path(outputPath).parent_path();
    const fs::path leagueFolder = fs::absolute(parent.empty() ? fs::path(".") : parent);
    return fs::proximate(fs::absolute(seasonsFolder) / base, leagueFolder).generic_string();
}

std::string leagueNameFor(const std::string& folder) {
    // A trailing separator leaves an empty last component, so the parent is taken instead:
    // "stats/1980s/" names the league "1980s", while a root folder has no name and falls back to
    // "League".
    fs::path path = fs::absolute(folder).lexically_normal();
    if (path.filename().empty()) path = path.parent_path();
    const std::string name = path.filename().string();
    return name.empty() ? "League" : wellFormedUtf8(name);
}

// A TOML array of strings that starts at the column, its lines wrapped before 80
// characters where the items allow.
std::string tomlArray(const std::set<std::string>& items, std::size_t column) {
    // column is where the first item starts, one past the bracket; wrapped lines are indented to
    // it so the items line up.
    const std::size_t indent = column;
    std::string text = "[";
    bool lineStart = true;
    std::size_t count = 0;
    for (const std::string& item : items) {
        const std::string piece = tomlString(item) + (++count == items.size() ? "" : ",");
        // A line wraps before a piece when the space and the piece would pass column 78; the first
        // piece of a line never wraps, so an overlong item still gets a line. Starting at column
        // 11 with six-byte pieces like "TOR",, nine fit on the first line (ending at 73), and the
        // tenth, which would end at 80, starts the next.
        if (!lineStart && column + 1 + piece.size() > 78) {
            text += "\n" + std::string(indent, ' ');
            column = indent;
            lineStart = true;
        }
        if (!lineStart) text += ' ', ++column;
        text += piece;
        column += piece.size();
        lineStart = false;
    }
    return text + "]";
}

}  // namespace

std::string newLeagueText(const std::string& seasonsFolder, const std::string& outputPath) {
    // The folder as findExisting finds it on disk, else as typed; the typed name is still the one
    // used in messages and the header comment.
    const std::string folder = findExisting(seasonsFolder).value_or(seasonsFolder);
    const FolderSeasons found = seasonsIn(folder);
    if (found.seasons.empty())
        throw FileFault::of("No season (NAME.sts with NAME.stb and NAME.stp) in the folder",
                            seasonsFolder);
    // The set drops names repeated across seasons and sorts them, so [teams] and the division list
    // come out in byte order; players are not needed, so the player callback does nothing.
    std::set<std::string> teams;
    for (const FoundSeason& season : found.seasons)
        scanSeasonNames(
            season.files, [&](const std::string& team) { teams.insert(team); },
            [](const PlayerKey&) {});

    std::string text =
        "# A league of the seasons in " + tomlString(wellFormedUtf8(seasonsFolder)) +
        ", as boxtally --new-league wrote it.\n"
        "# To finish it: name the league, give the teams their full names and codes\n"
        "# (code = \"TOR\"), and align them in the leagues and divisions they played in.\n";
    for (const std::string& reason : found.leftOut) text += "# Left out: " + reason + ".\n";
    text += "name = " + tomlString(leagueNameFor(folder)) + "\n\n[teams]\n";
    for (const std::string& team : teams)
        text += tomlString(team) + " = { name = " + tomlString(team) + " }\n";
    // One league and one division hold every team; 11 is the column just after "  teams = [",
    // where the array's first item starts.
    text += "\n[[league]]\nname = \"League\"\n  [[league.division]]\n  name = \"Division\"\n"
            "  teams = " +
            tomlArray(teams, 11) + "\n";
    // Each label is the base name, and each stats path is built from the found folder, relative to
    // the output file's folder.
    for (const FoundSeason& season : found.seasons) {
        text += "\n[[season]]\nlabel = " + tomlString(season.baseName) +
                "\nstats = " + tomlString(fromLeagueFolder(folder, outputPath, season.baseName)) +
                "\n";
    }
    return text;
}

std::string writeNewLeague(const std::string& seasonsFolder, const std::string& outputPath) {
    std::string output = outputPath.empty()
                             ? (fs::path(seasonsFolder) / "league.toml").generic_string()
                             : outputPath;
    // Only a regular file blocks the name; the check runs before the scan so an existing file
    // fails fast, and again just before commit.
    const auto refuseExisting = [&] {
        if (nameKind(output) == NameKind::regularFile)
            throw FileFault::of("A file of that name exists already", output);
    };
    refuseExisting();
    // The whole text is built before the output file is opened, so a fault while reading the
    // seasons comes before anything is written.
    const std::string text = newLeagueText(seasonsFolder, output);
    OutputFile file(output);
    file.write(text);
    refuseExisting();  // made while the seasons were read
    file.commit();
    return output;
}

}  // namespace boxtally
