// The sample season generator: deterministic, exact record counts, sound records.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "tools/sample_season.h"

namespace {

using namespace boxtally::sample;
namespace fs = std::filesystem;

int le16(const std::uint8_t* at) { return static_cast<std::int16_t>(at[0] | (at[1] << 8)); }

std::string text(const std::uint8_t* at, std::size_t width) { return std::string(at, at + width); }

std::string lowered(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool printablePadded(const std::string& name) {
    if (name.empty() || name[0] == ' ') return false;
    return std::all_of(name.begin(), name.end(), [](char c) { return c >= 32 && c <= 126; });
}

SeasonOptions smallSeason(std::uint64_t seed) {
    SeasonOptions o;
    o.seed = seed;
    o.teams = 8;
    o.games = 300;
    o.battingRecords = 900;
    o.pitchingRecords = 700;
    return o;
}

// Checks each record; returns the failures as text (empty when all is well).
struct RecordChecker {
    std::string failures;
    void fail(const std::string& what) {
        if (failures.size() < 2000) failures += what + "\n";
    }

    void game(const std::uint8_t* r) {
        if (le16(r + 2) != 0 || le16(r + 22) != 0 || le16(r + 42) != 0 || le16(r + 88) != 0) fail("game zero word");
        if (!printablePadded(text(r + 4, 12)) || !printablePadded(text(r + 24, 12))) fail("game team name");
        if (text(r + 4, 12) == text(r + 24, 12)) fail("team plays itself");
        if (text(r + 44, 42) != std::string(42, ' ')) fail("game texts");
        for (int off : {16, 18, 20, 36, 38, 40}) {
            if (le16(r + off) < 0) fail("negative game count");
        }
    }

    void batter(const std::uint8_t* r) {
        if (le16(r) != 0 || le16(r + 2) != 0) fail("batter lead words");
        if (!printablePadded(text(r + 4, 12)) || !printablePadded(text(r + 16, 16))) fail("batter names");
        std::array<int, 12> v{};
        for (std::size_t i = 0; i < v.size(); ++i) {
            v[i] = le16(r + 32 + 2 * i);
            if (v[i] < 0) fail("negative batting count");
        }
        int atBats = v[0], hits = v[2], extraBase = v[4] + v[5] + v[6];
        if (hits > atBats) fail("hits above at-bats");
        if (extraBase > hits) fail("extra-base hits above hits");
        if (v[10] > atBats - hits) fail("strikeouts above outs");
    }

    void pitcher(const std::uint8_t* r) {
        if (le16(r) != 0 || le16(r + 2) != 0) fail("pitcher lead words");
        if (!printablePadded(text(r + 4, 12)) || !printablePadded(text(r + 16, 16))) fail("pitcher names");
        for (int off = 32; off < 46; off += 2) {
            if (le16(r + off) < 0) fail("negative pitching count");
        }
        int thirds = le16(r + 34);
        if (thirds < 0 || thirds > 2) fail("thirds outside 0..2");
        if (le16(r + 38) > le16(r + 36)) fail("earned runs above runs");
        char decision = static_cast<char>(r[46]);
        if (decision != 'W' && decision != 'L' && decision != 'S' && decision != ' ') fail("decision byte");
    }
};

std::string checkSeason(const SeasonBytes& s) {
    RecordChecker c;
    for (std::size_t i = 0; i < s.games.size(); i += gameRecordLength) c.game(s.games.data() + i);
    for (std::size_t i = 0; i < s.batting.size(); i += batterRecordLength) c.batter(s.batting.data() + i);
    for (std::size_t i = 0; i < s.pitching.size(); i += pitcherRecordLength) c.pitcher(s.pitching.data() + i);
    return c.failures;
}

std::string makeTempDir() {
    std::string pattern = (fs::temp_directory_path() / "sample_season_XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) return {};
    return buffer.data();
}

struct TempDir {
    std::string path = makeTempDir();
    ~TempDir() {
        std::error_code ignored;
        if (!path.empty()) fs::remove_all(path, ignored);
    }
};

struct RunResult {
    int status = -1;
    std::string output;  // standard output and standard error
};

RunResult runSample(const std::string& arguments) {
    RunResult result;
    std::string command = std::string("'") + BOXTALLY_SAMPLE_BINARY + "' " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
    int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(SampleSeason, SameSeedSameBytesOtherSeedOther) {
    SeasonBytes a = generateSeasonBytes(smallSeason(7));
    SeasonBytes b = generateSeasonBytes(smallSeason(7));
    SeasonBytes c = generateSeasonBytes(smallSeason(8));
    EXPECT_EQ(a.games, b.games);
    EXPECT_EQ(a.batting, b.batting);
    EXPECT_EQ(a.pitching, b.pitching);
    EXPECT_NE(a.games, c.games);
    EXPECT_NE(a.batting, c.batting);
    EXPECT_NE(a.pitching, c.pitching);
}

TEST(SampleSeason, RecordCountsExactlyAsAsked) {
    struct Case {
        int teams;
        std::int64_t games, batting, pitching;
    };
    for (Case k : {Case{2, 0, 0, 0}, Case{2, 1, 1, 1}, Case{3, 7, 5, 2}, Case{27, 1001, 333, 77}, Case{100, 50, 2000, 999}}) {
        SeasonOptions o;
        o.teams = k.teams;
        o.games = k.games;
        o.battingRecords = k.batting;
        o.pitchingRecords = k.pitching;
        SeasonBytes s = generateSeasonBytes(o);
        EXPECT_EQ(s.games.size(), k.games * gameRecordLength) << k.teams;
        EXPECT_EQ(s.batting.size(), k.batting * batterRecordLength) << k.teams;
        EXPECT_EQ(s.pitching.size(), k.pitching * pitcherRecordLength) << k.teams;
        EXPECT_EQ(checkSeason(s), "") << k.teams;
    }
}

TEST(SampleSeason, DefaultSeasonIsPlausible) {
    SeasonOptions o;
    SeasonBytes s = generateSeasonBytes(o);
    ASSERT_EQ(checkSeason(s), "");

    // Standings: 162 games a team, a spread of winning percentages, rare ties.
    std::map<std::string, std::array<int, 2>> standings;
    int ties = 0;
    for (std::size_t i = 0; i < s.games.size(); i += gameRecordLength) {
        const std::uint8_t* r = s.games.data() + i;
        int first = le16(r + 16), second = le16(r + 36);
        bool firstWins = first >= second;
        ties += first == second;
        ++standings[text(r + 4, 12)][firstWins ? 0 : 1];
        ++standings[text(r + 24, 12)][firstWins ? 1 : 0];
    }
    ASSERT_EQ(standings.size(), 26u);
    double best = 0, worst = 1;
    for (const auto& [team, wl] : standings) {
        EXPECT_EQ(wl[0] + wl[1], 162) << team;
        double pct = wl[0] / 162.0;
        best = std::max(best, pct);
        worst = std::min(worst, pct);
    }
    EXPECT_GT(best, 0.560);
    EXPECT_LT(worst, 0.440);
    EXPECT_LT(ties, 30);

    // Players: unique names within a team (ignoring case), believable regulars,
    // scattered records (the first round names each player once).
    std::map<std::string, std::array<int, 12>> batters;
    std::set<std::string> firstRound;
    bool roundOver = false;
    for (std::size_t i = 0; i < s.batting.size(); i += batterRecordLength) {
        const std::uint8_t* r = s.batting.data() + i;
        std::string key = text(r + 4, 28);
        if (!roundOver && !firstRound.insert(key).second) roundOver = true;
        auto& sums = batters[key];
        for (std::size_t k = 0; k < 12; ++k) sums[k] += le16(r + 32 + 2 * k);
    }
    EXPECT_EQ(firstRound.size(), batters.size());
    int regulars = 0;
    for (const auto& [key, v] : batters) {
        if (v[0] < 450) continue;
        ++regulars;
        double average = static_cast<double>(v[2]) / v[0];
        EXPECT_GE(average, 0.220) << key;
        EXPECT_LE(average, 0.330) << key;
        EXPECT_LE(v[0], 700) << key;
    }
    EXPECT_GE(regulars, 26 * 7);

    std::map<std::string, std::array<int, 3>> decisions;  // W, L, S
    std::set<std::string> pitcherKeys;
    for (std::size_t i = 0; i < s.pitching.size(); i += pitcherRecordLength) {
        const std::uint8_t* r = s.pitching.data() + i;
        pitcherKeys.insert(text(r + 4, 28));
        char d = static_cast<char>(r[46]);
        auto& team = decisions[text(r + 4, 12)];
        if (d == 'W') ++team[0];
        if (d == 'L') ++team[1];
        if (d == 'S') ++team[2];
    }
    for (const auto& [team, d] : decisions) {
        EXPECT_EQ(d[0], standings[team][0]) << team;
        EXPECT_EQ(d[1], standings[team][1]) << team;
        EXPECT_GT(d[2], 0) << team;
    }
    // Team + player, ignoring case: no name twice in a team, batter or pitcher.
    std::set<std::string> namesPerTeam;
    for (const auto& [key, v] : batters) EXPECT_TRUE(namesPerTeam.insert(lowered(key)).second) << key;
    for (const std::string& key : pitcherKeys) EXPECT_TRUE(namesPerTeam.insert(lowered(key)).second) << key;
}

TEST(SampleSeason, ThirtyTeamsPlay162Games) {
    SeasonOptions o;
    o.teams = 30;
    o.games = 2430;
    o.battingRecords = 0;
    o.pitchingRecords = 0;
    SeasonBytes s = generateSeasonBytes(o);
    std::map<std::string, int> played;
    for (std::size_t i = 0; i < s.games.size(); i += gameRecordLength) {
        ++played[text(s.games.data() + i + 4, 12)];
        ++played[text(s.games.data() + i + 24, 12)];
    }
    ASSERT_EQ(played.size(), 30u);
    for (const auto& [team, games] : played) EXPECT_EQ(games, 162) << team;
}

// A million records a file: every record sound and no player total near 32,767.
// Checked as the chunks come, without keeping the files.
TEST(SampleSeason, MillionRecordSeasonStaysBelowSixteenBits) {
    SeasonOptions o;
    o.games = 2106;
    o.battingRecords = 1000000;
    o.pitchingRecords = 1000000;
    RecordChecker checker;
    std::map<std::string, std::array<long, 12>> batting;
    std::map<std::string, std::array<long, 10>> pitching;
    std::int64_t battingBytes = 0, pitchingBytes = 0;
    generateSeason(o, [&](SeasonFile file, std::span<const std::uint8_t> chunk) {
        if (file == SeasonFile::batting) {
            battingBytes += static_cast<std::int64_t>(chunk.size());
            for (std::size_t i = 0; i < chunk.size(); i += batterRecordLength) {
                const std::uint8_t* r = chunk.data() + i;
                checker.batter(r);
                auto& sums = batting[text(r + 4, 28)];
                for (std::size_t k = 0; k < 12; ++k) sums[k] += le16(r + 32 + 2 * k);
            }
        } else if (file == SeasonFile::pitching) {
            pitchingBytes += static_cast<std::int64_t>(chunk.size());
            for (std::size_t i = 0; i < chunk.size(); i += pitcherRecordLength) {
                const std::uint8_t* r = chunk.data() + i;
                checker.pitcher(r);
                auto& sums = pitching[text(r + 4, 28)];
                for (std::size_t k = 0; k < 7; ++k) sums[k] += le16(r + 32 + 2 * k);
                char d = static_cast<char>(r[46]);
                sums[7] += d == 'W';
                sums[8] += d == 'L';
                sums[9] += d == 'S';
            }
        }
    });
    EXPECT_EQ(checker.failures, "");
    EXPECT_EQ(battingBytes, 1000000 * 56);
    EXPECT_EQ(pitchingBytes, 1000000 * 47);
    EXPECT_GT(batting.size(), 1000u);
    EXPECT_GT(pitching.size(), 1000u);
    for (const auto& [key, sums] : batting) {
        for (long v : sums) ASSERT_LT(v, 32767) << key;
    }
    for (const auto& [key, sums] : pitching) {
        for (long v : sums) ASSERT_LT(v, 32767) << key;
    }
}

// The largest league: every team plays and has a name of its own, ignoring letter case.
TEST(SampleSeason, LargestLeagueHasDistinctTeamNames) {
    SeasonOptions o;
    o.teams = maxTeams;
    o.games = 70000;  // a few days of the schedule: each team plays on one of them at least
    o.battingRecords = 0;
    o.pitchingRecords = 0;
    SeasonBytes s = generateSeasonBytes(o);
    EXPECT_EQ(checkSeason(s), "");
    std::set<std::string> names, folded;
    for (std::size_t i = 0; i < s.games.size(); i += gameRecordLength) {
        for (std::size_t at : {4, 24}) {
            names.insert(text(s.games.data() + i + at, 12));
            folded.insert(lowered(text(s.games.data() + i + at, 12)));
        }
    }
    EXPECT_EQ(names.size(), static_cast<std::size_t>(maxTeams));
    EXPECT_EQ(folded.size(), names.size());
    EXPECT_EQ(optionsFault(o), "");
    o.teams = maxTeams + 1;
    EXPECT_EQ(optionsFault(o), "--teams must be 2 to 32767");
}

TEST(SampleSeason, CommandLineWritesMoreThan32767Records) {
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    std::string base = dir.path + "/SEASON";
    RunResult run = runSample("'" + base + "' --seed 5 --teams 30 --games 40000 --batting-records 40000 --pitching-records 32768");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(fs::file_size(base + ".sts"), 40000u * 90);
    EXPECT_EQ(fs::file_size(base + ".stb"), 40000u * 56);
    EXPECT_EQ(fs::file_size(base + ".stp"), 32768u * 47);

    SeasonOptions o;
    o.seed = 5;
    o.teams = 30;
    o.games = 40000;
    o.battingRecords = 40000;
    o.pitchingRecords = 32768;
    SeasonBytes s = generateSeasonBytes(o);
    EXPECT_TRUE(readFile(base + ".sts") == s.games);
    EXPECT_TRUE(readFile(base + ".stb") == s.batting);
    EXPECT_TRUE(readFile(base + ".stp") == s.pitching);
    EXPECT_EQ(checkSeason(s), "");
}

TEST(SampleSeason, CommandLineFaults) {
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    std::string base = dir.path + "/X";

    for (const char* bad : {"--teams 1", "--teams 32768", "--games -1", "--batting-records abc",
                            "--pitching-records 2147483648", "--seed -1", "--games 0x10", "--colour red", "--seed"}) {
        RunResult run = runSample("'" + base + "' " + bad);
        EXPECT_EQ(run.status, 2) << bad << ": " << run.output;
        EXPECT_NE(run.output.find("usage: boxtally-sample OUTBASE"), std::string::npos) << bad;
    }
    EXPECT_EQ(runSample("").status, 2);
    EXPECT_FALSE(fs::exists(base + ".sts"));

    RunResult missing = runSample("'" + dir.path + "/no/such/X'");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.output, "boxtally-sample: File not found: " + dir.path + "/no/such/X.sts\n");

    // The batting file cannot be written: the games file written first goes too.
    fs::create_directory(base + ".stb");
    RunResult blocked = runSample("'" + base + "'");
    EXPECT_EQ(blocked.status, 1);
    EXPECT_EQ(blocked.output, "boxtally-sample: Is a directory: " + base + ".stb\n");
    EXPECT_FALSE(fs::exists(base + ".sts"));
}

}  // namespace
