// The printed report as a consumer of the season's walk: the header block and the
// standings, then each section's heading, team-name lines, player lines and leader
// tables, and "End of Report" after the pitching section, through the report channel.
#pragma once

#include "reports/season_consumer.h"

namespace boxtally {

class ReportChannel;

class ReportWriter : public SeasonConsumer {
public:
    // The channel is created at seasonStart and opened and closed section by section;
    // its owner finishes it once the walk is over.
    explicit ReportWriter(ReportChannel& report) : report_(report) {}

    void seasonStart(const SeasonStart& season) override;
    void standings(std::span<const TeamLine> teams, const LeaderThresholds& thresholds) override;
    void sectionStart(SeasonSide side, SectionContent content) override;
    void teamStart(const TeamName& team) override;
    void battingLine(const BattingLine& line) override;
    void pitchingLine(const PitchingLine& line) override;
    void battingLeaders(const BattingLeaders& leaders) override;
    void pitchingLeaders(const PitchingLeaders& leaders) override;
    void sectionEnd(SeasonSide side) override;

private:
    ReportChannel& report_;
    LeaderThresholds thresholds_;
    bool individual_ = false;  // the section in hand prints its player lines
};

}  // namespace boxtally
