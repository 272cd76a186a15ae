/*
 * Produces the pitching section of the report. walkPlayers goes through the pitcher records, and
 * addPitcherRecord and combinePitching sum them into one PitchingTotals per pitcher. A per-pitcher
 * step then derives innings and earned run average, writes the pitcher's line and summary row when
 * asked, and offers the pitcher to the leader lists. Afterwards writePitchingLeaders prints the
 * leader tables, copies them into the season summary when there is one, and the report is closed.
 */
#include "reports/pitching_section.h"

#include "reports/leader_list.h"
#include "reports/report_channel.h"
#include "reports/report_header.h"
#include "reports/season_summary.h"
#include "reports/section_walk.h"

namespace boxtally {

namespace {

constexpr std::string_view columnHeader =
    "Pitcher           W  L  S  Inns Runs ERun Hits   BB   SO  <ERA>";
constexpr std::string_view pitcherLine =
    "\\              \\ ## ## ## ###.# #### #### #### #### #### ##.###";
constexpr std::string_view inningsRow =
    "\\                          \\ ###.#   \\                          \\ ####";
constexpr std::string_view eraRow =
    "\\                          \\##.###   \\                          \\ ####";

// Places of the earned-run-average list start above any average that can occur.
constexpr float eraStart = 9999.99f;

struct PitchingTotals {
    long long inningsWhole = 0, inningsThirds = 0, runs = 0, earnedRuns = 0, hits = 0, walks = 0,
              strikeOuts = 0, wins = 0, losses = 0, saves = 0;
};

// A record's decision character adds one to at most one of wins, losses and saves; any other
// character adds nothing. Thirds of innings are summed without reducing them.
inline void addPitcherRecord(PitchingTotals& totals, std::span<const std::uint8_t> record) {
    PitcherRecord pitcher = PitcherRecord::decode(record);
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

// Adds every field of one totals into another; walkPlayers receives it as its step for merging
// totals.
void combinePitching(PitchingTotals& into, const PitchingTotals& more) {
    into.inningsWhole += more.inningsWhole;
    into.inningsThirds += more.inningsThirds;
    into.runs += more.runs;
    into.earnedRuns += more.earnedRuns;
    into.hits += more.hits;
    into.walks += more.walks;
    into.strikeOuts += more.strikeOuts;
    into.wins += more.wins;
    into.losses += more.losses;
    into.saves += more.saves;
}

struct PitchingLeaders {
    RealLeaders innings;
    RealLeaders era{LeaderOrder::ascending, eraStart};
    CountLeaders wins, saves, strikeOuts;
};

// Copies the totals into a summary row, together with the innings and average exactly as computed
// for the report line.
PitchingRow pitchingRow(const PlayerKey& key, const PitchingTotals& totals, float innings,
                        float era) {
    return {.key = key,
            .inningsWhole = totals.inningsWhole,
            .inningsThirds = totals.inningsThirds,
            .wins = totals.wins,
            .losses = totals.losses,
            .saves = totals.saves,
            .runs = totals.runs,
            .earnedRuns = totals.earnedRuns,
            .hits = totals.hits,
            .walks = totals.walks,
            .strikeOuts = totals.strikeOuts,
            .innings = innings,
            .era = era};
}

// The earned run average as the leader table prints it.
float printedEra(float era) {
    if (era > 999.0f) return 0.0f;  // an unfilled place still holds the start value
    if (era > 99.999f) return 99.999f;
    return era;
}

void writePitchingLeaders(ReportChannel& report, const PitchingLeaders& leaders,
                          const LeaderThresholds& thresholds, SeasonSummary* summary) {
    // The tables print in this order: innings with wins, then ERA with strike outs after an empty
    // line, then saves alone.
    writeSectionHeading(report, "Pitching Leaders", 30);
    constexpr std::string_view inningsTitle =
        "Innings ==========================   Wins ============================";
    writeTwoColumnTable(report, inningsTitle, false, [&](int i) {
        report.writeFormatted(inningsRow,
                              {leaders.innings.label(i).text(), leaders.innings.value(i),
                               leaders.wins.label(i).text(), leaders.wins.value(i)});
    });
    if (summary != nullptr) {
        // Each list goes to the summary under its half of the shared two-column title; innings
        // carry one decimal.
        summary->addLeaders(inningsTitle, TitleHalf::left, leaders.innings, 1);
        summary->addLeaders(inningsTitle, TitleHalf::right, leaders.wins);
    }
    // The threshold text follows "Based on" directly, so the title's spacing there comes from
    // minInningsText itself.
    std::string eraTitle = "ERA (Based on" + thresholds.minInningsText +
                           " Inn) ===========   Strike Outs =====================";
    writeTwoColumnTable(report, eraTitle, true, [&](int i) {
        report.writeFormatted(eraRow,
                              {leaders.era.label(i).text(), printedEra(leaders.era.value(i)),
                               leaders.strikeOuts.label(i).text(), leaders.strikeOuts.value(i)});
    });
    if (summary != nullptr) {
        // The summary gets the same cap through printedEra, the numeric threshold and three
        // decimals.
        summary->addLeaders(eraTitle, TitleHalf::left, leaders.era, 3, thresholds.minInnings,
                            printedEra);
        summary->addLeaders(eraTitle, TitleHalf::right, leaders.strikeOuts);
    }
    constexpr std::string_view savesTitle = "Saves ============================";
    // Saves print only for pitchers with at least one, because the one-column writer skips zero
    // values.
    writeOneColumnTable(report, savesTitle, leaders.saves);
    if (summary != nullptr) summary->addLeaders(savesTitle, TitleHalf::left, leaders.saves);
}

}  // namespace

void runPitchingSection(SectionContext& context, bool individual) {
    static constexpr SectionLayout layout{".stp",
                                          pitcherRecordLength,
                                          "Pitcher sort completed",
                                          "Summarizing each pitcher...please wait!",
                                          "Individual Pitching",
                                          30,
                                          columnHeader};
    PitchingLeaders leaders;
    ReportChannel& report = context.report;
    SeasonSummary* summary = context.summary;
    // The summary records whether it will get pitcher rows or only leaders, because rows are added
    // only when `individual` is set.
    if (summary != nullptr)
        summary->pitchingContent = individual ? SectionContent::full : SectionContent::leadersOnly;
    const int minInnings = context.thresholds.minInnings;
    walkPlayers<PitchingTotals>(
        context, layout, individual,
        [](PitchingTotals& totals, std::span<const std::uint8_t> record) {
            addPitcherRecord(totals, record);
        },
        combinePitching,
        [&](const PlayerKey& key, const PitchingTotals& totals) {
            // Thirds are divided only after summing: 5 whole innings and 4 thirds give 6.333
            // innings.
            float innings = static_cast<float>(static_cast<double>(totals.inningsWhole) +
                                               static_cast<double>(totals.inningsThirds) / 3.0);
            // No innings at all counts as a third of one, so the average is never a division by
            // zero.
            if (innings == 0.0f) innings = 0.33f;
            // Earned runs per nine innings: 10 earned runs over 6.333 innings give about 14.21,
            // and 1 earned run with no innings gives 1 / 0.33 * 9, about 27.27.
            float era = static_cast<float>(static_cast<double>(totals.earnedRuns) /
                                           static_cast<double>(innings) * 9.0);
            if (individual) {
                // The pitcher's name is the part of the key after the team name, playerNameLength
                // bytes long.
                std::span<const std::uint8_t> name(key.data() + teamNameLength, playerNameLength);
                report.writeFormatted(pitcherLine,
                                      {asText(name), totals.wins, totals.losses, totals.saves,
                                       innings, totals.runs, totals.earnedRuns, totals.hits,
                                       totals.walks, totals.strikeOuts, era});
                if (summary != nullptr)
                    summary->pitching.push_back(pitchingRow(key, totals, innings, era));
            }
            // A pitcher enters the ERA list only with innings strictly above the minimum. A
            // pitcher with no innings, counted as 0.33, therefore enters only when the minimum is
            // 0 or less.
            if (innings > static_cast<float>(minInnings)) leaders.era.offerLeader(era, key);
            // The other lists take every pitcher, and innings uses the 0.33 replacement too, so a
            // pitcher without innings can still appear there.
            leaders.innings.offerLeader(innings, key);
            leaders.wins.offerLeader(totals.wins, key);
            leaders.saves.offerLeader(totals.saves, key);
            leaders.strikeOuts.offerLeader(totals.strikeOuts, key);
        });
    writePitchingLeaders(report, leaders, context.thresholds, summary);
    // The leaders come first, then the closing line, then closeReport.
    report.writeLine("");
    report.writeLine("End of Report");
    report.closeReport();
}

}  // namespace boxtally
