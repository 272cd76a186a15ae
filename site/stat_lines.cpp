/*
 * Lays out the numbers of a batting or pitching line for a page table. The column lists pair with
 * cell writers that append one cell per column, in the same order. Rates are worked out from the
 * sums by the export helpers, and pitching sums are first turned into the export's totals. Career
 * lines come from adding season sums with addTo before they are written.
 */
#include "site/stat_lines.h"

#include "reports/exports/export_fields.h"
#include "site/site_text.h"

namespace boxtally::site {

namespace {

using C = BatterRecord::Count;

// Each entry matches one number call in battingCells, in order: plate appearances, eleven counts,
// four rates, then OPS+. Adding a column here means adding a cell there.
const TableColumn battingNumbers[] = {
    {"PA", "Plate appearances (at bats and walks)"},
    {"AB", "At bats"},
    {"R", "Runs"},
    {"H", "Hits"},
    {"2B", "Doubles"},
    {"3B", "Triples"},
    {"HR", "Home runs"},
    {"RBI", "Runs batted in"},
    {"BB", "Walks"},
    {"SO", "Strikeouts"},
    {"SB", "Stolen bases"},
    {"CS", "Caught stealing"},
    {"AVG", "Batting average"},
    {"OBP", "On-base percentage"},
    {"SLG", "Slugging percentage"},
    {"OPS", "On-base plus slugging"},
    {"OPS+", "OPS against the league's, 100 is average"},
};

// Matches pitchingCells in order: three decisions, innings, five counts, four rates, then ERA+.
const TableColumn pitchingNumbers[] = {
    {"W", "Wins"},
    {"L", "Losses"},
    {"SV", "Saves"},
    {"IP", "Innings pitched"},
    {"H", "Hits allowed"},
    {"R", "Runs allowed"},
    {"ER", "Earned runs"},
    {"BB", "Walks"},
    {"SO", "Strikeouts"},
    {"ERA", "Earned run average"},
    {"WHIP", "Walks and hits per inning"},
    {"K/9", "Strikeouts per nine innings"},
    {"BB/9", "Walks per nine innings"},
    {"ERA+", "ERA against the league's, 100 is average"},
};

std::vector<TableColumn> joined(std::initializer_list<TableColumn> first,
                                std::span<const TableColumn> numbers) {
    std::vector<TableColumn> columns(first);
    columns.insert(columns.end(), numbers.begin(), numbers.end());
    return columns;
}

// Splits outs into whole innings and thirds for the export's rate functions: 740 outs become 246
// and 2.
PitchingTotals totalsOf(const PitchingSums& sums) {
    PitchingTotals totals;
    totals.inningsWhole = sums.outs / 3;
    totals.inningsThirds = sums.outs % 3;
    totals.runs = sums.runs;
    totals.earnedRuns = sums.earnedRuns;
    totals.hits = sums.hits;
    totals.walks = sums.walks;
    totals.strikeOuts = sums.strikeOuts;
    totals.wins = sums.wins;
    totals.losses = sums.losses;
    totals.saves = sums.saves;
    return totals;
}

}  // namespace

std::vector<TableColumn> battingColumns(std::initializer_list<TableColumn> first) {
    return joined(first, battingNumbers);
}

std::vector<TableColumn> pitchingColumns(std::initializer_list<TableColumn> first) {
    return joined(first, pitchingNumbers);
}

long long plateAppearancesOf(const BattingTotals& sums) {
    // Only at bats and walks are added, as the column's title says; no other count enters.
    return sums[C::atBats] + sums[C::walks];
}

void battingCells(PageTable& table, const BattingTotals& sums,
                  const std::optional<std::string>& opsPlus) {
    table.number(plateAppearancesOf(sums));
    for (C count : {C::atBats, C::runs, C::hits, C::doubles, C::triples, C::homeRuns,
                    C::runsBattedIn, C::walks, C::strikeOuts, C::stolenBases, C::caughtStealing})
        table.number(sums[count]);
    const BattingRates rates = battingRates(sums);
    // These four rates are averages, so their leading zero is dropped; OPS+ below is written as a
    // plain number.
    for (const auto& rate : {rates.average, rates.onBase, rates.slugging, rates.onBasePlusSlugging})
        table.number(shownRate(rate, true));
    table.number(shownRate(opsPlus, false));
}

void pitchingCells(PageTable& table, const PitchingSums& sums,
                   const std::optional<std::string>& eraPlus) {
    for (long long value : {sums.wins, sums.losses, sums.saves}) table.number(value);
    // Innings are shown as text such as "246.2", and the plain out count is passed as the cell's
    // second value.
    table.number(inningsText(sums.outs), std::to_string(sums.outs));
    for (long long value : {sums.hits, sums.runs, sums.earnedRuns, sums.walks, sums.strikeOuts})
        table.number(value);
    const PitchingRates rates = pitchingRates(totalsOf(sums));
    for (const auto& rate : {rates.era, rates.whip, rates.strikeOutsPerNine, rates.walksPerNine})
        table.number(shownRate(rate, false));
    table.number(shownRate(eraPlus, false));
}

std::optional<std::string> onBasePlusSlugging(const BattingTotals& sums) {
    return battingRates(sums).onBasePlusSlugging;
}

std::optional<std::string> earnedRunAverage(const PitchingSums& sums) {
    return pitchingRates(totalsOf(sums)).era;
}

void addTo(BattingTotals& total, const BattingTotals& sums) {
    // Goes element by element over the counts, so a count added to BattingTotals is summed without
    // a change here.
    for (std::size_t i = 0; i < total.size(); ++i) total[i] += sums[i];
}

// Each field is listed by hand. A new field of PitchingSums must be added here and in totalsOf, or
// career sums and rates will miss it.
void addTo(PitchingSums& total, const PitchingSums& sums) {
    total.outs += sums.outs;
    total.wins += sums.wins;
    total.losses += sums.losses;
    total.saves += sums.saves;
    total.runs += sums.runs;
    total.earnedRuns += sums.earnedRuns;
    total.hits += sums.hits;
    total.walks += sums.walks;
    total.strikeOuts += sums.strikeOuts;
}

}  // namespace boxtally::site
