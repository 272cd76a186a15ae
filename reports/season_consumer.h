// What the walk of a season hands to each of its consumers (the report writer, the
// export writers, and whatever else prints a season), in this order:
//
//   seasonStart     once: the game results file is read (the report writer creates
//                   its report here); the base name and the report header's clock
//   standings       once: every team's line, and the leader lists' thresholds
//   sectionsChosen  once: which sections follow (the session asks once the standings
//                   are made)
//   for batting, then pitching, unless the section is absent:
//     sectionStart    the player file is sorted; the section and its content
//     teamStart       before the first player of each team
//     battingLine or pitchingLine   each player in key order (team name, then name)
//     battingLeaders or pitchingLeaders   the section's leader lists, once
//     sectionEnd
//   seasonEnd       once, after the last section
//
// Players are handed in both section contents: with leadersOnly the report prints their
// leader lists but not their lines. An Esc typed in the session ends a section's players
// early; its leader lists (of the players handed so far) and the rest still follow. A
// fault ends the walk with an exception and no further call.
#pragma once

#include <span>
#include <string_view>

#include "platform/clock.h"
#include "reports/leader_boards.h"
#include "reports/season_lines.h"
#include "reports/standings.h"

namespace boxtally {

enum class SectionContent { absent, leadersOnly, full };
enum class SeasonSide { batting, pitching };

struct SectionPlan {
    SectionContent batting = SectionContent::full;
    SectionContent pitching = SectionContent::full;
};

struct SeasonStart {
    std::string_view statsBaseName;  // as the run was given it, folder included
    ClockReading clock;              // the report header's date and time
};

class SeasonConsumer {
public:
    virtual ~SeasonConsumer() = default;

    virtual void seasonStart(const SeasonStart& /*season*/) {}
    // The teams in the report's order (highest percentage first).
    virtual void standings(std::span<const TeamLine> /*teams*/,
                           const LeaderThresholds& /*thresholds*/) {}
    virtual void sectionsChosen(const SectionPlan& /*plan*/) {}
    // content is leadersOnly or full.
    virtual void sectionStart(SeasonSide /*side*/, SectionContent /*content*/) {}
    virtual void teamStart(const TeamName& /*team*/) {}
    virtual void battingLine(const BattingLine& /*line*/) {}
    virtual void pitchingLine(const PitchingLine& /*line*/) {}
    virtual void battingLeaders(const BattingLeaders& /*leaders*/) {}
    virtual void pitchingLeaders(const PitchingLeaders& /*leaders*/) {}
    virtual void sectionEnd(SeasonSide /*side*/) {}
    virtual void seasonEnd() {}
};

}  // namespace boxtally
