// The season as one JSON document for web sites and scripts: the standings, the
// players' rows and the leader lists, with camelCase keys, numbers as numbers and a rate
// without a divisor as null. The rows are written as the walk hands them over; the
// leader lists, which the document puts last, are kept until the walk ends (fourteen
// lists of at most fifteen places).
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "reports/exports/export_output.h"
#include "reports/season_consumer.h"

namespace boxtally {

// {"season", "generated", "standings", "batting", "pitching", "leaders"}: season is the
// name the run was given, generated the time of the run (ISO 8601, UTC).
class JsonWriter : public SeasonConsumer {
public:
    JsonWriter(ExportOutput& out, std::string_view season, std::chrono::sys_seconds generated)
        : out_(out), season_(season), generated_(generated) {}

    void seasonStart(const SeasonStart& season) override;
    void standings(std::span<const TeamLine> teams, const LeaderThresholds& thresholds) override;
    void sectionStart(SeasonSide side, SectionContent content) override;
    void battingLine(const BattingLine& line) override;
    void pitchingLine(const PitchingLine& line) override;
    void battingLeaders(const BattingLeaders& leaders) override;
    void pitchingLeaders(const PitchingLeaders& leaders) override;
    void seasonEnd() override;

private:
    // The document's lists of players: batting, then pitching; each opened in turn, and
    // closed when the next opens, so that a section left out is an empty list.
    enum class Stage { standings, batting, pitching, leaders };
    void advanceTo(Stage stage);
    void row();  // writes row_, the members of one object, as the open list's next element

    ExportOutput& out_;
    std::string season_;
    std::chrono::sys_seconds generated_;
    Stage stage_ = Stage::standings;
    bool rows_ = false;      // the section in hand writes its players' rows
    bool listEmpty_ = true;  // the open list has no element yet
    LeaderThresholds thresholds_;
    std::vector<LeaderTable> leaders_;
    std::string row_;
};

// A JSON string with its quotes: quote, backslash and control characters escaped, the
// rest as well-formed UTF-8.
std::string jsonString(std::string_view text);

// "2001-09-09T01:46:40Z".
std::string isoUtcTime(std::chrono::sys_seconds time);

}  // namespace boxtally
