// The sample season: a made-up but plausible season in the three statistics file
// formats (.sts games, .stb batting, .stp pitching). It is the bundled demo, the
// tests' generator and the benchmarks' input, so it is deterministic for a seed on
// every platform: its own random numbers, no std:: distributions, no libm functions.
// The files themselves are written by season_files.h.
//
// Layouts (integers 16-bit little-endian signed, names space padded):
//   .sts  90 bytes: 0 day of the game, 2 zero; 4 visitor (12); 16 runs, 18 hits,
//         20 errors, 22 zero; 24 home (12); 36 runs, 38 hits, 40 errors, 42 zero;
//         44, 58, 72 three 14-byte texts (spaces); 86 innings played; 88 zero.
//   .stb  56 bytes: 0, 2 zero; 4 team (12); 16 player (16); 32 at-bats, runs, hits,
//         runs batted in, doubles, triples, home runs, stolen bases, caught
//         stealing, walks, strikeouts, errors.
//   .stp  47 bytes: 0, 2 zero; 4 team (12); 16 player (16); 32 innings whole,
//         34 innings thirds (0..2), runs, earned runs, hits, walks, strikeouts;
//         46 decision byte 'W', 'L', 'S' or ' '.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace boxtally::sample {

inline constexpr std::size_t gameRecordLength = 90;
inline constexpr std::size_t batterRecordLength = 56;
inline constexpr std::size_t pitcherRecordLength = 47;

// The files know a team only by its 12-byte name, so they set no limit of their own;
// this one is the generator's own, far beyond any league. Past about 200 teams the
// invented names are numbered ("Comets 2").
inline constexpr int minTeams = 2;
inline constexpr int maxTeams = 32767;
// Games and records per file: 0 up to the largest count a 4-byte sort index can name.
inline constexpr std::int64_t maxCount = 2147483647;

struct SeasonOptions {
    std::uint64_t seed = 1993;
    int teams = 26;
    std::int64_t games = 2106;            // 162 games a team
    std::int64_t battingRecords = 6318;   // 3 a game: 24 batters a team, about 10 records each
    std::int64_t pitchingRecords = 8424;  // 4 a game: 18 pitchers a team, about 18 records each
};

// The fault of options outside the limits ("--teams must be 2 to 100"), or "".
std::string optionsFault(const SeasonOptions& options);

enum class SeasonFile { games, batting, pitching };

// Receives the bytes of the season: the whole .sts, then the .stb, then the .stp,
// each in consecutive chunks of whole records (a file of no record gets no call).
using ChunkWriter = std::function<void(SeasonFile, std::span<const std::uint8_t>)>;

// Generates the season. Throws std::invalid_argument for options outside the limits.
void generateSeason(const SeasonOptions& options, const ChunkWriter& write);

// The three files in memory (for tests and small seasons).
struct SeasonBytes {
    std::vector<std::uint8_t> games, batting, pitching;
};
SeasonBytes generateSeasonBytes(const SeasonOptions& options);

}  // namespace boxtally::sample
