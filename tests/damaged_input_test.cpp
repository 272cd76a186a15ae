// Damaged and hostile statistics files through the whole batch run: each run ends with
// the report or with one line naming the fault, never a crash or a hang, writes nothing
// but the report and its temporary files, and leaves the input files as they were.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "tests/test_support.h"

namespace fs = std::filesystem;
using namespace boxtally::testing;

namespace {

constexpr std::size_t gameLength = 90, batterLength = 56, pitcherLength = 47;

// Records whose every 16-bit word is `value`, but the names.
std::string game(const std::string& first, const std::string& second, int value) {
    return gameRecord({first, value, value, value}, {second, value, value, value}, value);
}

std::string batter(const std::string& team, const std::string& player, int value) {
    return batterRecord(team, player, {}, value);
}

std::string pitcher(const std::string& team, const std::string& player, int value,
                    char decision = 'W') {
    return pitcherRecord(team, player, {}, decision, value);
}

struct Season {
    std::string games, batting, pitching;
};

void writeSeason(const fs::path& folder, const Season& season) {
    writeFile(folder / "season.sts", season.games);
    writeFile(folder / "season.stb", season.batting);
    writeFile(folder / "season.stp", season.pitching);
}

// Two teams, two batters and two pitchers each with two records, every count `value`.
Season uniformSeason(int value) {
    Season s;
    for (const char* team : {"Lions", "Tigers"}) {
        s.games += game("Lions", "Tigers", value);
        for (const char* player : {"Able, Al", "Baker, Bo"}) {
            for (int copy = 0; copy < 2; ++copy) {
                s.batting += batter(team, player, value);
                s.pitching += pitcher(team, player, value);
            }
        }
    }
    return s;
}

fs::path fixture(const std::string& name) {
    return sourceDir() / "tests" / "fixtures" / name;
}

// The hand-made "tiny" season under the base name "season", each file passed through `edit`.
Season
tinySeason(const std::function<void(std::string&, std::size_t recordLength)>& edit = nullptr) {
    Season s{readFile(fixture("tiny.sts")), readFile(fixture("tiny.stb")),
             readFile(fixture("tiny.stp"))};
    if (edit) {
        edit(s.games, gameLength);
        edit(s.batting, batterLength);
        edit(s.pitching, pitcherLength);
    }
    return s;
}

std::string pseudoRandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(generator() & 0xFF);
    return bytes;
}

// A team name and a player name made of control bytes, escape sequences and bytes
// above 127: the report carries them as they are.
const std::string hostileTeam("\x1b[2J\x07\x00\r\n\x7f\x80\xff\x9b", 12);
const std::string hostilePlayer("\x1b]0;owned\x07\x00\b\t\xc3\xa9\x1b", 16);

// Every byte from 0 to 31 and from 128 to 255, cut into 28-byte player keys (team, then
// player name); the last key is filled up with blanks.
std::vector<std::string> keysOfEveryControlAndHighByte() {
    std::string bytes;
    for (int b = 0; b < 32; ++b) bytes += static_cast<char>(b);
    for (int b = 128; b < 256; ++b) bytes += static_cast<char>(b);
    std::vector<std::string> keys;
    for (std::size_t at = 0; at < bytes.size(); at += 28)
        keys.push_back(blankPadded(bytes.substr(at), 28));
    return keys;
}

Season hostileNameSeason() {
    Season s;
    s.games = game(hostileTeam, "Plain", 3);
    s.batting = batter(hostileTeam, hostilePlayer, 4) + batter("Plain", "Plain, Pat", 2);
    s.pitching = pitcher(hostileTeam, hostilePlayer, 5) + pitcher("Plain", "Plain, Pat", 1, 'L');
    for (const std::string& key : keysOfEveryControlAndHighByte()) {
        s.batting += batter(key.substr(0, 12), key.substr(12), 3);
        s.pitching += pitcher(key.substr(0, 12), key.substr(12), 3);
    }
    return s;
}

// The names as they are in the report: a player's line, the team line, and the whole
// key as the label in the leader tables.
void namesAsTheyAre(const std::string& report) {
    for (const std::string& piece :
         {"\r\n" + hostileTeam + "    1    0 1.000", "\r\n" + hostileTeam + "\r\n",
          "\r\n" + hostilePlayer + "    4    4", hostileTeam + hostilePlayer})
        EXPECT_NE(report.find(piece), std::string::npos);
    for (const std::string& key : keysOfEveryControlAndHighByte()) {
        EXPECT_NE(report.find("\r\n" + key.substr(0, 12) + "\r\n" + key.substr(12) + "    3    3"),
                  std::string::npos);
        EXPECT_NE(report.find("\r\n" + key + "     3"), std::string::npos);
    }
}

// ---- running and checking

const std::string fixedClock = "SOURCE_DATE_EPOCH=1000000000 ";

// Runs the batch report on the folder's season (under `timeout`) and checks what every
// run must keep to; returns the report (empty when there is none).
std::string runAndCheck(const fs::path& folder, const std::string& options,
                        const std::string& fault, const std::string& report = "season.PRN",
                        int seconds = 60) {
    const std::map<std::string, std::string> before = snapshot(folder);
    CommandResult run =
        runCommand("timeout " + std::to_string(seconds) + " env " + fixedClock +
                       quoted(boxtallyBinary()) + " --batch season --quiet " + options,
                   folder);
    if (fault.empty()) {
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
    } else {
        EXPECT_EQ(run.status, 1) << "124 is a hang, above 128 a crash: " << run.err;
        EXPECT_EQ(run.err, "boxtally: " + fault + "\n");
    }
    std::map<std::string, std::string> after = snapshot(folder);
    std::string reportBytes;
    if (auto found = after.find(report); found != after.end() && !before.count(report)) {
        reportBytes = found->second;
        after.erase(found);
    }
    EXPECT_EQ(after, before) << "only the report may be added; the inputs stay as they were";
    if (fault.empty()) {
        EXPECT_FALSE(reportBytes.empty());
    }
    return reportBytes;
}

// ---- the table of damaged seasons

struct DamageCase {
    std::string name;
    std::function<void(const fs::path&)> make;      // puts the season into the folder
    std::string options;                            // more batch options
    std::string fault;                              // empty: the run completes
    std::function<void(const std::string&)> check;  // on the report, when given
};

void PrintTo(const DamageCase& c, std::ostream* out) {
    *out << c.name;
}

void noTeams(const std::string& report) {
    // The column header is followed by the batting section at once; thresholds are 1.
    EXPECT_NE(report.find("Team            W    L   Pct Runs Hits Errors\r\n\r\n"
                          "                                  Individual Batting"),
              std::string::npos);
    EXPECT_NE(report.find("Batting Avg (Based on 1   AB)"), std::string::npos);
    EXPECT_NE(report.find("End of Report\r\n"), std::string::npos);
}

auto containsAll(std::vector<std::string> pieces) {
    return [pieces](const std::string& report) {
        for (const std::string& piece : pieces)
            EXPECT_NE(report.find(piece), std::string::npos) << piece;
    };
}

// The golden report of the tiny season, under the base name "season".
std::string tinyGolden() {
    std::string golden = readFile(fixture("tiny.full-full.PRN"));
    std::size_t at = golden.find("File: tiny\r\n");
    return golden.replace(at, 10, "File: season");
}

void sameAsTinyGolden(const std::string& report) {
    EXPECT_EQ(report, tinyGolden());
}

void withGames(const fs::path& folder, std::string games) {
    Season s = tinySeason();
    s.games = std::move(games);
    writeSeason(folder, s);
}

class DamagedSeason : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedSeason, EndsWithTheReportOrOneFaultLineAndLeavesTheInputsAlone) {
    const DamageCase& c = GetParam();
    ScratchFolder folder;
    c.make(folder.path());
    std::string report = runAndCheck(folder.path(), c.options, c.fault);
    if (c.check) c.check(report);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedSeason,
    ::testing::Values(
        // Less than half a record at the end of each file is no record at all.
        DamageCase{"ShortTailsAreNoRecords",
                   [](const fs::path& f) {
                       writeSeason(f, tinySeason([](std::string& file, std::size_t length) {
                                       file += pseudoRandomBytes((length - 1) / 2, 7);
                                   }));
                   },
                   "", "", sameAsTinyGolden},
        // More than half a record counts as one, its missing bytes zeros.
        DamageCase{
            "LongTailsAreRecordsPaddedWithZeros",
            [](const fs::path& f) {
                Season s = tinySeason();
                s.games += game("Comets", "Owls", 1).substr(0, 46);
                s.batting += batter("Owls", "Partial, Pete", 3).substr(0, 38);
                s.pitching += pitcher("Owls", "Partial, Pia", 2).substr(0, 34);
                writeSeason(f, s);
            },
            "", "",
            containsAll(
                {"Comets          5    0 1.000   17   33     2\r\n",
                 "Partial, Pete       3    3    3   0   0   0   0   0   0   0   0   0 1.000\r\n",
                 "Partial, Pia      0  0  0   2.0    0    0    0    0    0  0.000\r\n"})},
        DamageCase{"BattingFileCutInsideItsFirstRecord",
                   [](const fs::path& f) {
                       Season s = tinySeason();
                       s.batting.resize(28);
                       writeSeason(f, s);
                   },
                   "", "season.stb holds no records", nullptr},
        DamageCase{"PitchingFileCutInsideItsFirstRecord",
                   [](const fs::path& f) {
                       Season s = tinySeason();
                       s.pitching.resize(23);
                       writeSeason(f, s);
                   },
                   "", "season.stp holds no records", nullptr},
        DamageCase{"GameFileEmpty", [](const fs::path& f) { withGames(f, ""); }, "", "", noTeams},
        DamageCase{"GameFileOf44Bytes",
                   [](const fs::path& f) { withGames(f, game("A", "B", 1).substr(0, 44)); }, "", "",
                   noTeams},
        DamageCase{"GameFileOf45Bytes",
                   [](const fs::path& f) { withGames(f, game("A", "B", 1).substr(0, 45)); }, "", "",
                   noTeams},
        // Sums of the largest counts overflow their fields by the "%" rule.
        DamageCase{"LargestCountInEveryField",
                   [](const fs::path& f) { writeSeason(f, uniformSeason(32767)); }, "", "",
                   containsAll({"Lions           2    0 1.000 %65534 %65534  %65534\r\n",
                                "\r\nAble, Al         %65534 %65534 %65534", "End of Report\r\n"})},
        DamageCase{"SmallestCountInEveryField",
                   [](const fs::path& f) { writeSeason(f, uniformSeason(-32768)); }, "", "",
                   containsAll({"Lions           2    0 1.000 %-65536 %-65536  %-65536\r\n",
                                "\r\nAble, Al         %-65536 %-65536", "2  0  0 %-87381.3 %-65536",
                                "End of Report\r\n"})},
        DamageCase{"NamesOfControlAndHighBytes",
                   [](const fs::path& f) { writeSeason(f, hostileNameSeason()); }, "", "",
                   namesAsTheyAre},
        DamageCase{"OneRecordPerFile",
                   [](const fs::path& f) {
                       writeSeason(f, {game("Solo", "Other", 2), batter("Solo", "Only, One", 3),
                                       pitcher("Solo", "Only, One", 4)});
                   },
                   "", "",
                   containsAll({"Solo            1    0 1.000    2    2     2\r\n",
                                "Only, One           3    3    3", "End of Report\r\n"})},
        // A pass of 16,384 or more records of one key, or of one key after another,
        // once made the two-thread pass sort crash.
        DamageCase{"OnePlayerFillsAWholePass",
                   [](const fs::path& f) {
                       Season s = tinySeason();
                       s.batting.clear();
                       for (int i = 0; i < 20000; ++i) s.batting += batter("Lions", "Able, Al", 1);
                       s.pitching.clear();
                       for (const char* player : {"Able, Al", "Baker, Bo"}) {
                           for (int i = 0; i < 8192; ++i) s.pitching += pitcher("Lions", player, 1);
                       }
                       writeSeason(f, s);
                   },
                   "", "",
                   containsAll({"\r\nAble, Al         %20000 %20000 %20000", "End of Report\r\n"})},
        DamageCase{"EveryByteZero",
                   [](const fs::path& f) {
                       writeSeason(f, {std::string(gameLength * 3, '\0'),
                                       std::string(batterLength * 5, '\0'),
                                       std::string(pitcherLength * 5, '\0')});
                   },
                   "", "", containsAll({"End of Report\r\n"})},
        DamageCase{"NoiseOfOddLengths",
                   [](const fs::path& f) {
                       writeSeason(f, {pseudoRandomBytes(gameLength * 40 + 61, 1),
                                       pseudoRandomBytes(batterLength * 300 + 33, 2),
                                       pseudoRandomBytes(pitcherLength * 300 + 29, 3)});
                   },
                   "--sort-memory 96400", "", containsAll({"End of Report\r\n"})},
        // A memory figure below the sort's reserve still sorts, one record a pass.
        DamageCase{"NoMemoryForTheSort", [](const fs::path& f) { writeSeason(f, tinySeason()); },
                   "--sort-memory 0", "", sameAsTinyGolden},
        // Not a file of records at all: refused at once, never waited on.
        DamageCase{"BattingFileIsAPipe",
                   [](const fs::path& f) {
                       writeSeason(f, tinySeason());
                       fs::remove(f / "season.stb");
                       ASSERT_EQ(runCommand("mkfifo season.stb", f).status, 0);
                   },
                   "", "Not a regular file: season.stb", nullptr},
        DamageCase{"GameFileIsAPipe",
                   [](const fs::path& f) {
                       writeSeason(f, tinySeason());
                       fs::remove(f / "season.sts");
                       ASSERT_EQ(runCommand("mkfifo season.sts", f).status, 0);
                   },
                   "", "Not a regular file: season.sts", nullptr},
        DamageCase{"PitchingFileIsADevice",
                   [](const fs::path& f) {
                       writeSeason(f, tinySeason());
                       fs::remove(f / "season.stp");
                       fs::create_symlink("/dev/zero", f / "season.stp");
                   },
                   "", "Not a regular file: season.stp", nullptr}),
    [](const auto& paramInfo) { return paramInfo.param.name; });

// Keys that differ only in letter case stay apart, and in the same order, however many
// passes the sort takes.
TEST(DamagedInput, KeysDifferingOnlyInLetterCaseGiveTheSameReportInOneOrManyPasses) {
    ScratchFolder folder;
    Season s;
    s.games = game("owls", "OWLS", 2) + game("Owls", "owls", 1);
    const std::array<std::string, 3> teams{"Owls", "OWLS", "owls"};
    const std::array<std::string, 3> players{"SMITH, JOE", "Smith, Joe", "smith, joe"};
    for (int i = 0; i < 240; ++i) {
        const std::string& team = teams[static_cast<std::size_t>(i % 3)];
        const std::string& player = players[static_cast<std::size_t>((i / 3) % 3)];
        s.batting += batter(team, player, 1 + i % 5);
        s.pitching += pitcher(team, player, i % 4, "WLS "[i % 4]);
    }
    writeSeason(folder.path(), s);
    const std::string single = runAndCheck(folder.path(), "--output one.PRN", "", "one.PRN");
    // Seven records a pass: 35 passes merged.
    EXPECT_EQ(runAndCheck(folder.path(), "--sort-memory 90448 --output many.PRN", "", "many.PRN"),
              single);
    // Nine players, each its own line under its own team.
    std::size_t lines = 0;
    for (const std::string& player : players) {
        for (std::size_t at = single.find("\r\n" + blankPadded(player, 16));
             at != std::string::npos; at = single.find("\r\n" + blankPadded(player, 16), at + 1))
            ++lines;
    }
    EXPECT_EQ(lines, 2u * 9u);  // a batting and a pitching line for each
    EXPECT_LT(single.find("\r\nOWLS        \r\n"), single.find("\r\nOwls        \r\n"));
    EXPECT_LT(single.find("\r\nOwls        \r\n"), single.find("\r\nowls        \r\n"));
}

// More than a million records in the batting file: the sort merges its passes and
// the report is the one a single pass gives.
TEST(DamagedInput, MillionRecordBattingFileInOneOrManyPasses) {
    ScratchFolder folder;
    ASSERT_EQ(runCommand(quoted(sampleBinary()) +
                             " season --seed 4 --teams 12 --games 300 --batting-records 1000003"
                             " --pitching-records 500",
                         folder.path())
                  .status,
              0);
    ASSERT_EQ(fs::file_size(folder / "season.stb"), 1000003u * batterLength);
    const std::string single = runAndCheck(folder.path(), "--output one.PRN", "", "one.PRN", 180);
    EXPECT_NE(single.find("End of Report\r\n"), std::string::npos);
    // About 61,000 records a pass: 17 passes.
    EXPECT_EQ(
        runAndCheck(folder.path(), "--sort-memory 4000000 --output many.PRN", "", "many.PRN", 180),
        single);
}

}  // namespace
