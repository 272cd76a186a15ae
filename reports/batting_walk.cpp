// The batting section of the season's walk: the batting file sorted by player, each
// batter's line handed over, then the batting leader lists.
#include "reports/section_walk.h"

namespace boxtally {

namespace {

constexpr SectionFiles battingFiles{".stb", batterRecordLength, "Batter sort completed",
                                    "Summarizing each batter...please wait!"};

// What the sort sums a batter's records into: his totals, in a type of this file alone.
// The sort's functions are then this file's own and the compiler inlines them into their
// one caller (with the shared type an ordinary season took 2% more instructions).
struct BattingSums {
    BattingTotals totals{};
};

inline void addBatterRecord(BattingSums& sums, std::span<const std::uint8_t> record) {
    const std::uint8_t* counts = record.data() + 32;
    for (std::size_t i = 0; i < BatterRecord::countCount; ++i)
        sums.totals[i] += readInt16(counts + 2 * i);
}

void combineBatting(BattingSums& into, const BattingSums& more) {
    for (int i = 0; i < BatterRecord::countCount; ++i) into.totals[i] += more.totals[i];
}

}  // namespace

void walkBatting(SectionWalk& walk, SectionContent content) {
    BattingLeaders leaders;
    // The record's adder as a lambda, so that the sort's loop inlines it.
    walkPlayers<BattingSums>(
        walk, battingFiles, SeasonSide::batting, content,
        [](BattingSums& sums, std::span<const std::uint8_t> record) {
            addBatterRecord(sums, record);
        },
        combineBatting,
        [&](const PlayerKey& key, const BattingSums& sums) {
            const BattingLine line = battingLineOf(key, sums.totals);
            walk.consumers.battingLine(line);
            leaders.offer(line, walk.thresholds);
        });
    walk.consumers.battingLeaders(leaders);
    walk.consumers.sectionEnd(SeasonSide::batting);
}

}  // namespace boxtally
