// A team's page (its record season by season, and each season's roster with links to the
// players) and the list of every team.
#include "league/league_rates.h"
#include "site/page_table.h"
#include "site/site_pages.h"
#include "site/site_text.h"
#include "site/stat_lines.h"

namespace boxtally::site {

namespace {

// Has one entry per cell that historyTable writes in each row, in the same order; the closing row
// also writes all eleven cells.
const TableColumn historyColumns[] = {
    {"Season", "", true},
    {"Lg", "League", true},
    {"Div", "Division", true},
    {"W", "Wins"},
    {"L", "Losses"},
    {"PCT", "Winning percentage"},
    {"GB", "Games behind the division's first"},
    {"Fin", "Place in the division"},
    {"RS", "Runs scored"},
    {"RA", "Runs allowed"},
    {"DIFF", "Run differential"},
};

void historyTable(Data& data, const SiteContext& site, const std::string& path,
                  const std::vector<TeamSeasonRecord>& records) {
    PageTable table(data, "stats history", historyColumns);
    // Running totals for the closing row, added up from every season's record.
    long long wins = 0, losses = 0, runs = 0, allowed = 0;
    for (const TeamSeasonRecord& record : records) {
        table.startRow();
        table.text(site.league.seasonLabels[record.season],
                   linkFrom(path, site.names.seasonPage(record.season)));
        table.text(record.league);
        table.text(record.division);
        table.number(record.wins);
        table.number(record.losses);
        // Shown as an average without its leading zero. When winningPercentage gives no value, the
        // no-value mark is shown.
        table.number(shownRate(winningPercentage(record.wins, record.losses), true));
        // First place is passed so that a leader with no games behind shows the dash. The raw
        // halves go as the cell's second value.
        table.number(gamesBehindText(record.gamesBehindHalves, record.place == 1),
                     std::to_string(record.gamesBehindHalves));
        table.number(record.place);
        table.number(record.runs);
        table.number(record.runsAllowed);
        const long long difference = record.runs - record.runsAllowed;
        // A plus sign appears only above zero; a negative difference carries its own minus, and
        // zero prints as 0.
        table.number((difference > 0 ? "+" : "") + std::to_string(difference));
        wins += record.wins;
        losses += record.losses;
        runs += record.runs;
        allowed += record.runsAllowed;
    }
    // The closing row covers every season. Its percentage is worked out from total wins and losses
    // rather than averaged, and games behind and place are left empty because they do not add
    // across seasons.
    table.startRow("career", true);
    table.text("All seasons");
    table.text("");
    table.text("");
    table.number(wins);
    table.number(losses);
    table.number(shownRate(winningPercentage(wins, losses), true));
    table.number("");
    table.number("");
    table.number(runs);
    table.number(allowed);
    table.number((runs > allowed ? "+" : "") + std::to_string(runs - allowed));
}

// Fills one roster entry: the season's label, link and anchor, the record, and a batting and a
// pitching table. Each row of those tables starts with the player's name, linked to the player's
// page.
void roster(Data& entry, const SiteContext& site, const std::string& path,
            const TeamSeasonRecord& record) {
    const std::string& label = site.league.seasonLabels[record.season];
    entry.set("seasonLabel", label);
    entry.set("seasonHref", linkFrom(path, site.names.seasonPage(record.season)));
    entry.set("rosterAnchor", "season-" + site.names.seasonSlug(record.season));
    entry.set("record", recordText(record.wins, record.losses));
    entry.set("rosterName", record.name);
    const auto batting = battingColumns({{"Player", "", true}});
    PageTable battingTable(objectAt(entry, "battingTable"), "stats batting", batting);
    for (const RosterLine& line : record.batting) {
        battingTable.startRow();
        battingTable.text(site.league.persons[line.person].name,
                          linkFrom(path, site.names.playerPage(line.person)));
        // The same plus field serves as OPS+ for batting lines and as ERA+ for pitching lines.
        battingCells(battingTable, line.batting, line.plus);
    }
    const auto pitching = pitchingColumns({{"Player", "", true}});
    PageTable pitchingTable(objectAt(entry, "pitchingTable"), "stats pitching", pitching);
    for (const RosterLine& line : record.pitching) {
        pitchingTable.startRow();
        pitchingTable.text(site.league.persons[line.person].name,
                           linkFrom(path, site.names.playerPage(line.person)));
        pitchingCells(pitchingTable, line.pitchingSums, line.plus);
    }
}

}  // namespace

// records must not be empty, since back() is read. The last record gives the name and code that
// title the page.
Data teamPage(const SiteContext& site, TeamIndex team, const std::vector<TeamSeasonRecord>& records,
              std::int64_t date) {
    const std::string path = site.names.teamPage(team);
    const TeamSeasonRecord& latest = records.back();
    Data page = framedPage(site, {path, latest.name, latest.name, "Team", date, "team"});
    page.set("teamName", latest.name);
    page.set("teamCode", optionalText(latest.code));
    historyTable(objectAt(page, "historyTable"), site, path, records);
    Data& rosters = listAt(page, "rosters");
    // Rosters go in the reverse of the given order, while the history table keeps the given order.
    for (auto record = records.rbegin(); record != records.rend(); ++record)
        roster(appendObject(rosters), site, path, *record);
    return page;
}

Data teamsPage(const SiteContext& site, const std::vector<TeamSummary>& teams, std::int64_t date) {
    const std::string path = "teams.html";
    Data page = framedPage(site, {path, "Teams", "Teams", site.league.name, date, "teams"});
    const TableColumn columns[] = {
        {"Team", "", true},
        {"Code", "", true},
        {"From", "First season", true},
        {"To", "Last season", true},
        {"Seasons", "Seasons played"},
        {"W", "Wins"},
        {"L", "Losses"},
        {"PCT", "Winning percentage"},
    };
    PageTable table(objectAt(page, "teamsTable"), "stats teams", columns);
    // A team's index is its position in teams, and its page's path is built from that same index.
    for (TeamIndex team = 0; team < teams.size(); ++team) {
        const TeamSummary& summary = teams[team];
        // Teams with no season are left out, so their first and last season indexes are never
        // read.
        if (summary.seasons == 0) continue;
        table.startRow();
        table.text(summary.name, site.names.teamPage(team));
        table.text(summary.code);
        table.text(site.league.seasonLabels[summary.firstSeason]);
        table.text(site.league.seasonLabels[summary.lastSeason]);
        table.number(static_cast<long long>(summary.seasons));
        table.number(summary.wins);
        table.number(summary.losses);
        table.number(shownRate(winningPercentage(summary.wins, summary.losses), true));
    }
    return page;
}

}  // namespace boxtally::site
