// A season's page: division standings with their race charts, each league's run
// differential and leaders, the league-wide batting and pitching tables, and the teams'
// own tables.
#include <algorithm>
#include <numeric>

#include "league/league_rates.h"
#include "league/slug.h"
#include "site/page_table.h"
#include "site/site_pages.h"
#include "site/site_text.h"
#include "site/stat_lines.h"
#include "site/svg_charts.h"

namespace boxtally::site {

namespace {

// The leader cards of a season show this many places of each list.
constexpr std::size_t seasonLeaderPlaces = 5;

// Column order must match the cells standingsTable adds to each row: team, W, L, PCT, GB, RS, RA,
// DIFF, PYTH, STRK, L10.
const TableColumn standingsColumns[] = {
    {"Team", "", true},
    {"W", "Wins"},
    {"L", "Losses"},
    {"PCT", "Winning percentage"},
    {"GB", "Games behind the division's first"},
    {"RS", "Runs scored"},
    {"RA", "Runs allowed"},
    {"DIFF", "Run differential"},
    {"PYTH", "Pythagorean record: what its runs scored and allowed would give"},
    {"STRK", "Streak at the season's end"},
    {"L10", "Last ten games"},
};

// Holds the season and the page's own path, which every link is made relative to; a team index
// here is an index into season.teams, turned into the league's team by teamHref.
struct SeasonView {
    const SiteContext& site;
    const SeasonData& season;
    std::string path;

    const SeasonTeam& team(std::size_t index) const { return season.teams[index]; }
    std::string teamHref(std::size_t index) const {
        return linkFrom(path, site.names.teamPage(season.teams[index].team));
    }
    std::string playerHref(PersonIndex person) const {
        return linkFrom(path, site.names.playerPage(person));
    }
    const std::string& playerName(PersonIndex person) const {
        return site.league.persons[person].name;
    }
};

// Puts a plus only on positive values: 5 gives "+5", 0 gives "0", -3 gives "-3".
std::string signedText(long long value) {
    return (value > 0 ? "+" : "") + std::to_string(value);
}

void standingsTable(Data& data, const SeasonView& view, const SeasonDivision& division) {
    PageTable table(data, "stats standings", standingsColumns);
    for (std::size_t place = 0; place < division.standings.size(); ++place) {
        const StandingRow& row = division.standings[place];
        table.startRow();
        table.text(view.team(row.team).name, view.teamHref(row.team));
        table.number(row.wins);
        table.number(row.losses);
        table.number(shownRate(winningPercentage(row.wins, row.losses), true));
        // GB sorts by its count of half games; place 0 is flagged to gamesBehindText as the
        // division's first.
        table.number(gamesBehindText(row.gamesBehindHalves, place == 0),
                     std::to_string(row.gamesBehindHalves));
        table.number(row.runs);
        table.number(row.runsAllowed);
        table.number(signedText(row.runs - row.runsAllowed));
        // The Pythagorean record needs both wins and losses and sorts by the wins; without them
        // the cell shows noValue.
        if (row.pythagWins && row.pythagLosses)
            table.number(recordText(*row.pythagWins, *row.pythagLosses),
                         std::to_string(*row.pythagWins));
        else
            table.number(std::string(noValue));
        // The streak sorts as a signed length: a losing streak of 3 sorts as -3, any other kind as
        // +3, so winning streaks sort above losing ones.
        const long long streak = row.streakKind == 'L' ? -row.streakLength : row.streakLength;
        table.number(streakText(row.streakKind, row.streakLength), std::to_string(streak));
        table.number(recordText(row.lastTenWins, row.lastTenLosses),
                     std::to_string(row.lastTenWins));
    }
}

// Games above .500 after every `step` games and at the end: the race chart's data.
void raceTable(Data& data, const SeasonView& view, const SeasonDivision& division) {
    // games is the longest results string of the division, so the marks reach the team that played
    // most.
    std::size_t games = 0;
    for (const StandingRow& row : division.standings) games = std::max(games, row.results.size());
    // The step comes from axisTicks for about eight ticks over 0 to games; the marks are each step
    // below games plus games itself, so 162 games with a step of 20 give G20, G40 … G160, G162.
    const auto step = static_cast<std::size_t>(axisTicks(0, static_cast<double>(games), 8).step);
    std::vector<std::size_t> marks;
    // The increment is kept at least 1 so the loop always moves on.
    for (std::size_t game = step; game < games; game += std::max<std::size_t>(step, 1))
        marks.push_back(game);
    marks.push_back(games);
    std::vector<std::string> labels;
    for (std::size_t game : marks) labels.push_back("G" + std::to_string(game));
    std::vector<TableColumn> columns{{"Team", "", true}};
    for (const std::string& label : labels)
        columns.push_back({label, "Games above .500 after that game"});
    PageTable table(data, "stats chart-data", columns, false);
    for (const StandingRow& row : division.standings) {
        table.startRow();
        table.text(view.team(row.team).name);
        long long above = 0;
        std::size_t next = 0;
        // Walks game by game up to the last mark: W adds 1, L takes 1, any other letter leaves the
        // count, and a team whose results end early keeps its count; WWLW gives +2 at game 4.
        for (std::size_t game = 1; game <= games && next < marks.size(); ++game) {
            if (game <= row.results.size())
                above += row.results[game - 1] == 'W' ? 1 : row.results[game - 1] == 'L' ? -1 : 0;
            if (game == marks[next]) {
                table.number(signedText(above), std::to_string(above));
                ++next;
            }
        }
        // Writes the final count for any mark the walk did not reach, so every row has one cell
        // per column.
        for (; next < marks.size(); ++next) table.number(signedText(above), std::to_string(above));
    }
}

void division(Data& entry, const SeasonView& view, const SeasonLeague& league,
              const std::string& anchor, const SeasonDivision& division) {
    const std::string name = league.name + " " + division.name;
    entry.set("divisionName", division.name);
    // The division's anchor is the league's anchor, "-" and the division's slug; the race chart's
    // id is the same pair after "race-".
    entry.set("divisionAnchor", anchor + "-" + slugOf(division.name));
    standingsTable(objectAt(entry, "standingsTable"), view, division);
    std::vector<RaceLine> lines;
    for (const StandingRow& row : division.standings)
        lines.push_back({teamShown(view.team(row.team)), row.results});
    const std::string id = "race-" + anchor + "-" + slugOf(division.name);
    const std::string svg = standingsRaceChart(
        {id, name + ": games above .500",
         "Each team's wins less losses after each game of the season, a line a team."},
        lines);
    // The race table becomes the chart's data table, inside the chart object.
    raceTable(chart(objectAt(entry, "raceChart"), svg, "Games above .500, game by game."), view,
              division);
}

void differential(Data& figure, const SeasonView& view, const SeasonLeague& league,
                  const std::string& anchor) {
    // Pools all the league's divisions and sorts by run differential, largest first; stable_sort
    // keeps standings order among ties, and the bars and the data table share this order.
    std::vector<const StandingRow*> rows;
    for (const SeasonDivision& division : league.divisions)
        for (const StandingRow& row : division.standings) rows.push_back(&row);
    std::stable_sort(rows.begin(), rows.end(), [](const StandingRow* a, const StandingRow* b) {
        return a->runs - a->runsAllowed > b->runs - b->runsAllowed;
    });
    std::vector<Bar> bars;
    for (const StandingRow* row : rows)
        bars.push_back({teamShown(view.team(row->team)), row->runs - row->runsAllowed});
    const std::string svg =
        differentialChart({"differential-" + anchor, league.name + ": run differential",
                           "Runs scored less runs allowed, a bar a team, most first."},
                          bars);
    const TableColumn columns[] = {{"Team", "", true},
                                   {"RS", "Runs scored"},
                                   {"RA", "Runs allowed"},
                                   {"DIFF", "Run differential"}};
    PageTable table(chart(figure, svg, "Run differential by team."), "stats chart-data", columns,
                    false);
    for (const StandingRow* row : rows) {
        table.startRow();
        table.text(view.team(row->team).name);
        table.number(row->runs);
        table.number(row->runsAllowed);
        table.number(signedText(row->runs - row->runsAllowed));
    }
}

// "league-al": unique on the page, as a league's code or name is in its season.
std::string leagueAnchor(const SeasonData& season, const SeasonLeague& league) {
    // A league's code is preferred to its name; when the slug is empty, its 1-based place in
    // season.leagues is used, as "league-2" for the second.
    const std::string slug = slugOf(league.code.empty() ? league.name : league.code);
    // The place comes from the address, so league must be an element of season.leagues itself, not
    // a copy.
    const auto number = &league - season.leagues.data() + 1;
    return "league-" + (slug.empty() ? std::to_string(number) : slug);
}

void leagues(Data& page, const SeasonView& view) {
    Data& list = listAt(page, "leagues");
    for (const SeasonLeague& league : view.season.leagues) {
        Data& entry = appendObject(list);
        const std::string anchor = leagueAnchor(view.season, league);
        entry.set("leagueName", league.name);
        entry.set("leagueCode", optionalText(league.code));
        entry.set("leagueAnchor", anchor);
        Data& divisions = listAt(entry, "divisions");
        for (const SeasonDivision& one : league.divisions)
            division(appendObject(divisions), view, league, anchor, one);
        differential(objectAt(entry, "differentialChart"), view, league, anchor);
        // Each card list shows seasonLeaderPlaces places; false asks for batting leaders and true
        // for pitching ones, with the season's teams for the team of each line.
        leaderCards(listAt(entry, "battingLeaders"), view.site, view.path, league.leaders, false,
                    seasonLeaderPlaces, &view.season.teams);
        leaderCards(listAt(entry, "pitchingLeaders"), view.site, view.path, league.leaders, true,
                    seasonLeaderPlaces, &view.season.teams);
    }
}

// An owner with a league shows its code or name; one without lists the leagues of all his teams,
// found through the standings, joined by "/", skipping a code the text already holds, as "AL/NL".
std::string leagueShown(const SeasonView& view, const LineOwner& owner) {
    if (owner.league) {
        const SeasonLeague& league = view.season.leagues[*owner.league];
        return league.code.empty() ? league.name : league.code;
    }
    std::string codes;
    for (std::size_t team : owner.teams) {
        for (std::size_t l = 0; l < view.season.leagues.size(); ++l) {
            for (const SeasonDivision& division : view.season.leagues[l].divisions) {
                for (const StandingRow& row : division.standings) {
                    if (row.team != team) continue;
                    const SeasonLeague& league = view.season.leagues[l];
                    const std::string code = league.code.empty() ? league.name : league.code;
                    if (codes.find(code) == std::string::npos)
                        codes += (codes.empty() ? "" : "/") + code;
                }
            }
        }
    }
    return codes;
}

// Gives "unqualified", "total", "unqualified total" or no class; the qualified switch hides the
// rows of class "unqualified".
std::string rowClass(const LineOwner& owner) {
    std::string classes = owner.qualified ? "" : "unqualified";
    if (owner.total) classes += classes.empty() ? "total" : " total";
    return classes;
}

void ownerCells(PageTable& table, const SeasonView& view, const LineOwner& owner) {
    table.text(view.playerName(owner.person), view.playerHref(owner.person));
    if (owner.total)
        table.text("TOT");
    else
        table.text(teamShown(view.team(owner.team)), view.teamHref(owner.team));
    table.text(leagueShown(view, owner));
}

// The lines in the order of the players' names; a total before its team lines.
template <typename Line>
std::vector<const Line*> byName(const SeasonView& view, const std::vector<Line>& lines) {
    std::vector<const Line*> order;
    for (const Line& line : lines) order.push_back(&line);
    // Sorts by shown name, then by person index so namesakes stay apart and each one's lines stay
    // together, then totals first; stable_sort keeps the source order of his team lines.
    std::stable_sort(order.begin(), order.end(), [&](const Line* a, const Line* b) {
        const std::string& left = view.playerName(a->owner.person);
        const std::string& right = view.playerName(b->owner.person);
        if (left != right) return left < right;
        if (a->owner.person != b->owner.person) return a->owner.person < b->owner.person;
        return a->owner.total > b->owner.total;
    });
    return order;
}

template <typename Line>
void leagueWideTable(Data& data, const SeasonView& view, const std::vector<Line>& lines,
                     std::span<const TableColumn> columns, const std::string& classes) {
    PageTable table(data, classes, columns);
    // Only league-wide tables get the qualified switch; team tables list every line.
    table.qualifiedSwitch();
    for (const Line* line : byName(view, lines)) {
        table.startRow(rowClass(line->owner));
        ownerCells(table, view, line->owner);
        lineCells(table, *line);
    }
}

void leagueWideTables(Data& page, const SeasonView& view) {
    const std::initializer_list<TableColumn> owner = {
        {"Player", "", true}, {"Team", "", true}, {"Lg", "League", true}};
    leagueWideTable(objectAt(page, "battingTable"), view, view.season.batting,
                    battingColumns(owner), "stats batting wide");
    leagueWideTable(objectAt(page, "pitchingTable"), view, view.season.pitching,
                    pitchingColumns(owner), "stats pitching wide");
}

// A team's own lines of the season, in a table with links to its players.
template <typename Line>
void teamTable(Data& data, const SeasonView& view, std::size_t team, const std::vector<Line>& lines,
               std::span<const TableColumn> columns, const std::string& classes) {
    PageTable table(data, classes, columns);
    for (const Line& line : lines) {
        // Totals are skipped, and only this team's lines are shown, in source order.
        if (line.owner.total || line.owner.team != team) continue;
        table.startRow();
        table.text(view.playerName(line.owner.person), view.playerHref(line.owner.person));
        lineCells(table, line);
    }
}

void teamSections(Data& page, const SeasonView& view) {
    Data& list = listAt(page, "teamSections");
    // The columns are made once and used for every team.
    const auto batting = battingColumns({{"Player", "", true}});
    const auto pitching = pitchingColumns({{"Player", "", true}});
    for (std::size_t index = 0; index < view.season.teams.size(); ++index) {
        Data& entry = appendObject(list);
        entry.set("teamName", view.team(index).name);
        entry.set("teamHref", view.teamHref(index));
        entry.set("teamAnchor", "team-" + view.site.names.teamSlug(view.team(index).team));
        teamTable(objectAt(entry, "battingTable"), view, index, view.season.batting, batting,
                  "stats batting");
        teamTable(objectAt(entry, "pitchingTable"), view, index, view.season.pitching, pitching,
                  "stats pitching");
    }
}

Data neighbour(const SiteContext& site, const std::string& from, std::size_t season) {
    Data link;
    link.set("label", site.league.seasonLabels[season]);
    link.set("href", linkFrom(from, site.names.seasonPage(season)));
    return link;
}

}  // namespace

Data seasonPage(const SiteContext& site, const SeasonData& season,
                const std::vector<DownloadLink>& downloads) {
    const std::string& label = site.league.seasonLabels[season.index];
    const SeasonView view{site, season, site.names.seasonPage(season.index)};
    Data page = framedPage(site, {view.path, label + " season", label + " season", site.league.name,
                                  season.date, "season"});
    page.set("seasonLabel", label);
    // The first season has no previous link and the last no next; the value is then false so the
    // template leaves it out.
    page.set("previousSeason",
             season.index > 0 ? neighbour(site, view.path, season.index - 1) : Data(false));
    page.set("nextSeason", season.index + 1 < site.league.seasonLabels.size()
                               ? neighbour(site, view.path, season.index + 1)
                               : Data(false));
    leagues(page, view);
    leagueWideTables(page, view);
    teamSections(page, view);
    Data& links = listAt(page, "downloads");
    for (const DownloadLink& download : downloads) {
        Data& entry = appendObject(links);
        entry.set("label", download.label);
        entry.set("href", linkFrom(view.path, download.path));
    }
    // Lets the template leave out the downloads when the list is empty.
    page.set("hasDownloads", !downloads.empty());
    return page;
}

}  // namespace boxtally::site
