#include "reports/season_walk.h"

#include <algorithm>
#include <optional>

#include "platform/keyboard.h"
#include "platform/status_display.h"
#include "reports/consumer_fan_out.h"
#include "sort/player_sort.h"

namespace boxtally {

namespace {

// What tells a section's two files and screen lines apart.
struct SectionFiles {
    std::string_view extension;  // of the statistics file: ".stb"
    std::size_t recordLength;
    std::string_view sortedLine;   // "Batter sort completed"
    std::string_view summaryLine;  // "Summarizing each batter...please wait!"
};

constexpr SectionFiles battingFiles{".stb", batterRecordLength, "Batter sort completed",
                                    "Summarizing each batter...please wait!"};
constexpr SectionFiles pitchingFiles{".stp", pitcherRecordLength, "Pitcher sort completed",
                                     "Summarizing each pitcher...please wait!"};

// What the sort sums a player's records into: the season totals, wrapped in types of this
// file alone. The sort's functions are then this file's own, and the compiler inlines
// them into their one caller: with the shared totals types the pitching file's sort took
// 4% more instructions on an ordinary season (callgrind).
struct BattingSums {
    BattingTotals totals{};
};
struct PitchingSums {
    PitchingTotals totals{};
};

inline void addBatterRecord(BattingSums& sums, std::span<const std::uint8_t> record) {
    const std::uint8_t* counts = record.data() + 32;
    for (std::size_t i = 0; i < BatterRecord::countCount; ++i)
        sums.totals[i] += readInt16(counts + 2 * i);
}

void combineBatting(BattingSums& into, const BattingSums& more) {
    for (int i = 0; i < BatterRecord::countCount; ++i) into.totals[i] += more.totals[i];
}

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

// Polls the keyboard once: true when the key waiting was Esc (other keys are dropped).
bool escapeRequested(Keyboard& keyboard) {
    std::optional<int> key = keyboard.pollKey();
    return key && *key == keys::esc;
}

class Walk {
public:
    Walk(const SeasonSource& source, WalkControls controls,
         std::span<SeasonConsumer* const> consumers)
        : source_(source), controls_(controls), consumers_(consumers) {}

    void season(const std::function<SectionPlan()>& chooseSections) {
        Standings standings = readStandings(source_.statsBaseName);
        thresholds_ = standings.thresholds;
        consumers_.seasonStart({source_.statsBaseName, readClock()});
        consumers_.standings(standings.teams, thresholds_);
        const SectionPlan plan = chooseSections ? chooseSections() : SectionPlan{};
        consumers_.sectionsChosen(plan);
        if (plan.batting != SectionContent::absent) batting(plan.batting);
        if (plan.pitching != SectionContent::absent) pitching(plan.pitching);
        consumers_.seasonEnd();
    }

private:
    void batting(SectionContent content) {
        BattingLeaders leaders;
        // The record's adder as a lambda, so that the sort's loop inlines it.
        players<BattingSums>(
            battingFiles, SeasonSide::batting, content,
            [](BattingSums& sums, std::span<const std::uint8_t> record) {
                addBatterRecord(sums, record);
            },
            combineBatting,
            [&](const PlayerKey& key, const BattingSums& sums) {
                const BattingLine line = battingLineOf(key, sums.totals);
                consumers_.battingLine(line);
                leaders.offer(line, thresholds_);
            });
        consumers_.battingLeaders(leaders);
        consumers_.sectionEnd(SeasonSide::batting);
    }

    void pitching(SectionContent content) {
        PitchingLeaders leaders;
        players<PitchingSums>(
            pitchingFiles, SeasonSide::pitching, content,
            [](PitchingSums& sums, std::span<const std::uint8_t> record) {
                addPitcherRecord(sums, record);
            },
            combinePitching,
            [&](const PlayerKey& key, const PitchingSums& sums) {
                const PitchingLine line = pitchingLineOf(key, sums.totals);
                consumers_.pitchingLine(line);
                leaders.offer(line, thresholds_);
            });
        consumers_.pitchingLeaders(leaders);
        consumers_.sectionEnd(SeasonSide::pitching);
    }

    // Sorts the section's file by player, shows the two progress lines, starts the
    // section, then calls onPlayer(key, sums) for each player in key order, with the
    // team changes between, until the last player or an Esc.
    template <typename Totals, typename Add, typename Combine, typename OnPlayer>
    void players(const SectionFiles& files, SeasonSide side, SectionContent content, Add add,
                 Combine combine, OnPlayer&& onPlayer) {
        const PlayerSortRequest sort{source_.statsBaseName + std::string(files.extension),
                                     files.recordLength, playerKeyOffset, source_.sortMemory,
                                     source_.workFolder};
        SortedPlayers<Totals> sorted = sortPlayers<Totals>(sort, add, combine, controls_.display);
        controls_.display.printLine(files.sortedLine);
        controls_.display.printLine(files.summaryLine);
        consumers_.sectionStart(side, content);
        TeamName team{};
        bool haveTeam = false;
        PlayerKey key;
        PlayerEntry<Totals> player;
        while (sorted.next(player)) {
            player.key.copyTo(key.data());
            if (!haveTeam || !std::equal(team.begin(), team.end(), key.begin())) {
                std::copy_n(key.begin(), teamNameLength, team.begin());
                haveTeam = true;
                consumers_.teamStart(team);
            }
            onPlayer(key, player.totals);
            if (escapeRequested(controls_.keyboard)) break;
        }
    }

    const SeasonSource& source_;
    WalkControls controls_;
    ConsumerFanOut consumers_;
    LeaderThresholds thresholds_;
};

}  // namespace

void walkSeason(const SeasonSource& source, WalkControls controls,
                const std::function<SectionPlan()>& chooseSections,
                std::span<SeasonConsumer* const> consumers) {
    Walk(source, controls, consumers).season(chooseSections);
}

}  // namespace boxtally
