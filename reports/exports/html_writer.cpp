/*
 * Streams the season page as the walk hands over its parts, keeping only what must wait.
 * seasonStart keeps the clock and standings keeps the teams and thresholds. sectionsChosen then
 * writes the head, the header with its links and the standings, because the header has to know the
 * planned sections before anything follows it. A section that shows players opens its section
 * element, and teamStart closes each team's table before opening the next. The leader calls close
 * the last table and the section, and seasonEnd writes the notes and the script.
 */
#include "reports/exports/html_writer.h"

#include <cmath>

#include "reports/exports/export_fields.h"

namespace boxtally {

namespace {

std::string_view sideName(SeasonSide side) {
    return side == SeasonSide::batting ? "batting" : "pitching";
}

// A rate as a page shows it: ".313" as baseball writes averages.
std::optional<std::string> shown(const std::optional<std::string>& rate) {
    if (!rate) return std::nullopt;
    return withoutLeadingZero(*rate);
}

}  // namespace

// Copied so that the standings can be written later, from sectionsChosen, without holding on to
// the span.
void HtmlWriter::standings(std::span<const TeamLine> teams, const LeaderThresholds& thresholds) {
    teams_.assign(teams.begin(), teams.end());
    thresholds_ = thresholds;
}

void HtmlWriter::sectionsChosen(const SectionPlan& plan) {
    page_.head(season_);
    page_.raw("<body>\n");
    page_.header(season_, clock_, plan);
    page_.raw("<main>\n");
    writeStandings();
    // The teams are not needed once written, so their storage is released here.
    teams_ = {};
}

void HtmlWriter::writeStandings() {
    page_.raw("<section id=\"standings\">\n<h2>Standings</h2>\n");
    page_.tableStart(standingsColumns, "stats sortable standings");
    for (const TeamLine& team : teams_) {
        page_.nameCell(exportName(team.teamName));
        page_.number(team.wins);
        page_.number(team.losses);
        page_.number(shown(percentage(team)));
        // Every row is measured against the first team in the list. front() is reached only when
        // the loop has a row, so an empty list writes just the table's head.
        page_.number(gamesBehind(teams_.front(), team));
        for (long long value : {team.runs, team.hits, team.errors, team.runsAllowed})
            page_.number(value);
        page_.number(runDifferential(team));
        page_.rowEnd();
    }
    page_.tableEnd();
    page_.raw("</section>\n");
}

void HtmlWriter::sectionStart(SeasonSide side, SectionContent content) {
    side_ = side;
    rows_ = content == SectionContent::full;
    // Team numbers restart with each section, so batting-team-1, batting-team-2 and
    // pitching-team-1 are numbered independently.
    teamNumber_ = 0;
    // A section without its players writes nothing here. Every per-team and per-player call below,
    // and endPlayers, returns at once while rows_ is false.
    if (!rows_) return;
    page_.raw(side == SeasonSide::batting ? "<section id=\"batting\">\n<h2>Batting</h2>\n"
                                          : "<section id=\"pitching\">\n<h2>Pitching</h2>\n");
}

// Each team's players under a heading of their own, in a table of their own.
void HtmlWriter::teamStart(const TeamName& team) {
    if (!rows_) return;
    // The first team has no table before it to close; each later team closes the table of the one
    // before it.
    if (teamNumber_ > 0) page_.tableEnd();
    const std::string id(sideName(side_));
    page_.raw("<h3 id=\"" + id + "-team-" + std::to_string(++teamNumber_) + "\">");
    page_.text(exportName(team));
    page_.raw("</h3>\n");
    if (side_ == SeasonSide::batting)
        page_.tableStart(battingColumns, "stats sortable " + id);
    else
        page_.tableStart(pitchingColumns, "stats sortable " + id);
}

void HtmlWriter::battingLine(const BattingLine& line) {
    if (!rows_) return;
    using C = BatterRecord::Count;
    page_.nameCell(playerNameOf(line.key));
    for (C count :
         {C::atBats, C::runs, C::hits, C::doubles, C::triples, C::homeRuns, C::runsBattedIn,
          C::walks, C::strikeOuts, C::stolenBases, C::caughtStealing, C::errors})
        page_.number(line.totals[count]);
    const BattingRates rates = battingRates(line.totals);
    for (const auto& rate : {rates.average, rates.onBase, rates.slugging, rates.onBasePlusSlugging})
        page_.number(shown(rate));
    page_.rowEnd();
}

void HtmlWriter::pitchingLine(const PitchingLine& line) {
    if (!rows_) return;
    const PitchingTotals& n = line.totals;
    page_.nameCell(playerNameOf(line.key));
    page_.number(inningsNotation(outsOf(n)));
    for (long long value :
         {n.wins, n.losses, n.saves, n.runs, n.earnedRuns, n.hits, n.walks, n.strikeOuts})
        page_.number(value);
    const PitchingRates rates = pitchingRates(n);
    for (const auto& rate : {rates.era, rates.whip, rates.strikeOutsPerNine, rates.walksPerNine})
        page_.number(rate);
    page_.rowEnd();
}

void HtmlWriter::endPlayers() {
    if (!rows_) return;
    if (teamNumber_ > 0) page_.tableEnd();
    page_.raw("</section>\n");
}

void HtmlWriter::battingLeaders(const BattingLeaders& leaders) {
    // Closes the last team's table and the players' section first, so the leaders' section follows
    // them instead of nesting inside.
    endPlayers();
    page_.leaders("batting-leaders", "Batting leaders", leaderTables(leaders, thresholds_), true);
}

void HtmlWriter::pitchingLeaders(const PitchingLeaders& leaders) {
    endPlayers();
    std::vector<LeaderTable> tables = leaderTables(leaders, thresholds_);
    // Innings as the page writes them everywhere, whole.thirds, not the report's tenths.
    // A leader's innings are whole + thirds / 3 (0.33 stands for none at all).
    std::vector<LeaderEntry>& innings = tables.front().entries;
    // The first table must be the innings list. Each place's value is replaced by rounding the
    // leader's innings to whole thirds: 38.67 × 3 = 116.01 gives 116 outs.
    for (std::size_t place = 0; place < innings.size(); ++place) {
        const float value = leaders.innings.value(static_cast<int>(place));
        innings[place].value = inningsNotation(value == 0.33f ? 0 : std::llround(value * 3.0));
    }
    page_.leaders("pitching-leaders", "Pitching leaders", tables, false);
}

void HtmlWriter::seasonEnd() {
    page_.raw("</main>\n");
    page_.notes();
    page_.end();
}

}  // namespace boxtally
