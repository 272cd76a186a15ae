/*
 * Records each callback of the season walk into SeasonRows, with a short tag per call in calls so
 * tests can check the order. It also replays stored rows to any consumer. collectRows runs a real
 * walk that feeds a report writer and the rows from one fixed section plan, then finishes the
 * report. replaySeason rebuilds the walk's call sequence from the stored rows. It adds a team
 * start wherever the team part of a player key changes.
 */
#include "tests/season_rows.h"

#include <algorithm>

#include "platform/keyboard.h"
#include "platform/status_display.h"
#include "platform/work_folder.h"
#include "reports/report_channel.h"
#include "reports/report_writer.h"
#include "reports/season_walk.h"

namespace boxtally::testing {

namespace {

std::string sideName(SeasonSide side) {
    return side == SeasonSide::batting ? "batting" : "pitching";
}

SectionContent contentOf(const std::string& mode) {
    // Any other string, a misspelling included, selects full content.
    if (mode == "none") return SectionContent::absent;
    return mode == "leaders" ? SectionContent::leadersOnly : SectionContent::full;
}

// handOver names the SeasonConsumer member to call for each line, so one loop serves batting and
// pitching lines alike.
template <typename Line>
void replayPlayers(const std::vector<Line>& lines, SeasonConsumer& consumer,
                   void (SeasonConsumer::*handOver)(const Line&)) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // A team starts at the first line and wherever the first teamNameLength bytes of the key
        // differ from the line before. A team that reappears after another one therefore gets a
        // second teamStart.
        if (i == 0 || !std::equal(lines[i].key.begin(), lines[i].key.begin() + teamNameLength,
                                  lines[i - 1].key.begin())) {
            TeamName team;
            std::copy_n(lines[i].key.begin(), teamNameLength, team.begin());
            consumer.teamStart(team);
        }
        (consumer.*handOver)(lines[i]);
    }
}

}  // namespace

void SeasonRows::seasonStart(const SeasonStart& season) {
    statsBaseName = season.statsBaseName;
    clock = season.clock;
    calls.push_back("seasonStart");
}

void SeasonRows::standings(std::span<const TeamLine> given, const LeaderThresholds& found) {
    teams.assign(given.begin(), given.end());
    thresholds = found;
    calls.push_back("standings");
}

void SeasonRows::sectionsChosen(const SectionPlan& chosen) {
    plan = chosen;
    calls.push_back("sectionsChosen");
}

void SeasonRows::sectionStart(SeasonSide side, SectionContent content) {
    // Any content other than full is logged as leaders.
    calls.push_back("sectionStart " + sideName(side) +
                    (content == SectionContent::full ? " full" : " leaders"));
}

void SeasonRows::teamStart(const TeamName& team) {
    std::string name(asText(team));
    // Trailing blanks of the fixed-width name are trimmed to give tags like "teamStart Comets".
    // For an all-blank name, find_last_not_of gives npos, and npos + 1 wraps to 0, which erases
    // the whole string.
    name.erase(name.find_last_not_of(' ') + 1);
    calls.push_back("teamStart " + name);
}

void SeasonRows::battingLine(const BattingLine& line) {
    battingLines.push_back(line);
    calls.push_back("battingLine");
}

void SeasonRows::pitchingLine(const PitchingLine& line) {
    pitchingLines.push_back(line);
    calls.push_back("pitchingLine");
}

void SeasonRows::battingLeaders(const BattingLeaders& leaders) {
    battingBoard = leaders;
    calls.push_back("battingLeaders");
}

void SeasonRows::pitchingLeaders(const PitchingLeaders& leaders) {
    pitchingBoard = leaders;
    calls.push_back("pitchingLeaders");
}

void SeasonRows::sectionEnd(SeasonSide side) {
    calls.push_back("sectionEnd " + sideName(side));
}

void SeasonRows::seasonEnd() {
    calls.push_back("seasonEnd");
}

SeasonRows collectRows(const RowsRun& run) {
    SilentStatusDisplay display;
    NoKeyboard keyboard;
    WorkFolder work(WorkFolder::baseFor(std::nullopt));
    ReportChannel report(ReportDestination::file(run.reportPath));
    ReportWriter writer(report);
    SeasonRows rows;
    // The writer and the rows are both handed the same walk, so the report and the recorded rows
    // come from identical data.
    SeasonConsumer* consumers[] = {&writer, &rows};
    // The plan is built once, and the chooser lambda always returns it, so no keys are needed to
    // pick sections.
    const SectionPlan plan{contentOf(run.batting), contentOf(run.pitching)};
    walkSeason(
        {run.statsBaseName, run.sortMemory, work.path()}, {display, keyboard}, [&] { return plan; },
        consumers);
    // The report is finished before the rows are returned, so callers can read the file at once.
    report.finish();
    return rows;
}

void replaySeason(const SeasonRows& rows, SeasonConsumer& consumer) {
    consumer.seasonStart({rows.statsBaseName, rows.clock});
    consumer.standings(rows.teams, rows.thresholds);
    consumer.sectionsChosen(rows.plan);
    // An absent section gets no calls at all, not even its start and end.
    if (rows.plan.batting != SectionContent::absent) {
        consumer.sectionStart(SeasonSide::batting, rows.plan.batting);
        replayPlayers(rows.battingLines, consumer, &SeasonConsumer::battingLine);
        // A missing board is handed over as a default-constructed one, so every present section
        // still gets its leaders call.
        consumer.battingLeaders(rows.battingBoard.value_or(BattingLeaders()));
        consumer.sectionEnd(SeasonSide::batting);
    }
    if (rows.plan.pitching != SectionContent::absent) {
        consumer.sectionStart(SeasonSide::pitching, rows.plan.pitching);
        replayPlayers(rows.pitchingLines, consumer, &SeasonConsumer::pitchingLine);
        consumer.pitchingLeaders(rows.pitchingBoard.value_or(PitchingLeaders()));
        consumer.sectionEnd(SeasonSide::pitching);
    }
    consumer.seasonEnd();
}

}  // namespace boxtally::testing
