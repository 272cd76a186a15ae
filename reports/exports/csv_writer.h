// The season as three CSV files for spreadsheets (standings, batting, pitching), each
// row written as the walk hands it over: RFC 4180 with CR LF line ends, UTF-8 without a
// byte-order mark, a header row. A text cell that begins with "=", "+", "-" or "@" gets
// a leading "'", so that a spreadsheet does not take it for a formula.
//
//   standings: team,wins,losses,pct,games_behind,runs,hits,errors,runs_allowed,run_differential
//   batting:   team,player,ab,r,h,2b,3b,hr,rbi,bb,so,sb,cs,err,avg,obp,slg,ops
//   pitching:  team,player,ip,outs,w,l,s,r,er,h,bb,so,era,whip,k9,bb9
#pragma once

#include <string>
#include <string_view>

#include "reports/exports/export_output.h"
#include "reports/season_consumer.h"

namespace boxtally {

class CsvWriter : public SeasonConsumer {
public:
    // A section's file gets its header row when the section starts and a row for each
    // player when the section is full; a section left out has no file (nullptr).
    CsvWriter(ExportOutput& standings, ExportOutput* batting, ExportOutput* pitching)
        : standings_(standings), batting_(batting), pitching_(pitching) {}

    void standings(std::span<const TeamLine> teams, const LeaderThresholds& thresholds) override;
    void sectionStart(SeasonSide side, SectionContent content) override;
    void battingLine(const BattingLine& line) override;
    void pitchingLine(const PitchingLine& line) override;

private:
    ExportOutput& standings_;
    ExportOutput* batting_;
    ExportOutput* pitching_;
    bool rows_ = false;  // the section in hand writes its players' rows
    std::string row_;    // reused for each row
};

// One text cell as it is written: guarded, then quoted when it holds a comma, a
// quote, a line break or a blank at either end.
std::string csvTextCell(std::string_view text);

}  // namespace boxtally
