// The starter league file for a folder of seasons: every season found, sorted by name, its
// teams in one league and one division, names written so that the league file reads them
// back; never over an existing file.
#include <gtest/gtest.h>

#include "league/division_standings.h"
#include "league/league.h"
#include "league/new_league.h"
#include "tests/league_fixture.h"

using namespace boxtally;
using namespace boxtally::testing;

namespace {

// The 1992 season, a small one whose team names need escaping, and a game results file
// without its other files.
void writeSeasons(const LeagueFolder& folder) {
    const std::filesystem::path seasons = folder.folder() / "seasons";
    std::filesystem::create_directories(seasons);
    copySeason(sourceDir() / "samples/season1992/AL_NL92", seasons);
    // The byte 0x81 is read as code page 437, so the season reads this team back as "Back\\\"Qü"
    // in UTF-8; the backslash and quote must be escaped in the TOML string for that to work.
    const std::string odd = "Back\\\"Q\x81";  // a backslash, a quote, code page 437's ü
    writeFile(seasons / "odd.STS", game(odd, 2, "Hawks", 1));
    writeFile(seasons / "odd.stb", batter(odd, "Smith, Al"));
    // The stats file's name differs only in letter case and is empty, yet it still completes the
    // "odd" season.
    writeFile(seasons / "ODD.stp", "");
    // A games file with no batting or pitching file of its name, so the league file lists it only
    // in a comment.
    writeFile(seasons / "lone.sts", game("Hawks", 1, "Owls", 0));
}

}  // namespace

TEST(NewLeague, EverySeasonOfTheFolderInOneLeagueAndDivision) {
    LeagueFolder folder;
    writeSeasons(folder);
    // With no output given, the league file goes into the seasons folder as league.toml.
    EXPECT_EQ(writeNewLeague("seasons"), "seasons/league.toml");
    const std::string text = readFile(folder.folder() / "seasons/league.toml");
    EXPECT_NE(text.find("# Left out: \"lone\": no single .stb, .stp file of that name.\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("name = \"seasons\"\n"), std::string::npos) << text;

    const League league = readLeague("seasons/league.toml");
    // Two seasons, because "lone" is left out; "AL_NL92" sorts before "odd".
    ASSERT_EQ(league.seasons.size(), 2u);
    EXPECT_EQ(league.seasons[0].label, "AL_NL92");
    EXPECT_EQ(league.seasons[1].label, "odd");
    EXPECT_EQ(league.seasons[0].teams.size(), 26u);
    EXPECT_EQ(league.seasons[0].leagues.size(), 1u);
    EXPECT_EQ(league.seasons[0].leagues[0].divisions.size(), 1u);
    EXPECT_EQ(divisionStandings(league.seasons[0]).at(0).teams.size(), 26u);
    const Season& odd = league.seasons[1];
    ASSERT_TRUE(odd.teamIndex("Back\\\"Qü")) << text;
    EXPECT_EQ(odd.teams[*odd.teamIndex("Back\\\"Qü")].name, "Back\\\"Qü");
    EXPECT_EQ(odd.teams.size(), 2u);
}

TEST(NewLeague, SeasonsAreNamedFromTheLeagueFilesFolder) {
    LeagueFolder folder;
    writeSeasons(folder);
    std::filesystem::create_directories(folder.folder() / "leagues");
    // The folder is named in capitals, yet the paths written use its real spelling, relative to
    // the folder of the league file.
    EXPECT_EQ(writeNewLeague("SEASONS", "leagues/all.toml"), "leagues/all.toml");
    const std::string text = readFile(folder.folder() / "leagues/all.toml");
    EXPECT_NE(text.find("stats = \"../seasons/AL_NL92\"\n"), std::string::npos) << text;
    EXPECT_EQ(readLeague("leagues/all.toml").seasons.size(), 2u);
}

TEST(NewLeague, NeverOverAnExistingFileAndNotWithoutASeason) {
    LeagueFolder folder;
    writeSeasons(folder);
    writeFile(folder.folder() / "taken.toml", "mine");
    // Returns the fault's message, or "(no fault)" when writeNewLeague returns normally.
    const auto faultOf = [](const std::string& seasons, const std::string& output) {
        try {
            writeNewLeague(seasons, output);
        } catch (const FileFault& fault) {
            return std::string(fault.what());
        }
        return std::string("(no fault)");
    };
    EXPECT_EQ(faultOf("seasons", "taken.toml"), "A file of that name exists already: taken.toml");
    // The refused run leaves the existing file's contents as they were.
    EXPECT_EQ(readFile(folder.folder() / "taken.toml"), "mine");
    std::filesystem::create_directories(folder.folder() / "empty");
    // An empty output name still reaches the check for seasons, which fails on the empty folder.
    EXPECT_EQ(faultOf("empty", ""),
              "No season (NAME.sts with NAME.stb and NAME.stp) in the folder: empty");
    // The listing is compared after the run, so a failed run in a missing folder creates no file
    // and no folder.
    const std::string before = folder.folder().listing();
    EXPECT_EQ(faultOf("missing", "new.toml").rfind("No such", 0), 0u)
        << faultOf("missing", "new.toml");
    EXPECT_EQ(folder.folder().listing(), before);
}
