// League files: what they say, read with its defaults, and every fault as one line that
// names the file, the line and what is wrong there.
#include <gtest/gtest.h>

#include "league/league.h"
#include "tests/league_fixture.h"

using namespace boxtally;
using namespace boxtally::testing;

namespace {

// Two seasons: in S1 Hawks, Crows and Owls, in S2 Hawks and Crows. "Smith, Al" plays for
// Hawks and Owls in S1.
void writeSeasons(LeagueFolder& folder) {
    // S1 has two games, Smith batting for both Hawks and Owls, Jones for Crows, and one pitcher.
    // S2 has one game and Smith on Hawks. Owls appear only in S1, and several faults below rely on
    // that.
    folder.season("S1", game("Hawks", 3, "Crows", 2) + game("Owls", 1, "Hawks", 0),
                  batter("Hawks", "Smith, Al") + batter("Owls", "Smith, Al") +
                      batter("Crows", "Jones, Bo"),
                  pitcher("Crows", "Lee, Cy"));
    folder.season("S2", game("Hawks", 1, "Crows", 0), batter("Hawks", "Smith, Al"));
}

// The valid file is built from these three pieces, with the league-file line of each text line
// noted at the right. The expected faults cite those numbers, so editing a piece shifts every case
// that depends on it.
const std::string head = "name = \"T\"\n";                                   // line 1
// One league with one division holding all three teams. Every season without its own
// [[season.league]] uses this alignment.
const std::string alignment = "[[league]]\n"                                 // 2
                              "name = \"North\"\n"                           // 3
                              "[[league.division]]\n"                        // 4
                              "name = \"East\"\n"                            // 5
                              "teams = [\"Hawks\", \"Crows\", \"Owls\"]\n";  // 6
// Season "one" reads statistics S1 and season "two" reads S2.
const std::string seasons = "[[season]]\n"                                   // 7
                            "label = \"one\"\n"                              // 8
                            "stats = \"S1\"\n"                               // 9
                            "[[season]]\n"                                   // 10
                            "label = \"two\"\n"                              // 11
                            "stats = \"S2\"\n";                              // 12
const std::string valid = head + alignment + seasons;

// Replaces the first occurrence only. A pattern that is absent records a test failure that names
// the pattern.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

// A [[person]] at line 13.
std::string person(const std::string& name, const std::string& stints, const std::string& id = "") {
    return "[[person]]\nname = \"" + name + "\"\n" + (id.empty() ? "" : "id = \"" + id + "\"\n") +
           "stints = [" + stints + "]\n";
}

std::string stint(const std::string& season, const std::string& team) {
    return "{ season = \"" + season + "\", team = \"" + team + "\" }";
}

// season two's own alignment, from line 13.
std::string ownAlignment(const std::string& teams) {
    return "[[season.league]]\nname = \"Solo\"\n[[season.league.division]]\nname = \"All\"\n"
           "teams = [" +
           teams + "]\n";
}

// Each call builds a fresh folder with S1 and S2, plus an S4 whose .stp file is removed. Naming S4
// therefore finds the .sts but not the .stp, while S3 finds neither. Only FileFault is caught, and
// a file that reads through returns "(no fault)".
std::string faultOf(const std::string& text) {
    LeagueFolder folder;
    writeSeasons(folder);
    folder.season("S4", "", "");  // without its pitching file
    std::filesystem::remove(folder.folder() / "S4.stp");
    try {
        readLeague(folder.league(text));
    } catch (const FileFault& fault) {
        return fault.what();
    }
    return "(no fault)";
}

}  // namespace

TEST(LeagueFile, EachFaultIsOneLineNamingTheFileTheLineAndTheKey) {
    struct Case {
        std::string text, fault;
    };
    const Case cases[] = {
        {valid + person("Smith, Al", stint("one", "Owls")), "(no fault)"},  // what the rest vary
        // The file itself.
        {"name = \"T\n", "league.toml:1: not valid TOML: "},
        {"colour = 1\n" + valid,
         "league.toml:1: unknown key \"colour\" at the top of a league file (known: name, "
         "teams, qualify, league, season, person)"},
        {valid + "stat = \"S1\"\n",
         "league.toml:13: unknown key \"stat\" in [[season]] (known: label, stats, league)"},
        {alignment + seasons,
         "league.toml:1: the league has no name: add name = \"...\" at the top"},
        {head + alignment,
         "league.toml:1: the league has no season: add a [[season]] with its label and stats"},
        {head + alignment + "[season]\nlabel = \"one\"\nstats = \"S1\"\n",
         "league.toml:7: season must be written [[season]]"},
        {replaced(valid, "label = \"two\"", "label = 2"), "league.toml:11: label must be a string"},
        {replaced(valid, "label = \"two\"\n", ""), "league.toml:10: [[season]] without label"},
        {replaced(valid, "label = \"two\"", "label = \"one\""),
         "league.toml:11: season label \"one\" is already the label of the season at line 8"},
        // Minimums and codes.
        {head + "[qualify]\ncareer_innings = -1\n" + alignment + seasons,
         "league.toml:3: qualify.career_innings must be a number, 0 or more (a minimum)"},
        {head + "[qualify]\ninnings_per_game = nan\n" + alignment + seasons,
         "league.toml:3: qualify.innings_per_game must be a number, 0 or more (a minimum)"},
        {head + "[qualify]\nplate_appearances_per_game = inf\n" + alignment + seasons,
         "league.toml:3: qualify.plate_appearances_per_game must be a number, 0 or more (a "
         "minimum)"},
        {head + "[teams]\nHawks = { code = \"tot\" }\n" + alignment + seasons,
         "league.toml:3: team code \"tot\" in [teams] \"Hawks\" is taken: \"TOT\" marks a traded "
         "player's season total"},
        {head + "[teams]\nHawks = { code = \"X\" }\nCrows = { code = \"X\" }\n" + alignment +
             seasons,
         "league.toml:4: code \"X\" of \"Crows\" is the code of the team at line 3 too, and both "
         "play in season \"one\""},
        // The seasons' files.
        {replaced(valid, "\"S2\"", "\"S3\""),
         "league.toml:12: season \"two\": no statistics file S3.sts"},
        {replaced(valid, "\"S2\"", "\"S4\""),
         "league.toml:12: season \"two\": no statistics file S4.stp"},
        {replaced(valid, "\"S2\"", "\"s1\""),
         "league.toml:12: season \"two\": S1.sts is a file of season \"one\" already"},
        // Names against the stored names.
        {head + "[teams]\n\"hawks\" = { code = \"HAW\" }\n" + alignment + seasons,
         "league.toml:3: [teams] \"hawks\" matches no team of any season (the files have "
         "\"Hawks\")"},
        {replaced(valid, "\"Owls\"]", "\"Owls\", \"Ravens\"]"),
         "league.toml:6: \"Ravens\" in division \"East\" matches no team of any season"},
        {replaced(valid, "\"Owls\"]\n",
                  "\"Owls\"]\n[[league.division]]\nname = \"West\"\nteams = "
                  "[\"Owls\"]\n"),
         "league.toml:9: team \"Owls\" is already in division \"East\" of league \"North\" (line "
         "6): a team stands in one division of a season"},
        {replaced(valid, ", \"Owls\"]", "]"),
         "league.toml:7: team \"Owls\" plays in season \"one\" but stands in no division of it: "
         "add it to the teams of a [[league.division]] (the alignment of every season without "
         "its own), or give season \"one\" its own [[season.league]]"},
        {valid + ownAlignment("\"Hawks\""),
         "league.toml:10: team \"Crows\" plays in season \"two\" but stands in no division of "
         "it: add it to the teams of a [[season.league.division]] of season \"two\""},
        {valid + ownAlignment("\"Hawks\", \"Crows\", \"Owls\""),
         "league.toml:17: \"Owls\" in division \"All\" matches no team of season \"two\""},
        // Persons.
        {valid + person("Smith, Al", stint("three", "Owls")),
         "league.toml:15: no season \"three\" in this league"},
        {valid + person("Smith, Al", stint("two", "Owls")),
         "league.toml:15: \"Owls\" matches no team of season \"two\""},
        {valid + person("Smith, Al", stint("one", "Crows")),
         "league.toml:15: season \"one\" has no player \"Smith, Al\" on \"Crows\""},
        {valid + person("Smith, Al", stint("one", "Owls")) +
             person("Smith, Al", stint("one", "Owls")),
         "league.toml:18: the stint of \"Smith, Al\" on \"Owls\" in season \"one\" is already "
         "person \"smith-al-2\"'s"},
        {valid + person("Smith, Al", stint("one", "Owls"), "Al Smith"),
         "league.toml:15: id \"Al Smith\" must be lowercase letters and digits, words joined by "
         "hyphens, and no device name"},
        {valid + person("Smith, Al", stint("one", "Owls"), "nul"),
         "league.toml:15: id \"nul\" must be lowercase letters and digits, words joined by "
         "hyphens, and no device name"},
        {valid + person("Smith, Al", stint("one", "Owls"), "al") +
             person("Jones, Bo", stint("one", "Crows"), "al"),
         "league.toml:19: id \"al\" is taken already"},
        {valid + "[[person]]\nname = \"Smith, Al\"\nstints = []\n",
         "league.toml:15: [[person]] \"Smith, Al\" needs its stints: stints = [{ season = "
         "\"...\", team = \"...\" }]"},
    };
    // Cases do not interact, because faultOf builds a new folder for each one.
    for (const Case& c : cases) {
        const std::string fault = faultOf(c.text);
        // An expected fault ending in ": " is matched only as a prefix, because the rest of the
        // message comes from the TOML parser and is not pinned.
        if (c.fault.ends_with(": "))
            EXPECT_TRUE(fault.starts_with(c.fault)) << fault << "\n" << c.text;
        else
            EXPECT_EQ(fault, c.fault) << c.text;
    }
}

TEST(LeagueFile, WhatItSaysWithItsDefaults) {
    // Only text is parsed here: no folder exists, yet stats S1 and S2 are accepted. With no
    // [qualify] table, each minimum takes its default: 3.1 and 1.0 per game, and 3000 and 1000 for
    // careers.
    LeagueFile plain = parseLeagueFile(valid, "x.toml");
    EXPECT_EQ(plain.name, "T");
    EXPECT_EQ(plain.qualify.plateAppearancesPerGame, 3.1);
    EXPECT_EQ(plain.qualify.inningsPerGame, 1.0);
    EXPECT_EQ(plain.qualify.careerPlateAppearances, 3000);
    EXPECT_EQ(plain.qualify.careerInnings, 1000);
    ASSERT_EQ(plain.seasons.size(), 2u);
    EXPECT_EQ(plain.seasons[1].stats.text, "S2");
    // Parsed values keep the line they were read from, here 12 for season two's stats.
    EXPECT_EQ(plain.seasons[1].stats.line, 12);
    EXPECT_FALSE(plain.seasons[1].hasOwnAlignment);

    // A [qualify] table that gives two keys overrides only those two, so innings_per_game keeps
    // its default of 1.0. ownAlignment, placed after the seasons, gives season two an alignment of
    // its own.
    LeagueFile full = parseLeagueFile(
        head + "[qualify]\nplate_appearances_per_game = 2\ncareer_innings = 0.5\n" + alignment +
            seasons + ownAlignment("\"Hawks\"") + person("Smith, Al", stint("one", "Owls")),
        "x.toml");
    EXPECT_EQ(full.qualify.plateAppearancesPerGame, 2.0);
    EXPECT_EQ(full.qualify.careerInnings, 0.5);
    EXPECT_EQ(full.qualify.inningsPerGame, 1.0);
    ASSERT_TRUE(full.seasons[1].hasOwnAlignment);
    EXPECT_EQ(full.seasons[1].alignment.at(0).divisions.at(0).teams.at(0).text, "Hawks");
    ASSERT_EQ(full.persons.size(), 1u);
    EXPECT_EQ(full.persons[0].stints.at(0).team.text, "Owls");
    EXPECT_EQ(full.persons[0].id.text, "");
}
