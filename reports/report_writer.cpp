/*
 * Carries the printed report through the season's walk. seasonStart creates the report and writes
 * its header, standings writes the team table and closes the report, and each section reopens it
 * for appending and closes it at its end. A section writes its heading, team names and player
 * lines only when its content is full; the leader tables are written in either content, using the
 * thresholds kept from standings. The pitching section's end adds "End of Report".
 */
#include "reports/report_writer.h"

#include "reports/report_channel.h"
#include "reports/report_header.h"
#include "reports/report_leader_tables.h"

namespace boxtally {

namespace {

constexpr std::string_view standingsHeader = "Team            W    L   Pct Runs Hits Errors";
// The two team templates differ only in the percentage field: ".###" has no integer position,
// while "#.###" gives the one a percentage of 1.000 needs.
constexpr std::string_view teamUpToOne = "\\          \\ #### ####  .### #### ####  ####";
constexpr std::string_view teamAboveOne = "\\          \\ #### #### #.### #### ####  ####";

constexpr std::string_view battingHeader =
    "Player             AB Runs Hits  2B  3B  HR RBI  BB  SO  SB  CS ERR   Avg";
constexpr std::string_view batterUpToOne =
    "\\              \\ #### #### #### ### ### ### ### ### ### ### ### ###  .###";
constexpr std::string_view batterAboveOne =
    "\\              \\ #### #### #### ### ### ### ### ### ### ### ### ### #.###";

constexpr std::string_view pitchingHeader =
    "Pitcher           W  L  S  Inns Runs ERun Hits   BB   SO  <ERA>";
// One template serves every pitcher: innings get one decimal and the ERA field has two integer
// positions and three decimals.
constexpr std::string_view pitcherLine =
    "\\              \\ ## ## ## ###.# #### #### #### #### #### ##.###";

}  // namespace

void ReportWriter::seasonStart(const SeasonStart& season) {
    report_.createReport();
    writeReportHeader(report_, season.statsBaseName, season.clock);
}

void ReportWriter::standings(std::span<const TeamLine> teams, const LeaderThresholds& thresholds) {
    thresholds_ = thresholds;
    report_.writeLine(standingsHeader);
    for (const TeamLine& team : teams) {
        // A percentage above 0.9999 prints as 1.000 at three decimals, so it takes the template
        // with an integer position before the point.
        report_.writeFormatted(team.pct > 0.9999f ? teamAboveOne : teamUpToOne,
                               {asText(team.teamName), team.wins, team.losses, team.pct, team.runs,
                                team.hits, team.errors});
    }
    // Closed between sections without finishing: the sections reopen it with appendReport.
    report_.closeReport();
}

void ReportWriter::sectionStart(SeasonSide side, SectionContent content) {
    individual_ = content == SectionContent::full;
    // Reopened for adding even for leadersOnly, because the leader tables of that section still
    // print.
    report_.appendReport();
    if (!individual_) return;
    if (side == SeasonSide::batting) {
        writeSectionHeading(report_, "Individual Batting", 35);
        report_.writeLine(battingHeader);
    } else {
        writeSectionHeading(report_, "Individual Pitching", 30);
        report_.writeLine(pitchingHeader);
    }
}

void ReportWriter::teamStart(const TeamName& team) {
    if (!individual_) return;
    report_.writeLine("");
    report_.writeLine(asText(team));
}

// The player lines are the report's hot path: a season of a million players prints a
// million of them.
void ReportWriter::battingLine(const BattingLine& line) {
    if (!individual_) return;
    using C = BatterRecord::Count;
    const BattingTotals& n = line.totals;
    // The same 0.9999 threshold as the standings picks the average's template, for an average of
    // 1.000.
    report_.writeFormatted(line.average > 0.9999f ? batterAboveOne : batterUpToOne,
                           {playerNameText(line.key), n[C::atBats], n[C::runs], n[C::hits],
                            n[C::doubles], n[C::triples], n[C::homeRuns], n[C::runsBattedIn],
                            n[C::walks], n[C::strikeOuts], n[C::stolenBases], n[C::caughtStealing],
                            n[C::errors], line.average});
}

void ReportWriter::pitchingLine(const PitchingLine& line) {
    if (!individual_) return;
    const PitchingTotals& n = line.totals;
    report_.writeFormatted(pitcherLine,
                           {playerNameText(line.key), n.wins, n.losses, n.saves, line.innings,
                            n.runs, n.earnedRuns, n.hits, n.walks, n.strikeOuts, line.era});
}

void ReportWriter::battingLeaders(const BattingLeaders& leaders) {
    writeBattingLeaders(report_, leaders, thresholds_);
}

void ReportWriter::pitchingLeaders(const PitchingLeaders& leaders) {
    writePitchingLeaders(report_, leaders, thresholds_);
}

void ReportWriter::sectionEnd(SeasonSide side) {
    // Only the pitching section's end writes the closing line, because pitching is the last
    // section the walk hands over.
    if (side == SeasonSide::pitching) {
        report_.writeLine("");
        report_.writeLine("End of Report");
    }
    report_.closeReport();
}

}  // namespace boxtally
