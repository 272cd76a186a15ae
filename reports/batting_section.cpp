/*
 * Builds the batting section of the printed report. walkPlayers sorts the batting file and calls
 * back with each batter's summed counts. For each batter, runBattingSection prints his line when
 * individual is set, fills the season summary when there is one, and offers him to the leader
 * lists. writeBattingLeaders prints those lists once every player has been seen. The format
 * strings are filled in by writeFormatted.
 */
#include "reports/batting_section.h"

#include <array>

#include "reports/leader_list.h"
#include "reports/report_channel.h"
#include "reports/report_header.h"
#include "reports/season_summary.h"
#include "reports/section_walk.h"

namespace boxtally {

namespace {

constexpr std::string_view columnHeader =
    "Player             AB Runs Hits  2B  3B  HR RBI  BB  SO  SB  CS ERR   Avg";
// The two line formats differ only in the average's field. Up to 0.9999 it has a blank before the
// point; above that (1.000 for 4 hits in 4 at bats) it has a digit there. Both keep the line the
// same width.
constexpr std::string_view lineUpToOne =
    "\\              \\ #### #### #### ### ### ### ### ### ### ### ### ###  .###";
constexpr std::string_view lineAboveOne =
    "\\              \\ #### #### #### ### ### ### ### ### ### ### ### ### #.###";
// Row of the average and runs table: one name and average on the left, the runs leader's name and
// count on the right. It is split at the same average as the batter lines.
constexpr std::string_view averageRowUpToOne =
    "\\                          \\  .###   \\                          \\ ####";
constexpr std::string_view averageRowAboveOne =
    "\\                          \\ #.###   \\                          \\ ####";

// A batter's season: the twelve counts of his records summed, in record order.
using BattingTotals = std::array<long long, BatterRecord::countCount>;

// The counts start at byte 32 of the record as 16-bit values, two bytes apart. They are summed
// into long long, so a season of many records cannot overflow the totals.
void addBatterRecord(BattingTotals& totals, std::span<const std::uint8_t> record) {
    const std::uint8_t* counts = record.data() + 32;
    for (std::size_t i = 0; i < BatterRecord::countCount; ++i)
        totals[i] += readInt16(counts + 2 * i);
}

// Adds one partial total into another, count by count; walkPlayers is given it beside the
// per-record adder.
void combineBatting(BattingTotals& into, const BattingTotals& more) {
    for (int i = 0; i < BatterRecord::countCount; ++i) into[i] += more[i];
}

// Averages are kept as real values and the rest as counts. At bats, strikeouts, caught stealing
// and errors have no leader list.
struct BattingLeaders {
    RealLeaders average;
    CountLeaders runs, hits, doubles, triples, homeRuns, runsBattedIn, walks, stolenBases;
};

// The true asks for the empty line before the table that the first table goes without. The summary
// gets each half under the same title as the printed table.
void writeCountTable(ReportChannel& report, std::string_view title, const CountLeaders& left,
                     const CountLeaders& right, SeasonSummary* summary) {
    writeTwoColumnTable(report, title, true, [&](int i) {
        report.writeFormatted(twoCountRow, {left.label(i).text(), left.value(i),
                                            right.label(i).text(), right.value(i)});
    });
    if (summary != nullptr) {
        summary->addLeaders(title, TitleHalf::left, left);
        summary->addLeaders(title, TitleHalf::right, right);
    }
}

void writeBattingLeaders(ReportChannel& report, const BattingLeaders& leaders,
                         const LeaderThresholds& thresholds, SeasonSummary* summary) {
    writeSectionHeading(report, "Batting Leaders", 30);
    std::string averageTitle = "Batting Avg (Based on" + thresholds.minAtBatsText +
                               " AB) ====   Runs ============================";
    // The first table follows the section heading without an empty line of its own.
    writeTwoColumnTable(report, averageTitle, false, [&](int i) {
        float average = leaders.average.value(i);
        report.writeFormatted(average > 0.9999f ? averageRowAboveOne : averageRowUpToOne,
                              {leaders.average.label(i).text(), average,
                               leaders.runs.label(i).text(), leaders.runs.value(i)});
    });
    if (summary != nullptr) {
        summary->addLeaders(averageTitle, TitleHalf::left, leaders.average, 3,
                            thresholds.minAtBats);
        summary->addLeaders(averageTitle, TitleHalf::right, leaders.runs);
    }
    // The tables come in a fixed order: average and runs, hits and home runs, doubles and triples,
    // RBI and walks, then stolen bases alone.
    writeCountTable(report,
                    "Hits =============================   Home Runs =======================",
                    leaders.hits, leaders.homeRuns, summary);
    writeCountTable(report,
                    "Doubles ==========================   Triples =========================",
                    leaders.doubles, leaders.triples, summary);
    writeCountTable(report,
                    "RBI ==============================   Walks ===========================",
                    leaders.runsBattedIn, leaders.walks, summary);
    constexpr std::string_view stolenBasesTitle = "Stolen Bases =====================";
    writeOneColumnTable(report, stolenBasesTitle, leaders.stolenBases);
    if (summary != nullptr)
        summary->addLeaders(stolenBasesTitle, TitleHalf::left, leaders.stolenBases);
}

}  // namespace

void runBattingSection(SectionContext& context, bool individual) {
    static constexpr SectionLayout layout{".stb",
                                          batterRecordLength,
                                          "Batter sort completed",
                                          "Summarizing each batter...please wait!",
                                          "Individual Batting",
                                          35,
                                          columnHeader};
    BattingLeaders leaders;
    ReportChannel& report = context.report;
    SeasonSummary* summary = context.summary;
    // The summary learns whether full lines or leaders alone are coming before the walk fills it.
    if (summary != nullptr)
        summary->battingContent = individual ? SectionContent::full : SectionContent::leadersOnly;
    const int minAtBats = context.thresholds.minAtBats;
    walkPlayers<BattingTotals>(
        context, layout, individual,
        [](BattingTotals& totals, std::span<const std::uint8_t> record) {
            addBatterRecord(totals, record);
        },
        combineBatting,
        [&](const PlayerKey& key, const BattingTotals& totals) {
            using C = BatterRecord::Count;
            // Hits over at bats is worked out in double, then stored as float: 45 hits in 150 at
            // bats gives 0.300. No at bats gives 0 instead of a division by zero.
            float average = totals[C::atBats] != 0
                                ? static_cast<float>(static_cast<double>(totals[C::hits]) /
                                                     static_cast<double>(totals[C::atBats]))
                                : 0.0f;
            if (individual) {
                // The player's name follows the team name inside the key.
                std::span<const std::uint8_t> name(key.data() + teamNameLength, playerNameLength);
                report.writeFormatted(average > 0.9999f ? lineAboveOne : lineUpToOne,
                                      {asText(name), totals[C::atBats], totals[C::runs],
                                       totals[C::hits], totals[C::doubles], totals[C::triples],
                                       totals[C::homeRuns], totals[C::runsBattedIn],
                                       totals[C::walks], totals[C::strikeOuts],
                                       totals[C::stolenBases], totals[C::caughtStealing],
                                       totals[C::errors], average});
                // Summary rows are kept only when lines are printed, matching the full content set
                // above.
                if (summary != nullptr) summary->batting.push_back({key, totals, average});
            }
            // The test is strictly more than the minimum, so with minAtBats 100 a batter of
            // exactly 100 at bats is left out of the average list. Every batter is offered to the
            // count lists, whether lines are printed or not.
            if (totals[C::atBats] > minAtBats) leaders.average.offerLeader(average, key);
            leaders.runs.offerLeader(totals[C::runs], key);
            leaders.hits.offerLeader(totals[C::hits], key);
            leaders.doubles.offerLeader(totals[C::doubles], key);
            leaders.triples.offerLeader(totals[C::triples], key);
            leaders.homeRuns.offerLeader(totals[C::homeRuns], key);
            leaders.runsBattedIn.offerLeader(totals[C::runsBattedIn], key);
            leaders.walks.offerLeader(totals[C::walks], key);
            leaders.stolenBases.offerLeader(totals[C::stolenBases], key);
        });
    writeBattingLeaders(report, leaders, context.thresholds, summary);
    report.closeReport();
}

}  // namespace boxtally
