// A league resolved against its seasons' files: each season's alignment, its teams' names
// and codes, the files found beside the league file whatever their letter case, and the
// persons with their ids.
#include <gtest/gtest.h>

#include "league/league.h"
#include "league/slug.h"
#include "tests/league_fixture.h"

using namespace boxtally;
using namespace boxtally::testing;

namespace {

// Where each team of a season stands: "League/Division: Team (name, code)" in order.
std::vector<std::string> alignmentOf(const Season& season) {
    // Builds the lines through three nested levels: leagues, their divisions, then the team
    // indices in each division. At each team it also checks the reverse links. The team's league
    // and division indices must lead back to these very objects (compared by address), and
    // teamIndex on the stored name must return the same index.
    std::vector<std::string> lines;
    for (const SeasonLeague& league : season.leagues) {
        for (const SeasonDivision& division : league.divisions) {
            for (std::size_t index : division.teams) {
                const SeasonTeam& team = season.teams[index];
                EXPECT_EQ(&season.leagues[team.league], &league);
                EXPECT_EQ(&league.divisions[team.division], &division);
                EXPECT_EQ(season.teamIndex(team.storedName), index);
                lines.push_back(league.name + "/" + division.name + ": " + team.storedName + " (" +
                                team.name + ", " + team.code + ")");
            }
        }
    }
    return lines;
}

}  // namespace

TEST(League, EachSeasonHasItsOwnAlignmentOrTheLeaguesWithoutTheTeamsThatDoNotPlay) {
    LeagueFolder folder;
    // The first season plays four teams: Hawks, Crows, Owls and Moles.
    folder.season("S1", game("Hawks", 3, "Crows", 2) + game("Owls", 1, "Moles", 0), "");
    // Names padded with zero bytes are the same teams.
    folder.season("S2", game(std::string("Hawks\0\0\0\0\0\0\0", 12), 1, "Crows", 0), "");
    // The third season has an alignment of its own in the league file, used instead of the shared
    // one.
    folder.season("S3", game("Hawks", 1, "Owls", 0), "");
    folder.league(R"(name = "Three Seasons"
[teams]
Hawks = { name = "Harbor Hawks", code = "HAR" }
Owls = { code = "OWL" }
[[league]]
name = "North"
code = "N"
  [[league.division]]
  name = "East"
  teams = ["Owls", "Hawks"]
  [[league.division]]
  name = "West"
  teams = ["Crows"]
[[league]]
name = "South"
  [[league.division]]
  name = "Only"
  teams = ["Moles"]
[[season]]
label = "1990"
stats = "S1"
[[season]]
label = "1991"
stats = "S2"
[[season]]
label = "1992"
stats = "S3"
  [[season.league]]
  name = "Merged"
    [[season.league.division]]
    name = "All"
    teams = ["Hawks", "Owls"]
)");
    // The name is relative because LeagueFolder enters its folder.
    const League league = readLeague("league.toml");
    EXPECT_EQ(league.name, "Three Seasons");
    ASSERT_EQ(league.seasons.size(), 3u);
    // Teams come in the order the division lists them (Owls before Hawks). A team's name and code
    // come from the [teams] table: the stored name stands in when there is no name, and the code
    // is empty when there is none.
    EXPECT_EQ(alignmentOf(league.seasons[0]),
              (std::vector<std::string>{
                  "North/East: Owls (Owls, OWL)", "North/East: Hawks (Harbor Hawks, HAR)",
                  "North/West: Crows (Crows, )", "South/Only: Moles (Moles, )"}));
    // Without Owls and Moles: South has no team that season.
    EXPECT_EQ(alignmentOf(league.seasons[1]),
              (std::vector<std::string>{"North/East: Hawks (Harbor Hawks, HAR)",
                                        "North/West: Crows (Crows, )"}));
    // South drops out entirely because Moles does not play in the second season.
    EXPECT_EQ(league.seasons[1].leagues.size(), 1u);
    EXPECT_EQ(league.seasons[0].leagues[0].code, "N");
    EXPECT_EQ(alignmentOf(league.seasons[2]),
              (std::vector<std::string>{"Merged/All: Hawks (Harbor Hawks, HAR)",
                                        "Merged/All: Owls (Owls, OWL)"}));
    EXPECT_EQ(league.seasons[2].label, "1992");
}

TEST(League, SeasonFilesAreFoundBesideTheLeagueFileWhateverTheirLetterCase) {
    LeagueFolder folder;
    // The folder on disk is "DATA", while the league file asks for "../data/s1", and the three
    // files use three different letter cases.
    std::filesystem::create_directories(folder.folder() / "DATA");
    std::filesystem::create_directories(folder.folder() / "leagues");
    writeFile(folder.folder() / "DATA/S1.STS", game("Hawks", 1, "Owls", 0));
    writeFile(folder.folder() / "DATA/s1.Stb", batter("Hawks", "Smith, Al"));
    writeFile(folder.folder() / "DATA/S1.stp", "");
    folder.league("name = \"Elsewhere\"\n" + oneDivision(R"("Hawks", "Owls")") +
                      "[[season]]\nlabel = \"one\"\nstats = \"../data/s1\"\n",
                  "leagues/My League.toml");
    // The league file is read under letter cases that differ from both the folder and the file on
    // disk.
    const League league = readLeague("LEAGUES/my league.toml");
    const Season& season = league.seasons.at(0);
    // baseName keeps the case as typed, the league file's folder joined to the stats entry. The
    // files take the case found on disk.
    EXPECT_EQ(season.baseName, "LEAGUES/../data/s1");
    EXPECT_EQ(season.files.games, "leagues/../DATA/S1.STS");
    EXPECT_EQ(season.files.batting, "leagues/../DATA/s1.Stb");
    EXPECT_EQ(season.files.pitching, "leagues/../DATA/S1.stp");
    EXPECT_EQ(league.fileName, "LEAGUES/my league.toml");
}

TEST(League, PersonsAreNamesAcrossTeamsAndSeasonsSplitWhereTheFileSaysSo) {
    LeagueFolder folder;
    // Stored names as the files hold them: blank or zero padded, code page 437.
    const std::string zeroPadded("Smith, Al\0\0\0\0\0\0\0", 16);
    folder.season("S1", game("Hawks", 1, "Owls", 0),
                  batter("Hawks", "Smith, Al") + batter("Owls", zeroPadded) +
                      batter("Owls", "SMITH, AL") + batter("Hawks", "Con") +
                      batter("Hawks", "***") +
                      batter("Owls", "Pe\xA4"
                                     "a, Tony"),
                  pitcher("Owls", "Smith, Al") + pitcher("Hawks", "Jones, Bo"));
    folder.season("S2", game("Hawks", 1, "Owls", 0),
                  batter("Owls", "Smith, Al") + batter("Hawks", "Jones, Bo"));
    folder.league("name = \"People\"\n" + oneDivision(R"("Hawks", "Owls")") + R"([[season]]
label = "one"
stats = "S1"
[[season]]
label = "two"
stats = "S2"
[[person]]
name = "Smith, Al"
stints = [{ season = "one", team = "Owls" }, { season = "two", team = "Owls" }]
[[person]]
name = "Jones, Bo"
id = "bo"
stints = [{ season = "two", team = "Hawks" }]
)");
    const League league = readLeague("league.toml");
    const PersonDirectory& persons = league.persons;
    // value() throws if the lookup finds no person, failing the test at that point.
    const auto id = [&](std::size_t season, const std::string& team, const std::string& player) {
        return persons[persons.find(season, team, player).value()].id;
    };
    // The split person without an id of its own is "-2"; the name's own person keeps the
    // plain slug, though it was met after.
    EXPECT_EQ(id(0, "Hawks", "Smith, Al"), "smith-al");
    EXPECT_EQ(id(0, "Owls", "Smith, Al"), "smith-al-2");
    EXPECT_EQ(id(1, "Owls", "Smith, Al"), "smith-al-2");
    EXPECT_TRUE(persons[persons.find(1, "Owls", "Smith, Al").value()].split);
    // Another name with the same slug: the next free number, in the order first met.
    EXPECT_EQ(id(0, "Owls", "SMITH, AL"), "smith-al-3");
    EXPECT_EQ(id(0, "Hawks", "Jones, Bo"), "jones-bo");
    // The listed stint carries the id "bo". Jones' unlisted first-season pitching remains
    // "jones-bo".
    EXPECT_EQ(id(1, "Hawks", "Jones, Bo"), "bo");
    EXPECT_EQ(id(0, "Hawks", "Con"), "con-2");  // never a device name
    // "***" has no letters, so it takes "player".
    EXPECT_EQ(id(0, "Hawks", "***"), "player");
    EXPECT_EQ(id(0, "Owls", "Peña, Tony"), "pena-tony");
    EXPECT_EQ(persons[persons.find(0, "Owls", "Peña, Tony").value()].name, "Peña, Tony");
    EXPECT_EQ(persons.find(0, "Owls", "Nobody"), std::nullopt);
    // The eight persons are smith-al, smith-al-2, smith-al-3, jones-bo, bo, con-2, player and
    // pena-tony. The zero-padded Owls name counts as plain "Smith, Al".
    EXPECT_EQ(persons.size(), 8u);
}

TEST(Slug, LowercaseAsciiWordsWithoutAccents) {
    const std::pair<std::string, std::string> cases[] = {
        {"Peña, Tony", "pena-tony"},
        {"O'Neil, Paul", "o-neil-paul"},
        {"  --Ab  ", "ab"},
        {"Ærø Straße", "aero-strasse"},
        {"Ça ×2 ƒ", "ca-2-f"},
        {"Smith\xff"
         "Jones",
         "smith-jones"},
        {"↑↓", ""},
        {"Robinson, Jeff 2", "robinson-jeff-2"},
    };
    for (const auto& [name, slug] : cases) EXPECT_EQ(slugOf(name), slug) << name;
    EXPECT_TRUE(isSlug("robinson-jeff-2"));
    // Not slugs: empty, capitals, a doubled hyphen, a leading hyphen, a blank, and a non-ASCII
    // letter.
    for (const char* notSlug : {"", "Robinson", "a--b", "-a", "a b", "é"})
        EXPECT_FALSE(isSlug(notSlug)) << notSlug;
    // Device names are matched after an extension is dropped, as "aux.html" shows.
    for (const char* device : {"con", "nul", "com1", "lpt9", "aux.html"})
        EXPECT_TRUE(isDeviceName(device)) << device;
    // Longer words, and digits outside 1 to 9, are not device names.
    for (const char* file : {"cone", "com10", "com0", "console", "prn-2"})
        EXPECT_FALSE(isDeviceName(file)) << file;
}
