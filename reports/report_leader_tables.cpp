/*
 * Lays out the batting and pitching leader lists as report tables. Each table writes a title line,
 * then one row per leader place through a row template filled with a label and a value from each
 * list. Two-column tables take a callback that writes one row, so each table picks its own
 * template. The last list of a section stands alone and prints only places whose value is above 0.
 * The average and ERA titles carry threshold text from LeaderThresholds.
 */
#include "reports/report_leader_tables.h"

#include <string>

#include "reports/report_channel.h"
#include "reports/report_header.h"

namespace boxtally {

namespace {

// A label field and then a four-digit count, for the lone list that closes a section.
constexpr std::string_view oneCountRow = "\\                          \\  ####";
// The two average templates differ only before the point: .### for averages up to one, #.### for
// those above.
constexpr std::string_view averageRowUpToOne =
    "\\                          \\  .###   \\                          \\ ####";
constexpr std::string_view averageRowAboveOne =
    "\\                          \\ #.###   \\                          \\ ####";
constexpr std::string_view inningsRow =
    "\\                          \\ ###.#   \\                          \\ ####";
constexpr std::string_view eraRow =
    "\\                          \\##.###   \\                          \\ ####";

// Two count lists side by side, with an empty line before the title.
void writeCountTable(ReportChannel& report, std::string_view title, const CountLeaders& left,
                     const CountLeaders& right) {
    writeTwoColumnTable(report, title, true, [&](int i) {
        report.writeFormatted(twoCountRow, {left.label(i).text(), left.value(i),
                                            right.label(i).text(), right.value(i)});
    });
}

}  // namespace

void writeBattingLeaders(ReportChannel& report, const BattingLeaders& leaders,
                         const LeaderThresholds& thresholds) {
    writeSectionHeading(report, "Batting Leaders", 30);
    const std::string averageTitle = "Batting Avg (Based on" + thresholds.minAtBatsText +
                                     " AB) ====   Runs ============================";
    // The first table follows the section heading without an empty line of its own.
    writeTwoColumnTable(report, averageTitle, false, [&](int i) {
        const float average = leaders.average.value(i);
        // Values above 0.9999 take the template with a digit before the point: 1.0 prints through
        // #.###, and 0.333 through .###.
        report.writeFormatted(average > 0.9999f ? averageRowAboveOne : averageRowUpToOne,
                              {leaders.average.label(i).text(), average,
                               leaders.runs.label(i).text(), leaders.runs.value(i)});
    });
    writeCountTable(report,
                    "Hits =============================   Home Runs =======================",
                    leaders.hits, leaders.homeRuns);
    writeCountTable(report,
                    "Doubles ==========================   Triples =========================",
                    leaders.doubles, leaders.triples);
    writeCountTable(report,
                    "RBI ==============================   Walks ===========================",
                    leaders.runsBattedIn, leaders.walks);
    writeOneColumnTable(report, "Stolen Bases =====================", leaders.stolenBases);
}

void writePitchingLeaders(ReportChannel& report, const PitchingLeaders& leaders,
                          const LeaderThresholds& thresholds) {
    writeSectionHeading(report, "Pitching Leaders", 30);
    // This table follows the heading directly, like the batting average table.
    writeTwoColumnTable(
        report, "Innings ==========================   Wins ============================", false,
        [&](int i) {
            report.writeFormatted(inningsRow,
                                  {leaders.innings.label(i).text(), leaders.innings.value(i),
                                   leaders.wins.label(i).text(), leaders.wins.value(i)});
        });
    // The threshold text sits right after "Based on", so the title's width follows its length.
    const std::string eraTitle = "ERA (Based on" + thresholds.minInningsText +
                                 " Inn) ===========   Strike Outs =====================";
    writeTwoColumnTable(report, eraTitle, true, [&](int i) {
        // The ERA value goes through printedEra before it fills the ##.### field.
        report.writeFormatted(eraRow,
                              {leaders.era.label(i).text(), printedEra(leaders.era.value(i)),
                               leaders.strikeOuts.label(i).text(), leaders.strikeOuts.value(i)});
    });
    writeOneColumnTable(report, "Saves ============================", leaders.saves);
}

void writeTwoColumnTable(ReportChannel& report, std::string_view title, bool emptyLineFirst,
                         const std::function<void(int index)>& rowOf) {
    if (emptyLineFirst) report.writeLine("");
    report.writeLine(title);
    // Every place gets a row from rowOf, whatever its values.
    for (int index = 0; index < leaderPlaces; ++index) rowOf(index);
}

void writeOneColumnTable(ReportChannel& report, std::string_view title, const CountLeaders& list) {
    report.writeLine("");
    report.writeLine(title);
    for (int index = 0; index < leaderPlaces; ++index) {
        // Each place is tested on its own, so a place with 0 does not end the table.
        if (list.value(index) > 0)
            report.writeFormatted(oneCountRow, {list.label(index).text(), list.value(index)});
    }
}

}  // namespace boxtally
