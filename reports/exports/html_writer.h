// The season as one self-contained web page: standings, batting and pitching by team
// and the leader tables, with its own style sheet (for screens, phones and print) and a
// small script that sorts a table by the column whose header is clicked. It needs no
// file but itself, and reads the same without the script. Each player's row is written
// as the walk hands it over.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "reports/exports/html_page.h"

namespace boxtally {

class HtmlWriter : public SeasonConsumer {
public:
    // season is the name the run was given; the page's date is the report's.
    HtmlWriter(ExportOutput& out, std::string_view season) : page_(out), season_(season) {}

    void seasonStart(const SeasonStart& season) override { clock_ = season.clock; }
    // Kept until the sections are chosen: the page's header links to them first.
    void standings(std::span<const TeamLine> teams, const LeaderThresholds& thresholds) override;
    void sectionsChosen(const SectionPlan& plan) override;
    void sectionStart(SeasonSide side, SectionContent content) override;
    void teamStart(const TeamName& team) override;
    void battingLine(const BattingLine& line) override;
    void pitchingLine(const PitchingLine& line) override;
    void battingLeaders(const BattingLeaders& leaders) override;
    void pitchingLeaders(const PitchingLeaders& leaders) override;
    void seasonEnd() override;

private:
    void writeStandings();
    void endPlayers();  // the last team's table and the section of players closed

    HtmlPage page_;
    std::string season_;
    ClockReading clock_;
    std::vector<TeamLine> teams_;
    LeaderThresholds thresholds_;
    SeasonSide side_ = SeasonSide::batting;
    bool rows_ = false;  // the section in hand shows its players
    int teamNumber_ = 0;
};

}  // namespace boxtally
