/*
 * Writes the season summary's standings, batting and pitching rows as CSV text. CsvText collects
 * one row at a time, with commas between cells and CR LF after each row. Text cells pass through
 * csvTextCell, while numbers are written as they stand. Each export writes its header, then one
 * row per summary entry in the summary's order.
 */
#include "reports/csv_export.h"

#include <optional>

#include "reports/export_fields.h"

namespace boxtally {

namespace {

// Builds the file a row at a time; cells are separated by commas.
class CsvText {
public:
    // The header is taken as given, not passed through csvTextCell.
    explicit CsvText(std::string_view header) { bytes_.append(header).append("\r\n"); }

    CsvText& text(std::string_view cell) { return raw(csvTextCell(cell)); }
    CsvText& number(long long value) { return raw(std::to_string(value)); }
    // Numbers as written by the export's rules; no value is an empty cell.
    CsvText& number(const std::optional<std::string>& value) { return raw(value.value_or("")); }
    void endRow() {
        bytes_.append("\r\n");
        rowStarted_ = false;
    }
    std::string bytes() && { return std::move(bytes_); }

private:
    // A comma goes only before the second and later cells of a row; endRow clears the flag for the
    // next row.
    CsvText& raw(std::string_view cell) {
        if (rowStarted_) bytes_.push_back(',');
        bytes_.append(cell);
        rowStarted_ = true;
        return *this;
    }

    std::string bytes_;
    bool rowStarted_ = false;
};

}  // namespace

std::string csvTextCell(std::string_view text) {
    std::string cell;
    // The guard is added before the quoting test, so the quotes enclose it: =A1,B2 becomes '=A1,B2
    // wrapped in quotes. A quote inside is doubled, so J "Big" Lee is written as J ""Big"" Lee
    // within outer quotes.
    if (!text.empty() && std::string_view("=+-@").find(text.front()) != std::string_view::npos)
        cell.push_back('\'');
    cell.append(text);
    const bool quoted = cell.find_first_of(",\"\r\n") != std::string::npos ||
                        (!cell.empty() && (cell.front() == ' ' || cell.back() == ' '));
    if (!quoted) return cell;
    std::string escaped = "\"";
    for (char c : cell) {
        if (c == '"') escaped.push_back('"');
        escaped.push_back(c);
    }
    escaped.push_back('"');
    return escaped;
}

std::string standingsCsv(const SeasonSummary& summary) {
    CsvText csv("team,wins,losses,pct,games_behind,runs,hits,errors,runs_allowed,run_differential");
    for (const TeamLine& team : summary.standings) {
        csv.text(exportName(team.teamName)).number(team.wins).number(team.losses);
        // Games behind are measured against the first standings entry. front() is reached only
        // inside the loop, so empty standings yield the header alone.
        csv.number(percentage(team)).number(gamesBehind(summary.standings.front(), team));
        csv.number(team.runs).number(team.hits).number(team.errors);
        // The run differential may be negative: 600 runs against 650 allowed writes -50.
        csv.number(team.runsAllowed).number(team.runs - team.runsAllowed);
        csv.endRow();
    }
    return std::move(csv).bytes();
}

std::string battingCsv(const SeasonSummary& summary) {
    using C = BatterRecord::Count;
    CsvText csv("team,player,ab,r,h,2b,3b,hr,rbi,bb,so,sb,cs,err,avg,obp,slg,ops");
    for (const BattingRow& row : summary.batting) {
        csv.text(teamNameOf(row.key)).text(playerNameOf(row.key));
        // The counts go in the header's column order, ab through err.
        for (C count :
             {C::atBats, C::runs, C::hits, C::doubles, C::triples, C::homeRuns, C::runsBattedIn,
              C::walks, C::strikeOuts, C::stolenBases, C::caughtStealing, C::errors})
            csv.number(row.counts[count]);
        const BattingRates rates = battingRates(row);
        csv.number(rates.average)
            .number(rates.onBase)
            .number(rates.slugging)
            .number(rates.onBasePlusSlugging);
        csv.endRow();
    }
    return std::move(csv).bytes();
}

std::string pitchingCsv(const SeasonSummary& summary) {
    CsvText csv("team,player,ip,outs,w,l,s,r,er,h,bb,so,era,whip,k9,bb9");
    for (const PitchingRow& row : summary.pitching) {
        csv.text(teamNameOf(row.key)).text(playerNameOf(row.key));
        // Innings are written in the export's notation, then the same work as raw outs.
        csv.number(inningsNotation(outsOf(row))).number(outsOf(row));
        csv.number(row.wins)
            .number(row.losses)
            .number(row.saves)
            .number(row.runs)
            .number(row.earnedRuns);
        csv.number(row.hits).number(row.walks).number(row.strikeOuts);
        const PitchingRates rates = pitchingRates(row);
        csv.number(rates.era)
            .number(rates.whip)
            .number(rates.strikeOutsPerNine)
            .number(rates.walksPerNine);
        csv.endRow();
    }
    return std::move(csv).bytes();
}

}  // namespace boxtally
