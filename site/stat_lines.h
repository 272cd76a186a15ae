// The numbers of a batting or pitching line as the site's tables show them: the sums,
// the rates worked out as the exports work them out, and the league's OPS+ or ERA+.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "site/page_table.h"
#include "site/site_model.h"

namespace boxtally::site {

// The columns of the numbers, after the ones that say whose line it is.
std::vector<TableColumn> battingColumns(std::initializer_list<TableColumn> first);
std::vector<TableColumn> pitchingColumns(std::initializer_list<TableColumn> first);

void battingCells(PageTable& table, const BattingTotals& sums,
                  const std::optional<std::string>& opsPlus);
void pitchingCells(PageTable& table, const PitchingSums& sums,
                   const std::optional<std::string>& eraPlus);

// A season line's numbers, batting or pitching.
inline void lineCells(PageTable& table, const SeasonBatting& line) {
    battingCells(table, line.sums, line.opsPlus);
}
inline void lineCells(PageTable& table, const SeasonPitching& line) {
    pitchingCells(table, line.sums, line.eraPlus);
}

// The rates a career chart draws: OPS, and ERA (none without an at-bat or an out).
std::optional<std::string> onBasePlusSlugging(const BattingTotals& sums);
std::optional<std::string> earnedRunAverage(const PitchingSums& sums);

// Sums added up: a career from its seasons.
void addTo(BattingTotals& total, const BattingTotals& sums);
void addTo(PitchingSums& total, const PitchingSums& sums);

long long plateAppearancesOf(const BattingTotals& sums);

}  // namespace boxtally::site
