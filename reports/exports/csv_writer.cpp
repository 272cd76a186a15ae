/*
 * Writes the season as CSV into three outputs as the season walk calls it. The standings come in
 * one call; then each section gets its header row and, when the section is full, one row per
 * player. CsvRow assembles each row in the writer's reused string. Text cells go through
 * csvTextCell for guarding and quoting, and number cells come from the shared field formatters.
 * Each header's column order must match the order in which the matching method appends its cells.
 */
#include "reports/exports/csv_writer.h"

#include <optional>

#include "reports/exports/export_fields.h"

namespace boxtally {

namespace {

constexpr std::string_view standingsHeader =
    "team,wins,losses,pct,games_behind,runs,hits,errors,runs_allowed,run_differential\r\n";
constexpr std::string_view battingHeader =
    "team,player,ab,r,h,2b,3b,hr,rbi,bb,so,sb,cs,err,avg,obp,slg,ops\r\n";
constexpr std::string_view pitchingHeader =
    "team,player,ip,outs,w,l,s,r,er,h,bb,so,era,whip,k9,bb9\r\n";

// Builds one row in a reused string; cells are separated by commas.
class CsvRow {
public:
    // Clearing on construction makes each row start empty while the writer keeps reusing one
    // string for all rows.
    explicit CsvRow(std::string& bytes) : bytes_(bytes) { bytes_.clear(); }

    CsvRow& text(std::string_view cell) { return raw(csvTextCell(cell)); }
    CsvRow& number(long long value) { return raw(std::to_string(value)); }
    // Numbers as written by the export's rules; no value is an empty cell.
    CsvRow& number(const std::optional<std::string>& value) { return raw(value.value_or("")); }
    CsvRow& number(const std::string& value) { return raw(value); }
    void writeTo(ExportOutput& out) {
        // Each row ends in CR LF, like the header rows.
        bytes_.append("\r\n");
        out.write(bytes_);
    }

private:
    CsvRow& raw(std::string_view cell) {
        // A comma goes before every cell but the first, so an empty cell still holds its place
        // between two commas.
        if (started_) bytes_.push_back(',');
        bytes_.append(cell);
        started_ = true;
        return *this;
    }

    std::string& bytes_;
    bool started_ = false;
};

}  // namespace

std::string csvTextCell(std::string_view text) {
    std::string cell;
    // A leading "=", "+", "-" or "@" gets an apostrophe first, so "-Sox" becomes "'-Sox". The
    // quoting test below then looks at the guarded text.
    if (!text.empty() && std::string_view("=+-@").find(text.front()) != std::string_view::npos)
        cell.push_back('\'');
    cell.append(text);
    // Blanks at either end survive only inside quotes. Each quote inside a quoted cell is doubled,
    // so a"b is written "a""b".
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

void CsvWriter::standings(std::span<const TeamLine> teams, const LeaderThresholds&) {
    // The standings header is written on each call, before any team row.
    standings_.write(standingsHeader);
    for (const TeamLine& team : teams) {
        CsvRow csv(row_);
        csv.text(exportName(team.teamName)).number(team.wins).number(team.losses);
        // Games behind is measured against teams.front(), so the leader is expected first. front()
        // is reached only inside the loop, so an empty span never touches it.
        csv.number(percentage(team)).number(gamesBehind(teams.front(), team));
        csv.number(team.runs).number(team.hits).number(team.errors);
        csv.number(team.runsAllowed).number(runDifferential(team));
        csv.writeTo(standings_);
    }
}

void CsvWriter::sectionStart(SeasonSide side, SectionContent content) {
    // rows_ carries the section's content to the line calls that follow, so sectionStart must come
    // before that section's lines. A section that is not full still gets its header row.
    rows_ = content == SectionContent::full;
    if (side == SeasonSide::batting && batting_ != nullptr) batting_->write(battingHeader);
    if (side == SeasonSide::pitching && pitching_ != nullptr) pitching_->write(pitchingHeader);
}

void CsvWriter::battingLine(const BattingLine& line) {
    // Lines of a section without rows, or of a side with no output file, are dropped.
    if (!rows_ || batting_ == nullptr) return;
    using C = BatterRecord::Count;
    CsvRow csv(row_);
    csv.text(teamNameOf(line.key)).text(playerNameOf(line.key));
    // This list follows the ab through err order of the batting header.
    for (C count :
         {C::atBats, C::runs, C::hits, C::doubles, C::triples, C::homeRuns, C::runsBattedIn,
          C::walks, C::strikeOuts, C::stolenBases, C::caughtStealing, C::errors})
        csv.number(line.totals[count]);
    const BattingRates rates = battingRates(line.totals);
    csv.number(rates.average)
        .number(rates.onBase)
        .number(rates.slugging)
        .number(rates.onBasePlusSlugging);
    csv.writeTo(*batting_);
}

void CsvWriter::pitchingLine(const PitchingLine& line) {
    if (!rows_ || pitching_ == nullptr) return;
    const PitchingTotals& n = line.totals;
    CsvRow csv(row_);
    csv.text(teamNameOf(line.key)).text(playerNameOf(line.key));
    // Innings go out twice: in baseball notation and as the exact out count, for example "38.2"
    // and "116".
    csv.number(inningsNotation(outsOf(n))).number(wideText(outsOf(n)));
    csv.number(n.wins).number(n.losses).number(n.saves).number(n.runs).number(n.earnedRuns);
    csv.number(n.hits).number(n.walks).number(n.strikeOuts);
    const PitchingRates rates = pitchingRates(n);
    csv.number(rates.era)
        .number(rates.whip)
        .number(rates.strikeOutsPerNine)
        .number(rates.walksPerNine);
    csv.writeTo(*pitching_);
}

}  // namespace boxtally
