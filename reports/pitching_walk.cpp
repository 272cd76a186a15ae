// The pitching section of the season's walk: the pitching file sorted by player, each
// pitcher's line handed over, then the pitching leader lists.
#include "reports/section_walk.h"

namespace boxtally {

namespace {

constexpr SectionFiles pitchingFiles{".stp", pitcherRecordLength, "Pitcher sort completed",
                                     "Summarizing each pitcher...please wait!"};

// What the sort sums a pitcher's records into, in a type of this file alone (as the
// batting walk's): with the shared type the pitching file's sort took 4% more
// instructions on an ordinary season (callgrind).
struct PitchingSums {
    PitchingTotals totals{};
};

inline void addPitcherRecord(PitchingSums& sums, std::span<const std::uint8_t> record) {
    const PitcherRecord pitcher = PitcherRecord::decode(record);
    PitchingTotals& totals = sums.totals;
    totals.inningsWhole += pitcher.inningsWhole;
    totals.inningsThirds += pitcher.inningsThirds;
    totals.runs += pitcher.runs;
    totals.earnedRuns += pitcher.earnedRuns;
    totals.hits += pitcher.hits;
    totals.walks += pitcher.walks;
    totals.strikeOuts += pitcher.strikeOuts;
    totals.wins += pitcher.decision == 'W';
    totals.losses += pitcher.decision == 'L';
    totals.saves += pitcher.decision == 'S';
}

void combinePitching(PitchingSums& into, const PitchingSums& more) {
    PitchingTotals& sum = into.totals;
    const PitchingTotals& add = more.totals;
    sum.inningsWhole += add.inningsWhole;
    sum.inningsThirds += add.inningsThirds;
    sum.runs += add.runs;
    sum.earnedRuns += add.earnedRuns;
    sum.hits += add.hits;
    sum.walks += add.walks;
    sum.strikeOuts += add.strikeOuts;
    sum.wins += add.wins;
    sum.losses += add.losses;
    sum.saves += add.saves;
}

}  // namespace

void walkPitching(SectionWalk& walk, SectionContent content) {
    PitchingLeaders leaders;
    walkPlayers<PitchingSums>(
        walk, pitchingFiles, SeasonSide::pitching, content,
        [](PitchingSums& sums, std::span<const std::uint8_t> record) {
            addPitcherRecord(sums, record);
        },
        combinePitching,
        [&](const PlayerKey& key, const PitchingSums& sums) {
            const PitchingLine line = pitchingLineOf(key, sums.totals);
            walk.consumers.pitchingLine(line);
            leaders.offer(line, walk.thresholds);
        });
    walk.consumers.pitchingLeaders(leaders);
    walk.consumers.sectionEnd(SeasonSide::pitching);
}

}  // namespace boxtally
