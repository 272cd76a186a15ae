// The season as three CSV files for spreadsheets (standings, batting, pitching), each
// returned as the file's bytes: RFC 4180 with CR LF line ends, UTF-8 without a
// byte-order mark, a header row. A text cell that begins with "=", "+", "-" or "@"
// gets a leading "'", so that a spreadsheet does not take it for a formula.
#pragma once

#include <string>
#include <string_view>

#include "reports/season_summary.h"

namespace boxtally {

// team,wins,losses,pct,games_behind,runs,hits,errors,runs_allowed,run_differential
std::string standingsCsv(const SeasonSummary& summary);
// team,player,ab,r,h,2b,3b,hr,rbi,bb,so,sb,cs,err,avg,obp,slg,ops
std::string battingCsv(const SeasonSummary& summary);
// team,player,ip,outs,w,l,s,r,er,h,bb,so,era,whip,k9,bb9
std::string pitchingCsv(const SeasonSummary& summary);

// One text cell as it is written: guarded, then quoted when it holds a comma, a
// quote, a line break or a blank at either end.
std::string csvTextCell(std::string_view text);

}  // namespace boxtally
