// A player's page: his seasons' lines team by team (a traded season's total first), his
// career totals with OPS+ or ERA+, and a small chart of his career.
#include <algorithm>
#include <cstdlib>
#include <set>

#include "site/page_table.h"
#include "site/site_pages.h"
#include "site/site_text.h"
#include "site/stat_lines.h"
#include "site/svg_charts.h"

namespace boxtally::site {

namespace {

struct PlayerView {
    const SiteContext& site;
    std::string path;
};

// Fills the three owner columns: the season linked to its page, then the team (an unlinked "TOT"
// for a traded season's total, else its shown name linked to its page), then the league.
void lineOwnerCells(PageTable& table, const PlayerView& view, const PlayerLine& line) {
    table.text(view.site.league.seasonLabels[line.season],
               linkFrom(view.path, view.site.names.seasonPage(line.season)));
    if (line.total)
        table.text("TOT");
    else
        table.text(line.teamShown, linkFrom(view.path, view.site.names.teamPage(line.team)));
    table.text(line.league);
}

// A total row is "total"; a team row of a season that also has a total is "part"; any other row
// has no class. traded must come from tradedSeasons for the same side.
std::string rowClassOf(const PlayerLine& line, const std::set<std::size_t>& traded) {
    if (line.total) return "total";
    return traded.contains(line.season) ? "part" : "";
}

// The seasons in which he has a total line of that side.
std::set<std::size_t> tradedSeasons(const std::vector<PlayerLine>& lines, bool pitching) {
    std::set<std::size_t> seasons;
    for (const PlayerLine& line : lines)
        if (line.pitching == pitching && line.total) seasons.insert(line.season);
    return seasons;
}

// His line of each season (the total where he was traded), for the chart.
std::vector<const PlayerLine*> seasonLines(const std::vector<PlayerLine>& lines, bool pitching) {
    const std::set<std::size_t> traded = tradedSeasons(lines, pitching);
    std::vector<const PlayerLine*> chosen;
    for (const PlayerLine& line : lines) {
        // Keeps a total, or a team line of a season without a total, so a traded season gives the
        // chart one point rather than one per team.
        if (line.pitching == pitching && (line.total || !traded.contains(line.season)))
            chosen.push_back(&line);
    }
    return chosen;
}

// His lines of one side, season by season, and his career at the foot.
void sideTable(Data& data, const PlayerView& view, const std::vector<PlayerLine>& lines,
               const CareerPlus& career, bool pitching) {
    // These owner columns come before the side's stat columns; the career foot row fills them with
    // "Career" and two empty cells.
    const std::initializer_list<TableColumn> owner = {
        {"Season", "", true}, {"Team", "", true}, {"Lg", "League", true}};
    PageTable table(data, pitching ? "stats pitching career-lines" : "stats batting career-lines",
                    pitching ? pitchingColumns(owner) : battingColumns(owner));
    const std::set<std::size_t> traded = tradedSeasons(lines, pitching);
    BattingTotals batting{};
    PitchingSums pitchingTotal;
    for (const PlayerLine& line : lines) {
        if (line.pitching != pitching) continue;
        table.startRow(rowClassOf(line, traded));
        lineOwnerCells(table, view, line);
        if (pitching)
            pitchingCells(table, line.pitchingSums, line.plus);
        else
            battingCells(table, line.batting, line.plus);
        // A total is shown but left out of the career sums, since that season's team lines are
        // added already; adding both would count a traded season twice.
        if (line.total) continue;
        addTo(batting, line.batting);
        addTo(pitchingTotal, line.pitchingSums);
    }
    // The career row goes to the foot, so sorting leaves it below the seasons.
    table.startRow("career", true);
    table.text("Career");
    table.text("");
    table.text("");
    if (pitching)
        pitchingCells(table, pitchingTotal, career.eraPlus);
    else
        battingCells(table, batting, career.opsPlus);
}

void careerFigure(Data& figure, const PlayerView& view, PersonIndex person,
                  const std::vector<PlayerLine>& lines, bool pitching) {
    const std::string rate = pitching ? "ERA" : "OPS";
    std::vector<SparkPoint> points;
    for (const PlayerLine* line : seasonLines(lines, pitching)) {
        const auto value =
            pitching ? earnedRunAverage(line->pitchingSums) : onBasePlusSlugging(line->batting);
        SparkPoint point{view.site.league.seasonLabels[line->season], std::nullopt,
                         shownRate(value, !pitching)};
        // A season without a rate keeps no value, and only its shown text; otherwise the rate's
        // text is parsed as the point's number.
        if (value) point.value = std::strtod(value->c_str(), nullptr);
        points.push_back(point);
    }
    const std::string& name = view.site.league.persons[person].name;
    const std::string svg = careerChart({"career-chart", name + ": " + rate + " by season",
                                         "His " + rate + " of each season, oldest first."},
                                        points, !pitching);
    const TableColumn columns[] = {
        {"Season", "", true},
        {rate == "OPS" ? "OPS" : "ERA", pitching ? "Earned run average" : "On-base plus slugging"}};
    // The chart's data table is not sortable and lists the same points in season order, one row
    // each with the shown rate.
    PageTable table(chart(figure, svg, rate + " by season."), "stats chart-data", columns, false);
    for (const SparkPoint& point : points) {
        table.startRow();
        table.text(point.label);
        table.number(point.shown);
    }
}

}  // namespace

Data playerPage(const SiteContext& site, PersonIndex person, const std::vector<PlayerLine>& lines,
                const CareerPlus& career, std::int64_t date) {
    // The player's own page path is the base every link on the page is made relative to.
    const PlayerView view{site, site.names.playerPage(person)};
    const std::string& name = site.league.persons[person].name;
    Data page = framedPage(site, {view.path, name, name, "Player", date, "player"});
    page.set("playerName", name);
    std::set<std::size_t> seasons;
    std::vector<std::string> teams;
    long long plateAppearances = 0, outs = 0;
    bool batted = false, pitched = false;
    // One pass over all lines collects the seasons in index order, team names in first-seen order,
    // and outs and plate appearances from team lines only, so a traded season's total is not added
    // on top.
    for (const PlayerLine& line : lines) {
        seasons.insert(line.season);
        if (!line.total && std::find(teams.begin(), teams.end(), line.teamName) == teams.end())
            teams.push_back(line.teamName);
        if (line.pitching) {
            pitched = true;
            if (!line.total) outs += line.pitchingSums.outs;
        } else {
            batted = true;
            if (!line.total) plateAppearances += plateAppearancesOf(line.batting);
        }
    }
    std::string seasonsText;
    if (!seasons.empty()) {
        const std::string& first = site.league.seasonLabels[*seasons.begin()];
        const std::string& last = site.league.seasonLabels[*seasons.rbegin()];
        // One season shows its label alone, as "1995 (1 season)"; more show first and last with
        // the count, as "1992–1996 (5 seasons)".
        seasonsText = first == last ? first : first + "\u2013" + last;
        seasonsText += seasons.size() == 1 ? " (1 season)"
                                           : " (" + std::to_string(seasons.size()) + " seasons)";
    }
    std::string teamsText;
    // Joins the team names with ", " in the order first met.
    for (const std::string& team : teams) teamsText += (teamsText.empty() ? "" : ", ") + team;
    page.set("seasonsText", seasonsText);
    page.set("teamsText", optionalText(teamsText));
    // A side he never played gets false, so the template leaves out that table.
    if (batted)
        sideTable(objectAt(page, "battingTable"), view, lines, career, false);
    else
        page.set("battingTable", false);
    if (pitched)
        sideTable(objectAt(page, "pitchingTable"), view, lines, career, true);
    else
        page.set("pitchingTable", false);
    // A pitcher's chart is his ERA: he has more outs than plate appearances.
    const bool pitcher = pitched && outs > plateAppearances;
    // Equal outs and plate appearances give the OPS chart; a person without any line gets no
    // chart.
    if (batted || pitched)
        careerFigure(objectAt(page, "careerChart"), view, person, lines, pitcher);
    else
        page.set("careerChart", false);
    return page;
}

}  // namespace boxtally::site
