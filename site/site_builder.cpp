/*
 * Builds the whole site in one pass over the seasons, in order. Each addSeason writes that
 * season's downloads and page at once, then stores each person's and team's lines of it as encoded
 * chunks in a work folder, keeping only small summaries in memory. finish reads the chunks back to
 * render every player and team page, then the list, leaders, records and front pages, the assets
 * and the search index, and commits the publisher. State holds all the two steps share; seasons
 * must come with indexes 0, 1, 2 … and finish needs at least one.
 */
#include "site/site_builder.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "platform/file_fault.h"
#include "platform/work_folder.h"
#include "site/archived_lines.h"
#include "site/chunk_chains.h"
#include "site/page_names.h"
#include "site/search_index.h"
#include "site/site_pages.h"
#include "site/site_publisher.h"
#include "site/site_text.h"
#include "site/theme.h"

namespace boxtally::site {

namespace {

// What the search and the pages at the end need of a person, kept from the seasons.
struct PersonSummary {
    // Indexes of his first and last seasons; both stay empty until he has a line.
    std::optional<std::size_t> first, last;
    // The team of his last team line in the latest season archived, for his search detail.
    std::string lastTeam;
    std::int64_t date = 0;
};

// Copies a line's owner into a player's line, before keepSums adds the sums. A total has no team:
// it shows "TOT" and its team and teamName stay default. The league is its code, or its name when
// the code is empty, and stays empty for an owner without a league.
PlayerLine playerLine(const SeasonData& season, const LineOwner& owner, bool pitching) {
    PlayerLine line;
    line.season = season.index;
    line.pitching = pitching;
    line.total = owner.total;
    if (owner.total) {
        line.teamShown = "TOT";
    } else {
        const SeasonTeam& team = season.teams[owner.team];
        line.team = team.team;
        line.teamShown = teamShown(team);
        line.teamName = team.name;
    }
    if (owner.league) {
        const SeasonLeague& league = season.leagues[*owner.league];
        line.league = league.code.empty() ? league.name : league.code;
    }
    return line;
}

// A total first, then his teams in the order he played for them.
void orderSeasonLines(std::vector<PlayerLine>& lines, const std::vector<std::size_t>& order) {
    // Batting lines sort before pitching; within a side totals come first, then team lines by
    // their team's place in order, which gather takes from his totals. A team missing from order
    // ranks after all present ones; with no total, order is empty and the team lines keep their
    // source order.
    std::stable_sort(lines.begin(), lines.end(), [&](const PlayerLine& a, const PlayerLine& b) {
        if (a.pitching != b.pitching) return !a.pitching;
        if (a.total != b.total) return a.total;
        const auto rank = [&](TeamIndex team) {
            return std::find(order.begin(), order.end(), team) - order.begin();
        };
        return rank(a.team) < rank(b.team);
    });
}

}  // namespace

struct SiteBuilder::State {
    // Members are initialised in declaration order, and each uses those above it: names takes
    // league, site takes league and names, and chains takes the work folder's path and one chain
    // per person plus one per team.
    State(const SiteOptions& options, SiteLeague siteLeague)
        : league(std::move(siteLeague)), theme(Theme::load(options.themeDir)),
          names(league), site{league, names}, publisher(options.output),
          workFolder(WorkFolder::baseFor(options.tempDir)),
          chains(workFolder.path(), league.persons.size() + league.teams.size()),
          persons(league.persons.size()), teams(league.teams.size()),
          teamDates(league.teams.size(), 0), progress(options.progress) {}

    void writeDownloads(const std::vector<Download>& downloads, std::vector<DownloadLink>& links);
    void archive(const SeasonData& season);
    void archiveTeams(const SeasonData& season);
    void page(const std::string& path, std::string_view kind, Data data) {
        publisher.add(path, theme.render(kind, std::move(data)));
    }

    SiteLeague league;
    Theme theme;
    SiteNames names;
    SiteContext site;
    SitePublisher publisher;
    WorkFolder workFolder;
    ChunkChains chains;  // persons' chains, then teams'
    std::vector<PersonSummary> persons;
    std::vector<TeamSummary> teams;
    // The newest date of a season each team played, for its page.
    std::vector<std::int64_t> teamDates;
    // Each archived season's download links, for the front page.
    std::vector<SeasonDownloads> downloads;
    std::optional<SeasonData> latest;  // its teams and leagues, for the front page
    std::int64_t newest = 0;
    // The count of seasons added, which is also the index the next season must have.
    std::size_t added = 0;
    std::function<void(std::size_t, std::size_t)> progress;
};

void SiteBuilder::State::writeDownloads(const std::vector<Download>& files,
                                        std::vector<DownloadLink>& links) {
    for (const Download& download : files) {
        // A bad file name throws a FileFault naming it; files before it in the list are written
        // already.
        if (!isDownloadName(download.fileName))
            throw FileFault::of("Not a name for a download", download.fileName);
        const std::string path = "downloads/" + download.fileName;
        auto file = publisher.open(path);
        // The download streams its bytes through the callback into the publisher's file, which is
        // closed after the last write.
        download.write([&](std::string_view bytes) { file->write(bytes); });
        file->close();
        links.push_back({download.label, path});
    }
}

namespace {

// A season line as his page keeps it.
void keepSums(PlayerLine& kept, const SeasonBatting& line) {
    kept.batting = line.sums;
    kept.plus = line.opsPlus;
}
void keepSums(PlayerLine& kept, const SeasonPitching& line) {
    kept.pitchingSums = line.sums;
    kept.plus = line.eraPlus;
}

// Each person's lines of one side; order: his teams as his totals list them.
template <typename Line>
void gather(const SeasonData& season, const std::vector<Line>& source, bool pitching,
            std::map<PersonIndex, std::vector<PlayerLine>>& lines,
            std::map<PersonIndex, std::vector<std::size_t>>& order) {
    // Each line becomes a PlayerLine of his, with its sums; the map makes his list on first use. A
    // total's teams, given as season team indexes, are added to his order as the league's team
    // ids, in the order the total lists them.
    for (const Line& line : source) {
        keepSums(lines[line.owner.person].emplace_back(playerLine(season, line.owner, pitching)),
                 line);
        if (line.owner.total)
            for (std::size_t team : line.owner.teams)
                order[line.owner.person].push_back(season.teams[team].team);
    }
}

}  // namespace

void SiteBuilder::State::archive(const SeasonData& season) {
    std::map<PersonIndex, std::vector<PlayerLine>> lines;
    std::map<PersonIndex, std::vector<std::size_t>> order;
    // Batting is gathered before pitching, so each list holds his batting lines first.
    gather(season, season.batting, false, lines, order);
    gather(season, season.pitching, true, lines, order);
    for (auto& [person, own] : lines) {
        // A person without a total gets an empty order here.
        orderSeasonLines(own, order[person]);
        // One chunk per person per season, appended in season order, which finish reads back in
        // the same order.
        chains.append(person, encodePlayerSeason(own));
        PersonSummary& summary = persons[person];
        if (!summary.first) summary.first = season.index;
        summary.last = season.index;
        summary.date = std::max(summary.date, season.date);
        // lastTeam ends as the last team line of his sorted lines, so a pitching team line,
        // sorting after batting, wins when he has both.
        for (const PlayerLine& line : own)
            if (!line.total) summary.lastTeam = line.teamName;
    }
}

void SiteBuilder::State::archiveTeams(const SeasonData& season) {
    for (const SeasonLeague& seasonLeague : season.leagues) {
        for (const SeasonDivision& division : seasonLeague.divisions) {
            for (std::size_t place = 0; place < division.standings.size(); ++place) {
                const StandingRow& row = division.standings[place];
                const SeasonTeam& team = season.teams[row.team];
                // place + 1 is the team's 1-based place in its division's standings.
                TeamSeasonRecord record{season.index,
                                        team.name,
                                        team.code,
                                        seasonLeague.code.empty() ? seasonLeague.name
                                                                  : seasonLeague.code,
                                        division.name,
                                        static_cast<long long>(place + 1),
                                        row.wins,
                                        row.losses,
                                        row.runs,
                                        row.runsAllowed,
                                        row.gamesBehindHalves,
                                        {},
                                        {}};
                // Each team row scans all the season's lines: its own team lines go into its
                // record, batting with empty pitching sums and pitching with empty batting ones.
                for (const SeasonBatting& line : season.batting)
                    if (!line.owner.total && line.owner.team == row.team)
                        record.batting.push_back({line.owner.person, line.sums, {}, line.opsPlus});
                for (const SeasonPitching& line : season.pitching)
                    if (!line.owner.total && line.owner.team == row.team)
                        record.pitching.push_back({line.owner.person, {}, line.sums, line.eraPlus});
                // Team chains come after all persons' chains, keyed by the person count plus the
                // team id.
                chains.append(league.persons.size() + team.team, encodeTeamSeason(record));
                TeamSummary& summary = teams[team.team];
                // The first season is set while the count is still zero; name and code follow the
                // latest season.
                if (summary.seasons == 0) summary.firstSeason = season.index;
                summary.lastSeason = season.index;
                ++summary.seasons;
                summary.name = team.name;
                summary.code = team.code;
                summary.wins += row.wins;
                summary.losses += row.losses;
                teamDates[team.team] = std::max(teamDates[team.team], season.date);
            }
        }
    }
}

SiteBuilder::SiteBuilder(const SiteOptions& options, SiteLeague league)
    : state_(std::make_unique<State>(options, std::move(league))) {}

SiteBuilder::~SiteBuilder() = default;

void SiteBuilder::addSeason(const SeasonData& season) {
    State& s = *state_;
    // A season must have the index of the count added so far and lie within the league's labels;
    // otherwise invalid_argument is thrown before anything of it is written.
    if (season.index != s.added || season.index >= s.league.seasonLabels.size())
        throw std::invalid_argument("SiteBuilder: seasons out of order");
    SeasonDownloads links{season.index, {}};
    s.writeDownloads(season.downloads, links.files);
    s.page(s.names.seasonPage(season.index), "season", seasonPage(s.site, season, links.files));
    s.downloads.push_back(std::move(links));
    s.archive(season);
    s.archiveTeams(season);
    // Only the teams and leagues of the latest season are kept; its three lists of lines stay
    // empty.
    s.latest = SeasonData{season.index, season.date, season.teams, season.leagues, {}, {}, {}};
    s.newest = std::max(s.newest, season.date);
    ++s.added;
    // The callback gets the seasons added so far and the league's season count.
    if (s.progress) s.progress(s.added, s.league.seasonLabels.size());
}

void SiteBuilder::finish(const AllTime& allTime) {
    State& s = *state_;
    if (!s.latest) throw FileFault::of("No season to make a site of", s.league.name);
    std::vector<SearchEntry> players, teams;
    for (PersonIndex person = 0; person < s.persons.size(); ++person) {
        // A person without any chunk gets no page and no search entry.
        if (s.chains.empty(person)) continue;
        std::vector<PlayerLine> lines;
        for (const std::string& chunk : s.chains.read(person)) {
            std::vector<PlayerLine> season = decodePlayerSeason(chunk);
            lines.insert(lines.end(), season.begin(), season.end());
        }
        // A person without an all-time career entry gets a default CareerPlus.
        const CareerPlus career =
            person < allTime.careers.size() ? allTime.careers[person] : CareerPlus{};
        const PersonSummary& summary = s.persons[person];
        s.page(s.names.playerPage(person), "player",
               playerPage(s.site, person, lines, career, summary.date));
        // first and last are set whenever his chain has a chunk, since archive sets both for every
        // person it appends to.
        const std::string& first = s.league.seasonLabels[*summary.first];
        const std::string& last = s.league.seasonLabels[*summary.last];
        players.push_back(
            {s.league.persons[person].name, s.names.playerPage(person),
             (first == last ? first : first + "\u2013" + last) + " \u00B7 " + summary.lastTeam});
    }
    for (TeamIndex team = 0; team < s.teams.size(); ++team) {
        const std::size_t key = s.persons.size() + team;
        if (s.chains.empty(key)) continue;
        std::vector<TeamSeasonRecord> records;
        for (const std::string& chunk : s.chains.read(key))
            records.push_back(decodeTeamSeason(chunk));
        s.page(s.names.teamPage(team), "team", teamPage(s.site, team, records, s.teamDates[team]));
        const TeamSummary& summary = s.teams[team];
        const std::string& first = s.league.seasonLabels[summary.firstSeason];
        const std::string& last = s.league.seasonLabels[summary.lastSeason];
        teams.push_back({summary.name, s.names.teamPage(team),
                         "Team \u00B7 " + (first == last ? first : first + "\u2013" + last)});
    }
    // The league's downloads are written before the front page so that it can link them.
    s.page("teams.html", "teams", teamsPage(s.site, s.teams, s.newest));
    s.page("leaders.html", "leaders", allTimePage(s.site, allTime, false, s.newest));
    s.page("records.html", "records", allTimePage(s.site, allTime, true, s.newest));
    std::vector<DownloadLink> leagueLinks;
    s.writeDownloads(s.league.downloads, leagueLinks);
    s.page("index.html", "front", frontPage(s.site, *s.latest, s.downloads, leagueLinks, s.newest));
    s.publisher.add("assets/site.css", s.theme.file("site.css"));
    s.publisher.add("assets/site.js", s.theme.file("site.js"));
    s.publisher.add("assets/search-index.js", searchIndexScript(players, teams));
    // Nothing is committed until every page and asset is added.
    s.publisher.commit();
}

void buildSite(const SiteModel& model, const SiteOptions& options) {
    SiteBuilder builder(options, model.league);
    // Seasons go in the model's order, so their indexes must run 0, 1, 2 … or addSeason throws.
    for (const SeasonData& season : model.seasons) builder.addSeason(season);
    builder.finish(model.allTime);
}

}  // namespace boxtally::site
