// The fixed-length records of the three statistics files, decoded field by field
// from their little-endian bytes.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

namespace boxtally {

// The low byte comes first and the high byte is shifted up by 8, so bytes 0x2C 0x01 give 300. The
// unsigned value is then converted to signed, so 0xFF 0xFF reads as -1.
inline std::int16_t readInt16(const std::uint8_t* bytes) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8)));
}

// Batter records are 56 bytes, the 32-byte prefix plus twelve 2-byte counts. Pitcher records are
// 47 bytes, the prefix plus seven 2-byte counts plus one decision byte at 46. Game records are
// stepped through by their full 90 bytes, though decode reads only through offset 41.
inline constexpr std::size_t gameRecordLength = 90;
inline constexpr std::size_t batterRecordLength = 56;
inline constexpr std::size_t pitcherRecordLength = 47;

// Team name (12 bytes) then player name (16 bytes), at offset 4 of a batting or
// pitching record: the sort key, the grouping key and the leader label.
inline constexpr std::size_t playerKeyOffset = 4;
// The key is 12 + 16 bytes. Because the team comes first, sorting on the key groups each team's
// players together. The key ends at offset 32, where the counts begin.
inline constexpr std::size_t playerKeyLength = 28;
inline constexpr std::size_t teamNameLength = 12;
inline constexpr std::size_t playerNameLength = 16;

using TeamName = std::array<std::uint8_t, teamNameLength>;
using PlayerKey = std::array<std::uint8_t, playerKeyLength>;

// A view over the same bytes with no terminator; its length is the span's size, and it is valid
// only while those bytes live.
inline std::string_view asText(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

struct GameRecord {
    TeamName firstTeam{};
    std::int16_t firstRuns = 0, firstHits = 0, firstErrors = 0;
    TeamName secondTeam{};
    std::int16_t secondRuns = 0, secondHits = 0, secondErrors = 0;

    // Reads the first team at 4, its runs, hits and errors at 16, 18 and 20, then the second team
    // at 24 and its figures at 36, 38 and 40. It does no size check, so the record must hold at
    // least 42 bytes.
    static GameRecord decode(std::span<const std::uint8_t> record) {
        GameRecord game;
        const std::uint8_t* bytes = record.data();
        std::memcpy(game.firstTeam.data(), bytes + 4, teamNameLength);
        game.firstRuns = readInt16(bytes + 16);
        game.firstHits = readInt16(bytes + 18);
        game.firstErrors = readInt16(bytes + 20);
        std::memcpy(game.secondTeam.data(), bytes + 24, teamNameLength);
        game.secondRuns = readInt16(bytes + 36);
        game.secondHits = readInt16(bytes + 38);
        game.secondErrors = readInt16(bytes + 40);
        return game;
    }
};

struct BatterRecord {
    // Counts in record order: atBats, runs, hits, runsBattedIn, doubles, triples,
    // homeRuns, stolenBases, caughtStealing, walks, strikeOuts, errors.
    enum Count {
        atBats,
        runs,
        hits,
        runsBattedIn,
        doubles,
        triples,
        homeRuns,
        stolenBases,
        caughtStealing,
        walks,
        strikeOuts,
        errors,
        countCount
    };
    std::array<std::int16_t, countCount> counts{};

    // Count i is read from offset 32 + 2i, so errors (index 11) sit at 54, the last two bytes of
    // the 56-byte record.
    static BatterRecord decode(std::span<const std::uint8_t> record) {
        BatterRecord batter;
        for (std::size_t i = 0; i < countCount; ++i)
            batter.counts[i] = readInt16(record.data() + 32 + 2 * i);
        return batter;
    }
};

struct PitcherRecord {
    std::int16_t inningsWhole = 0, inningsThirds = 0, runs = 0, earnedRuns = 0, hits = 0, walks = 0,
                 strikeOuts = 0;
    std::uint8_t decision = ' ';

    // Innings are stored as whole innings and thirds, which the sample writer makes as outs / 3
    // and outs % 3. The byte at 46 holds the decision character.
    static PitcherRecord decode(std::span<const std::uint8_t> record) {
        const std::uint8_t* bytes = record.data();
        PitcherRecord pitcher;
        pitcher.inningsWhole = readInt16(bytes + 32);
        pitcher.inningsThirds = readInt16(bytes + 34);
        pitcher.runs = readInt16(bytes + 36);
        pitcher.earnedRuns = readInt16(bytes + 38);
        pitcher.hits = readInt16(bytes + 40);
        pitcher.walks = readInt16(bytes + 42);
        pitcher.strikeOuts = readInt16(bytes + 44);
        pitcher.decision = bytes[46];
        return pitcher;
    }
};

}  // namespace boxtally
