// The sample season generator: deterministic, exact record counts, sound records;
// and its command line: safe writes, existing seasons, faults, large leagues.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "sample/sample_season.h"
#include "sample/season_files.h"
#include "tests/test_support.h"

namespace {

using namespace boxtally::sample;
using namespace boxtally::testing;
namespace fs = std::filesystem;

// Reads a signed 16-bit little-endian word: the bytes 0xFF 0xFF give 0xFFFF, which the int16_t
// cast turns into -1, so the checks below can catch counts that went negative.
int le16(const std::uint8_t* at) {
    return static_cast<std::int16_t>(at[0] | (at[1] << 8));
}

// Copies a fixed-width field as it stands, padding included, so names are compared and used as map
// keys with their trailing spaces.
std::string text(const std::uint8_t* at, std::size_t width) {
    return std::string(at, at + width);
}

// Folds to lower case byte by byte; the unsigned char cast keeps bytes above 127 from reaching
// tolower as negative values.
std::string lowered(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A name field must be non-empty, must not start with a space, and must hold only printable ASCII
// from 32 to 126, so a name followed by spaces passes while a leading space or a zero byte fails.
bool printablePadded(const std::string& name) {
    if (name.empty() || name[0] == ' ') return false;
    return std::all_of(name.begin(), name.end(), [](char c) { return c >= 32 && c <= 126; });
}

// A small league for the tests that need one; callers vary only the seed.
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
    // Newline-separated failure messages; checkSeason returns this text, so an empty string means
    // every record passed.
    std::string failures;
    void fail(const std::string& what) {
        // Stops growing once past 2,000 characters, so a badly broken season reports the first of
        // its faults rather than one line per record; the last line added may carry the text
        // slightly past the limit.
        if (failures.size() < 2000) failures += what + "\n";
    }

    // Game record: zero words at 2, 22, 42 and 88, two 12-byte team names at 4 and 24, three
    // counts after each name, and 42 spaces from 44.
    void game(const std::uint8_t* r) {
        if (le16(r + 2) != 0 || le16(r + 22) != 0 || le16(r + 42) != 0 || le16(r + 88) != 0)
            fail("game zero word");
        if (!printablePadded(text(r + 4, 12)) || !printablePadded(text(r + 24, 12)))
            fail("game team name");
        if (text(r + 4, 12) == text(r + 24, 12)) fail("team plays itself");
        if (text(r + 44, 42) != std::string(42, ' ')) fail("game texts");
        // The three counts after each team name, at 16 to 20 and at 36 to 40.
        for (int off : {16, 18, 20, 36, 38, 40}) {
            if (le16(r + off) < 0) fail("negative game count");
        }
    }

    // Batter record: two zero words, a 12-byte team name at 4, a 16-byte player name at 16, then
    // twelve counts from 32.
    void batter(const std::uint8_t* r) {
        if (le16(r) != 0 || le16(r + 2) != 0) fail("batter lead words");
        if (!printablePadded(text(r + 4, 12)) || !printablePadded(text(r + 16, 16)))
            fail("batter names");
        std::array<int, 12> v{};
        for (std::size_t i = 0; i < v.size(); ++i) {
            v[i] = le16(r + 32 + 2 * i);
            if (v[i] < 0) fail("negative batting count");
        }
        // Index 0 is read as at-bats, 2 as hits, 4 to 6 as extra-base hits and 10 as strikeouts;
        // for example, 10 at-bats with 3 hits allow at most 7 strikeouts.
        int atBats = v[0], hits = v[2], extraBase = v[4] + v[5] + v[6];
        if (hits > atBats) fail("hits above at-bats");
        if (extraBase > hits) fail("extra-base hits above hits");
        if (v[10] > atBats - hits) fail("strikeouts above outs");
    }

    // Pitcher record: the same lead words and names as a batter, seven counts from 32 to 45 and a
    // decision byte at 46.
    void pitcher(const std::uint8_t* r) {
        if (le16(r) != 0 || le16(r + 2) != 0) fail("pitcher lead words");
        if (!printablePadded(text(r + 4, 12)) || !printablePadded(text(r + 16, 16)))
            fail("pitcher names");
        for (int off = 32; off < 46; off += 2) {
            if (le16(r + off) < 0) fail("negative pitching count");
        }
        // The count at 34 holds the leftover thirds of an inning, so only 0, 1 or 2 are sound.
        int thirds = le16(r + 34);
        if (thirds < 0 || thirds > 2) fail("thirds outside 0..2");
        if (le16(r + 38) > le16(r + 36)) fail("earned runs above runs");
        char decision = static_cast<char>(r[46]);
        // The decision byte must be 'W', 'L', 'S' or a space for no decision.
        if (decision != 'W' && decision != 'L' && decision != 'S' && decision != ' ')
            fail("decision byte");
    }
};

// Walks each of the three byte arrays one record length at a time and runs the matching check on
// each record.
std::string checkSeason(const SeasonBytes& s) {
    RecordChecker c;
    for (std::size_t i = 0; i < s.games.size(); i += gameRecordLength) c.game(s.games.data() + i);
    for (std::size_t i = 0; i < s.batting.size(); i += batterRecordLength)
        c.batter(s.batting.data() + i);
    for (std::size_t i = 0; i < s.pitching.size(); i += pitcherRecordLength)
        c.pitcher(s.pitching.data() + i);
    return c.failures;
}

std::string bytesOf(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Puts the sample program's quoted path in front, so the arguments are passed as shell text,
// quotes and all.
std::string sampleCommand(const std::string& arguments) {
    return quoted(sampleBinary()) + " " + arguments;
}

// The same seed must give byte-identical files for all three arrays, and a neighbouring seed must
// change each of them.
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

// FNV-1a, 64 bits: a fingerprint of a file's bytes.
std::uint64_t fingerprint(const std::vector<std::uint8_t>& bytes) {
    // Starts from the FNV-1a 64-bit offset basis; each byte is XORed in and then multiplied by the
    // FNV prime.
    std::uint64_t hash = 0xCBF29CE484222325ULL;
    for (std::uint8_t byte : bytes) hash = (hash ^ byte) * 0x100000001B3ULL;
    return hash;
}

// A seed's season is the same from one version to the next: the tests, the benchmarks and
// anyone's saved seasons rely on it. The fingerprints are those of the seasons the
// generator wrote when it was one file; a change that moves any byte fails here.
TEST(SampleSeason, SeasonOfASeedKeepsItsBytes) {
    struct Case {
        std::uint64_t seed;
        int teams;
        std::int64_t games, batting, pitching;
        std::array<std::uint64_t, 3> fingerprints;  // .sts, .stb, .stp
    };
    const SeasonOptions defaults;
    // Three leagues: the defaults, the default counts with seed 7 and 28 teams, and a five-team
    // league with only a few records.
    for (const Case& k :
         {Case{defaults.seed,
               defaults.teams,
               defaults.games,
               defaults.battingRecords,
               defaults.pitchingRecords,
               {0x37C11ED441556403ULL, 0x14B5FF9661CAA1C4ULL, 0x70D3457B02E0A1AEULL}},
          Case{7,
               28,
               defaults.games,
               defaults.battingRecords,
               defaults.pitchingRecords,
               {0xADDA2D55DC6F948CULL, 0x1BE12ADC75FEF7C6ULL, 0x407A9A0F5F3C6763ULL}},
          Case{3,
               5,
               77,
               10,
               3,
               {0xD58BE9AAF7BFA9D6ULL, 0xA459042AB2EFCD17ULL, 0x997C7D218C41AA66ULL}}}) {
        SeasonOptions o;
        o.seed = k.seed;
        o.teams = k.teams;
        o.games = k.games;
        o.battingRecords = k.batting;
        o.pitchingRecords = k.pitching;
        SeasonBytes s = generateSeasonBytes(o);
        // The seed goes into each failure message, so a mismatch names its league.
        EXPECT_EQ(fingerprint(s.games), k.fingerprints[0]) << "seed " << k.seed;
        EXPECT_EQ(fingerprint(s.batting), k.fingerprints[1]) << "seed " << k.seed;
        EXPECT_EQ(fingerprint(s.pitching), k.fingerprints[2]) << "seed " << k.seed;
    }
}

TEST(SampleSeason, RecordCountsExactlyAsAsked) {
    struct Case {
        int teams;
        std::int64_t games, batting, pitching;
    };
    // The counts include zero, one of each, counts that are not multiples of the team count, and a
    // 100-team league with only 50 games, fewer games than teams.
    for (Case k : {Case{2, 0, 0, 0}, Case{2, 1, 1, 1}, Case{3, 7, 5, 2}, Case{27, 1001, 333, 77},
                   Case{100, 50, 2000, 999}}) {
        SeasonOptions o;
        o.teams = k.teams;
        o.games = k.games;
        o.battingRecords = k.batting;
        o.pitchingRecords = k.pitching;
        SeasonBytes s = generateSeasonBytes(o);
        EXPECT_EQ(s.games.size(), k.games * gameRecordLength) << k.teams;
        EXPECT_EQ(s.batting.size(), k.batting * batterRecordLength) << k.teams;
        EXPECT_EQ(s.pitching.size(), k.pitching * pitcherRecordLength) << k.teams;
        // Besides having the requested size, every record must pass the checks.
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
        // A tie is scored as a win for the first team and is also counted, so the 162-game check
        // still holds when ties occur; the test only requires fewer than 30 ties.
        bool firstWins = first >= second;
        ties += first == second;
        // The keys are the padded 12-byte names; slot 0 counts wins and slot 1 counts losses.
        ++standings[text(r + 4, 12)][firstWins ? 0 : 1];
        ++standings[text(r + 24, 12)][firstWins ? 1 : 0];
    }
    // Twenty-six teams at 162 games each means 26 × 162 / 2 = 2,106 game records, since each
    // record counts for two teams.
    ASSERT_EQ(standings.size(), 26u);
    double best = 0, worst = 1;
    for (const auto& [team, wl] : standings) {
        EXPECT_EQ(wl[0] + wl[1], 162) << team;
        double pct = wl[0] / 162.0;
        best = std::max(best, pct);
        worst = std::min(worst, pct);
    }
    // The best team must finish above .560 and the worst below .440, so a season with every team
    // near .500 fails.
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
        // The key is the team and player name together, 28 bytes from offset 4, so players with
        // the same name on two teams stay apart.
        std::string key = text(r + 4, 28);
        // Keys are collected until the first repeat; after that the set stops growing, so its size
        // counts the players named before any player came up twice.
        if (!roundOver && !firstRound.insert(key).second) roundOver = true;
        auto& sums = batters[key];
        for (std::size_t k = 0; k < 12; ++k) sums[k] += le16(r + 32 + 2 * k);
    }
    // Equal sizes mean every player appears in that first run of distinct records, and no player
    // shows up for the first time later.
    EXPECT_EQ(firstRound.size(), batters.size());
    int regulars = 0;
    for (const auto& [key, v] : batters) {
        // Players under 450 at-bats are skipped; the rest must average .220 to .330 with at most
        // 700 at-bats.
        if (v[0] < 450) continue;
        ++regulars;
        double average = static_cast<double>(v[2]) / v[0];
        EXPECT_GE(average, 0.220) << key;
        EXPECT_LE(average, 0.330) << key;
        EXPECT_LE(v[0], 700) << key;
    }
    // At least seven regulars per team on average over the 26 teams, 182 in all.
    EXPECT_GE(regulars, 26 * 7);

    std::map<std::string, std::array<int, 3>> decisions;  // W, L, S
    std::set<std::string> pitcherKeys;
    for (std::size_t i = 0; i < s.pitching.size(); i += pitcherRecordLength) {
        const std::uint8_t* r = s.pitching.data() + i;
        pitcherKeys.insert(text(r + 4, 28));
        char d = static_cast<char>(r[46]);
        // Decisions are tallied per team, using the first 12 bytes of the key.
        auto& team = decisions[text(r + 4, 12)];
        if (d == 'W') ++team[0];
        if (d == 'L') ++team[1];
        if (d == 'S') ++team[2];
    }
    for (const auto& [team, d] : decisions) {
        // Each team's pitching wins and losses must equal its standings, and every team needs at
        // least one save.
        EXPECT_EQ(d[0], standings[team][0]) << team;
        EXPECT_EQ(d[1], standings[team][1]) << team;
        EXPECT_GT(d[2], 0) << team;
    }
    // Team + player, ignoring case: no name twice in a team, batter or pitcher.
    std::set<std::string> namesPerTeam;
    // Batters and pitchers share one set, so a pitcher whose lowered key matches a batter's fails,
    // just as two batters that differ only in letter case do.
    for (const auto& [key, v] : batters)
        EXPECT_TRUE(namesPerTeam.insert(lowered(key)).second) << key;
    for (const std::string& key : pitcherKeys)
        EXPECT_TRUE(namesPerTeam.insert(lowered(key)).second) << key;
}

// 30 teams × 162 games / 2 teams per game = 2,430 games; no player records are asked for.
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
    // With the default team count, 26 as asserted above, 2,106 games is 26 × 162 / 2; batting and
    // pitching get a million records each.
    o.games = 2106;
    o.battingRecords = 1000000;
    o.pitchingRecords = 1000000;
    RecordChecker checker;
    // The totals are kept in long, so a sum can pass 32,767 without wrapping before the check
    // below sees it.
    std::map<std::string, std::array<long, 12>> batting;
    std::map<std::string, std::array<long, 10>> pitching;
    std::int64_t battingBytes = 0, pitchingBytes = 0;
    // The callback receives each file's bytes in chunks; game chunks are ignored, and player
    // records are summed by team and player as they arrive.
    generateSeason(o, [&](SeasonFile file, std::span<const std::uint8_t> chunk) {
        if (file == SeasonFile::batting) {
            battingBytes += static_cast<std::int64_t>(chunk.size());
            // Steps by record length within the chunk, which relies on each chunk holding whole
            // records.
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
                // The seven counts are summed first, then wins, losses and saves go into slots 7
                // to 9.
                for (std::size_t k = 0; k < 7; ++k) sums[k] += le16(r + 32 + 2 * k);
                char d = static_cast<char>(r[46]);
                sums[7] += d == 'W';
                sums[8] += d == 'L';
                sums[9] += d == 'S';
            }
        }
    });
    EXPECT_EQ(checker.failures, "");
    // 56 and 47 are the bytes of a batter and a pitcher record, matching twelve counts from offset
    // 32 (32 + 24) and the decision byte at offset 46.
    EXPECT_EQ(battingBytes, 1000000 * 56);
    EXPECT_EQ(pitchingBytes, 1000000 * 47);
    // More than 1,000 distinct players in each file, so a million records are spread out rather
    // than piled onto a few keys.
    EXPECT_GT(batting.size(), 1000u);
    EXPECT_GT(pitching.size(), 1000u);
    for (const auto& [key, sums] : batting) {
        // A season total of 32,767 or more would not fit a signed 16-bit word; ASSERT stops at the
        // first such key.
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
    // Every one of the maxTeams names appears in the games, and lowering them merges none.
    EXPECT_EQ(names.size(), static_cast<std::size_t>(maxTeams));
    EXPECT_EQ(folded.size(), names.size());
    // maxTeams itself is accepted; one more is refused with the 2 to 32767 message.
    EXPECT_EQ(optionsFault(o), "");
    o.teams = maxTeams + 1;
    EXPECT_EQ(optionsFault(o), "--teams must be 2 to 32767");
}

TEST(SampleSeasonCommand, WritesMoreThan32767Records) {
    ScratchFolder folder;
    // All three counts go past 32,767, and the pitching count is 32,768, one past the largest
    // signed 16-bit value.
    CommandResult run =
        runCommand(sampleCommand("SEASON --seed 5 --teams 30 --games 40000 --batting-records 40000"
                                 " --pitching-records 32768"),
                   folder.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(folder.listing(), "SEASON.stb SEASON.stp SEASON.sts");

    SeasonOptions o;
    o.seed = 5;
    o.teams = 30;
    o.games = 40000;
    o.battingRecords = 40000;
    o.pitchingRecords = 32768;
    SeasonBytes s = generateSeasonBytes(o);
    EXPECT_EQ(s.games.size(), 40000u * gameRecordLength);
    EXPECT_EQ(s.pitching.size(), 32768u * pitcherRecordLength);
    // The files must equal, byte for byte, what generateSeasonBytes gives for the same options, so
    // the command adds nothing of its own.
    EXPECT_TRUE(readFile(folder / "SEASON.sts") == bytesOf(s.games));
    EXPECT_TRUE(readFile(folder / "SEASON.stb") == bytesOf(s.batting));
    EXPECT_TRUE(readFile(folder / "SEASON.stp") == bytesOf(s.pitching));
    EXPECT_EQ(checkSeason(s), "");
}

// What the command line answers, and that an answer other than a season writes nothing.
TEST(SampleSeasonCommand, AnswersAndUsageErrors) {
    // Added to every status-2 error; the status-1 errors about folders do not get it.
    const std::string tryHelp = "Try 'boxtally-sample --help' for more information.\n";
    struct Case {
        const char* arguments;
        int status;
        const char* out;
        const char* err;  // for status 2 the line above the pointer to --help
    };
    // Status 0 for answers, 2 for usage errors, and 1 for an OUTBASE folder that is missing or is
    // not a folder; the '=' form of an option is accepted, while hex, leading spaces and
    // out-of-range values are refused.
    const Case cases[] = {
        {"--version", 0, "boxtally-sample 2.0\n", ""},
        {"", 2, "",
         "boxtally-sample: OUTBASE is missing: the path and base name of the files to write\n"},
        {"X Y", 2, "", "boxtally-sample: one OUTBASE only; 'Y' is one too many\n"},
        {"X/", 2, "", "boxtally-sample: OUTBASE ends in '/': give the files a base name\n"},
        {"X --colour red", 2, "", "boxtally-sample: unknown option '--colour'\n"},
        {"X --seed", 2, "", "boxtally-sample: --seed needs a value: --seed N\n"},
        {"X --teams 1", 2, "",
         "boxtally-sample: --teams takes a whole number from 2 to 32767, not '1'\n"},
        {"X --teams=32768", 2, "",
         "boxtally-sample: --teams takes a whole number from 2 to 32767, not '32768'\n"},
        {"X --games -1", 2, "",
         "boxtally-sample: --games takes a whole number from 0 to 2147483647, not '-1'\n"},
        {"X --games 0x10", 2, "",
         "boxtally-sample: --games takes a whole number from 0 to 2147483647, not '0x10'\n"},
        {"X --batting-records ' 5'", 2, "",
         "boxtally-sample: --batting-records takes a whole number from 0 to 2147483647, not ' "
         "5'\n"},
        {"X --pitching-records 2147483648", 2, "",
         "boxtally-sample: --pitching-records takes a whole number from 0 to 2147483647, not "
         "'2147483648'\n"},
        {"X --seed 18446744073709551616", 2, "",
         "boxtally-sample: --seed takes a whole number from 0 to 18446744073709551615, not "
         "'18446744073709551616'\n"},
        {"no/such/X", 1, "", "boxtally-sample: No such folder: no/such\n"},
        {"file/X", 1, "", "boxtally-sample: Not a folder: file\n"},
    };
    ScratchFolder folder;
    // A plain file named "file" makes "file/X" point into something that is not a folder.
    writeFile(folder / "file", "");
    for (const Case& c : cases) {
        CommandResult run = runCommand(sampleCommand(c.arguments), folder.path());
        EXPECT_EQ(run.status, c.status) << c.arguments;
        EXPECT_EQ(run.out, c.out) << c.arguments;
        EXPECT_EQ(run.err, c.err + (c.status == 2 ? tryHelp : "")) << c.arguments;
    }
    // After all these runs the folder holds only "file": none of them wrote a season.
    EXPECT_EQ(folder.listing(), "file");

    CommandResult help = runCommand(sampleCommand("--help"), folder.path());
    EXPECT_EQ(help.status, 0);
    // rfind at position 0 checks that the help text begins with the usage line.
    EXPECT_EQ(help.out.rfind("Usage: boxtally-sample OUTBASE", 0), 0u) << help.out;
    EXPECT_EQ(help.err, "");

    // After "--" a name that starts with "-" is OUTBASE.
    EXPECT_EQ(runCommand(sampleCommand("--games 3 -- -X"), folder.path()).status, 0);
    EXPECT_EQ(folder.listing(), "-X.stb -X.stp -X.sts file");
}

// A file of the season already there, in any letter case, is kept unless --force;
// --force replaces the season and removes the other spellings. Names that only
// look alike are not the season's.
TEST(SampleSeasonCommand, ExistingSeasonIsReplacedOnlyWithForce) {
    const std::string options =
        " --seed 3 --teams 8 --games 300 --batting-records 900 --pitching-records 700";
    // The season every forced run must write, built from the same options as the command text.
    const SeasonBytes expected = generateSeasonBytes(smallSeason(3));
    struct Case {
        std::vector<std::string> existing;
        std::string named;  // in the refusal; empty: no file of the season is there
        std::string after;  // the folder after --force
    };
    // A file that differs only in letter case still counts as the season's; when several exist,
    // the test expects the refusal to name the one in named, and after --force only the three
    // exact names remain.
    const Case cases[] = {
        {{"X.sts"}, "X.sts", "X.stb X.stp X.sts"},
        {{"x.STB"}, "x.STB", "X.stb X.stp X.sts"},
        {{"X.Stp", "X.stb"}, "X.stb", "X.stb X.stp X.sts"},
        {{"x.sts", "x.STS", "X.STP"}, "x.STS", "X.stb X.stp X.sts"},
        {{"XY.sts", "X.sts.old", "X.st", "X"}, "", "X X.st X.stb X.stp X.sts X.sts.old XY.sts"},
    };
    for (const Case& c : cases) {
        // Labels failures with the case's first existing file.
        SCOPED_TRACE(c.existing.front());
        ScratchFolder folder;
        for (const std::string& name : c.existing) writeFile(folder / name, "earlier " + name);
        const std::string before = folder.listing();

        CommandResult refused = runCommand(sampleCommand("X" + options), folder.path());
        // When a file of the season exists, the run without --force must exit 1 and leave every
        // file and its content as it was.
        if (!c.named.empty()) {
            EXPECT_EQ(refused.status, 1);
            EXPECT_EQ(refused.err,
                      "boxtally-sample: File exists (--force replaces it): " + c.named + "\n");
            EXPECT_EQ(folder.listing(), before);
            for (const std::string& name : c.existing)
                EXPECT_EQ(readFile(folder / name), "earlier " + name);
        } else {
            // With only lookalike names present, the run without --force writes the season.
            EXPECT_EQ(refused.status, 0) << refused.err;
        }

        CommandResult forced = runCommand(sampleCommand("X --force" + options), folder.path());
        EXPECT_EQ(forced.status, 0) << forced.err;
        EXPECT_EQ(folder.listing(), c.after);
        EXPECT_TRUE(readFile(folder / "X.sts") == bytesOf(expected.games));
        EXPECT_TRUE(readFile(folder / "X.stb") == bytesOf(expected.batting));
        EXPECT_TRUE(readFile(folder / "X.stp") == bytesOf(expected.pitching));
    }
}

// --force replaces a link with a file of its own, never writing through it; a folder
// of the season's name stops the run before anything is written.
TEST(SampleSeasonCommand, ForceReplacesLinksAndStopsAtFolders) {
    ScratchFolder folder;
    writeFile(folder / "kept.txt", "not the season");
    // X.sts is a link to kept.txt, and X.STB is a folder that matches the .stb name in another
    // letter case.
    fs::create_symlink("kept.txt", folder / "X.sts");
    fs::create_directory(folder / "X.STB");
    CommandResult blocked = runCommand(sampleCommand("X --force --games 3"), folder.path());
    EXPECT_EQ(blocked.status, 1);
    EXPECT_EQ(blocked.err, "boxtally-sample: Is a directory: X.STB\n");
    // The folder stops the run before anything is written: even the link is left in place.
    EXPECT_EQ(folder.listing(), "X.STB X.sts kept.txt");

    fs::remove(folder / "X.STB");
    CommandResult forced = runCommand(sampleCommand("X --force --games 3"), folder.path());
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_EQ(folder.listing(), "X.stb X.stp X.sts kept.txt");
    // The link is replaced by a regular file of three game records, and kept.txt, its former
    // target, keeps its text.
    EXPECT_FALSE(fs::is_symlink(folder / "X.sts"));
    EXPECT_EQ(fs::file_size(folder / "X.sts"), 3u * gameRecordLength);
    EXPECT_EQ(readFile(folder / "kept.txt"), "not the season");
}

// A write that fails (here at the file size limit of `ulimit -f`, about 200 KB or 400 KB
// as the shell counts blocks: the games file fits, the batting file does not) leaves no
// temporary file and no earlier file changed.
TEST(SampleSeasonCommand, WriteFaultChangesNothing) {
    // Ignoring SIGXFSZ makes an oversized write fail with an error instead of ending the process,
    // so the program can report "File too large".
    const std::string limited =
        "trap '' XFSZ; ulimit -f 400; exec " + sampleCommand("X --batting-records 20000");
    ScratchFolder folder;
    CommandResult fresh = runCommand(limited, folder.path());
    EXPECT_EQ(fresh.status, 1);
    EXPECT_EQ(fresh.err, "boxtally-sample: File too large: X.stb\n");
    // Nothing remains, not even the games file that was finished before the batting file failed.
    EXPECT_EQ(folder.listing(), "");

    writeFile(folder / "X.sts", "earlier");
    writeFile(folder / "x.STB", "earlier");
    CommandResult forced = runCommand(limited + " --force", folder.path());
    EXPECT_EQ(forced.status, 1);
    // With --force the failure still leaves both earlier files, with their old spellings and their
    // old text.
    EXPECT_EQ(folder.listing(), "X.sts x.STB");
    EXPECT_EQ(readFile(folder / "X.sts"), "earlier");
    EXPECT_EQ(readFile(folder / "x.STB"), "earlier");
}

// Ended by a signal while it writes a season far too large to finish: no temporary
// file stays. (The size limit keeps the disk safe should the signal come late.) The
// file being written has no name where the file system allows: the signal comes once
// the program holds a file of the folder open.
TEST(SampleSeasonCommand, SignalLeavesNoTemporaryFile) {
    ScratchFolder folder;
    // The program runs in the background; the loop polls its open files under /proc every 0.01 s,
    // at most 1,000 times, until one lies inside the folder, and then sends SIGTERM.
    const std::string script = "trap '' XFSZ; ulimit -f 100000; " +
                               sampleCommand("X --games 2000000000") +
                               " & n=0; while ! ls -l /proc/$!/fd 2>/dev/null | grep -qF " +
                               quoted(folder.path().string() + "/") +
                               " && [ $n -lt 1000 ]; do sleep 0.01; n=$((n + 1)); done;"
                               " kill -TERM $!; wait $!; echo $?";
    CommandResult run = runCommand(script, folder.path());
    // A process ended by SIGTERM reports 128 + 15 = 143 to wait.
    EXPECT_EQ(run.out, "143\n") << run.err;
    EXPECT_EQ(folder.listing(), "");
}

// A league of more than 100 teams, past the invented names, reported by boxtally whole.
TEST(SampleSeasonCommand, LeagueOfThreeHundredTeamsIsReported) {
    ScratchFolder folder;
    // 24,300 games is 300 teams × 162 / 2.
    ASSERT_EQ(runCommand(sampleCommand("LEAGUE --teams 300 --games 24300 --batting-records 72900"
                                       " --pitching-records 97200"),
                         folder.path())
                  .status,
              0);
    // boxtally reads the season by its base name and writes the report to standard output.
    CommandResult report =
        runCommand(quoted(boxtallyBinary()) + " --batch LEAGUE --quiet --output -", folder.path());
    ASSERT_EQ(report.status, 0) << report.err;
    EXPECT_NE(report.out.find("\r\nEnd of Report\r\n"), std::string::npos);

    // The standings: a line per team, each with 162 games, each name once.
    std::size_t at = report.out.find("Team            W    L   Pct Runs Hits Errors\r\n");
    ASSERT_NE(at, std::string::npos);
    // Skips past the header line to the first team line.
    at = report.out.find('\n', at) + 1;
    std::set<std::string> teams;
    // Each pass takes one CRLF line, and the loop ends at the first empty line, where the next
    // CRLF starts right at at.
    for (std::size_t end; (end = report.out.find("\r\n", at)) != at; at = end + 2) {
        std::string line = report.out.substr(at, end - at);
        ASSERT_GE(line.size(), 22u) << line;
        // Columns 0 to 11 hold the team name, 12 to 16 the wins and 17 to 21 the losses.
        teams.insert(line.substr(0, 12));
        EXPECT_EQ(std::stoi(line.substr(12, 5)) + std::stoi(line.substr(17, 5)), 162) << line;
    }
    EXPECT_EQ(teams.size(), 300u);
    // At least one team name must contain a digit.
    EXPECT_TRUE(std::any_of(teams.begin(), teams.end(), [](const std::string& team) {
        return team.find_first_of("0123456789") != std::string::npos;
    }));
}

}  // namespace
