// The front page (the newest season's standings and leaders, every season, the all-time
// pages and the downloads) and the all-time pages (career leaders, single-season records).
#include "league/league_rates.h"
#include "league/slug.h"
#include "site/page_table.h"
#include "site/site_pages.h"
#include "site/site_text.h"

namespace boxtally::site {

namespace {

// The front page's leader cards show this many places.
constexpr std::size_t frontLeaderPlaces = 3;

// Builds the short standings of one division: each team linked to its page, then wins, losses,
// percentage and games behind.
void compactStandings(Data& data, const SiteContext& site, const SeasonData& season,
                      const SeasonDivision& division) {
    const TableColumn columns[] = {{"Team", "", true},
                                   {"W", "Wins"},
                                   {"L", "Losses"},
                                   {"PCT", "Winning percentage"},
                                   {"GB", "Games behind the division's first"}};
    PageTable table(data, "stats standings compact", columns, false);
    // The index into the standings is the place, and gamesBehindText is told when the row is the
    // first one.
    for (std::size_t place = 0; place < division.standings.size(); ++place) {
        const StandingRow& row = division.standings[place];
        table.startRow();
        table.text(season.teams[row.team].name, site.names.teamPage(season.teams[row.team].team));
        table.number(row.wins);
        table.number(row.losses);
        table.number(shownRate(winningPercentage(row.wins, row.losses), true));
        table.number(gamesBehindText(row.gamesBehindHalves, place == 0));
    }
}

// Each download becomes a label and an href object. The path is set unchanged; on index.html,
// which sits at the root, that resolves from the site's root.
void links(Data& list, const std::vector<DownloadLink>& files) {
    for (const DownloadLink& file : files) {
        Data& entry = appendObject(list);
        entry.set("label", file.label);
        entry.set("href", file.path);
    }
}

}  // namespace

Data frontPage(const SiteContext& site, const SeasonData& latest,
               const std::vector<SeasonDownloads>& downloads,
               const std::vector<DownloadLink>& leagueDownloads, std::int64_t date) {
    const std::string path = "index.html";
    // The title is empty, so framedPage makes the window title just the league's name.
    Data page = framedPage(site, {path, "", site.league.name, "League statistics", date, "front"});
    const std::string& label = site.league.seasonLabels[latest.index];
    page.set("latestLabel", label);
    page.set("latestHref", site.names.seasonPage(latest.index));
    Data& leagues = listAt(page, "latestLeagues");
    for (const SeasonLeague& league : latest.leagues) {
        Data& entry = appendObject(leagues);
        entry.set("leagueName", league.name);
        // The anchor is the slug of the league's code, or of its name when there is no code.
        entry.set("leagueAnchor", slugOf(league.code.empty() ? league.name : league.code));
        Data& divisions = listAt(entry, "divisions");
        for (const SeasonDivision& division : league.divisions) {
            Data& one = appendObject(divisions);
            one.set("divisionName", division.name);
            compactStandings(objectAt(one, "standingsTable"), site, latest, division);
        }
        // The cards show frontLeaderPlaces entries and get the season's teams, so each leader's
        // team links to its page.
        leaderCards(listAt(entry, "battingLeaders"), site, path, league.leaders, false,
                    frontLeaderPlaces, &latest.teams);
        leaderCards(listAt(entry, "pitchingLeaders"), site, path, league.leaders, true,
                    frontLeaderPlaces, &latest.teams);
    }
    Data& seasons = listAt(page, "seasons");
    // Counts down with season-- > 0 so the unsigned index never wraps: with 3 labels it visits 2,
    // 1 and 0, newest first.
    for (std::size_t season = site.league.seasonLabels.size(); season-- > 0;) {
        Data& entry = appendObject(seasons);
        entry.set("label", site.league.seasonLabels[season]);
        entry.set("href", site.names.seasonPage(season));
    }
    Data& seasonFiles = listAt(page, "seasonDownloads");
    // Walks the downloads from back to front and skips any season without files.
    for (auto season = downloads.rbegin(); season != downloads.rend(); ++season) {
        if (season->files.empty()) continue;
        Data& entry = appendObject(seasonFiles);
        entry.set("label", site.league.seasonLabels[season->season]);
        links(listAt(entry, "files"), season->files);
    }
    links(listAt(page, "leagueDownloads"), leagueDownloads);
    // The downloads section shows when there are league files or at least one season's entry.
    page.set("hasDownloads", !leagueDownloads.empty() || !seasonFiles.is_empty_list());
    return page;
}

// One builder serves both all-time pages, and records chooses the path, the title, the lists and
// the kind.
Data allTimePage(const SiteContext& site, const AllTime& allTime, bool records, std::int64_t date) {
    const std::string path = records ? "records.html" : "leaders.html";
    const std::string title = records ? "Single-season records" : "Career leaders";
    Data page = framedPage(
        site, {path, title, title, site.league.name, date, records ? "records" : "leaders"});
    const std::vector<LeaderList>& lists = records ? allTime.records : allTime.careerLeaders;
    // Records have no basis; the empty string becomes false and hides that section.
    page.set("basis", optionalText(records ? "" : allTime.careerBasis));
    // The largest size_t as places: leaderCards takes min(places, entries), so every entry is
    // shown.
    const std::size_t all = static_cast<std::size_t>(-1);
    // A null seasonTeams gives no team links.
    leaderCards(listAt(page, "battingLeaders"), site, path, lists, false, all, nullptr);
    leaderCards(listAt(page, "pitchingLeaders"), site, path, lists, true, all, nullptr);
    page.set("noLists", lists.empty());
    return page;
}

}  // namespace boxtally::site
