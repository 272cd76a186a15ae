// What the walk of a season hands over, kept row by row for the tests: collected from a
// real walk (beside the report it makes), or made by hand and handed again to a writer
// in the walk's order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "reports/season_consumer.h"

namespace boxtally::testing {

struct SeasonRows : public SeasonConsumer {
    std::string statsBaseName;
    ClockReading clock;
    std::vector<TeamLine> teams;
    LeaderThresholds thresholds;
    SectionPlan plan;
    std::vector<BattingLine> battingLines;  // every player handed over, whatever the content
    std::vector<PitchingLine> pitchingLines;
    std::optional<BattingLeaders> battingBoard;
    std::optional<PitchingLeaders> pitchingBoard;
    std::vector<std::string> calls;  // "seasonStart", "teamStart Comets", ... in order

    void seasonStart(const SeasonStart& season) override;
    void standings(std::span<const TeamLine> teams, const LeaderThresholds& thresholds) override;
    void sectionsChosen(const SectionPlan& plan) override;
    void sectionStart(SeasonSide side, SectionContent content) override;
    void teamStart(const TeamName& team) override;
    void battingLine(const BattingLine& line) override;
    void pitchingLine(const PitchingLine& line) override;
    void battingLeaders(const BattingLeaders& leaders) override;
    void pitchingLeaders(const PitchingLeaders& leaders) override;
    void sectionEnd(SeasonSide side) override;
    void seasonEnd() override;
};

// Mode of a section: "full", "leaders" or "none".
struct RowsRun {
    std::string statsBaseName;
    std::string reportPath;
    std::string batting = "full";
    std::string pitching = "full";
    std::int64_t sortMemory = 1 << 24;
};

// Walks the season once into the report (written to run.reportPath) and the rows; the
// clock follows SOURCE_DATE_EPOCH.
SeasonRows collectRows(const RowsRun& run);

// Hands rows made by hand to a consumer as the walk would: the plan's sections, each
// player under a team change where his team differs from the one before, and the leader
// lists (empty ones when none were made).
void replaySeason(const SeasonRows& rows, SeasonConsumer& consumer);

}  // namespace boxtally::testing
