// The data of each kind of page, as its template (site/theme/KIND.mustache) takes it;
// doc/site-theme.md lists every key.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "site/archived_lines.h"
#include "site/page_frame.h"

namespace boxtally::site {

struct DownloadLink {
    std::string label, path;  // path from the site's root
};

struct SeasonDownloads {
    std::size_t season = 0;
    std::vector<DownloadLink> files;
};

// A team across the seasons, for the list of teams and the search.
struct TeamSummary {
    std::string name, code;  // as its latest season shows it
    std::size_t firstSeason = 0, lastSeason = 0, seasons = 0;
    long long wins = 0, losses = 0;
};

Data seasonPage(const SiteContext& site, const SeasonData& season,
                const std::vector<DownloadLink>& downloads);

// lines: his seasons' lines, oldest first; date: the newest of his seasons'.
Data playerPage(const SiteContext& site, PersonIndex person, const std::vector<PlayerLine>& lines,
                const CareerPlus& career, std::int64_t date);

// records: the team's seasons, oldest first.
Data teamPage(const SiteContext& site, TeamIndex team, const std::vector<TeamSeasonRecord>& records,
              std::int64_t date);
Data teamsPage(const SiteContext& site, const std::vector<TeamSummary>& teams, std::int64_t date);

// latest: the newest season (its standings and leaders); downloads: every season's.
Data frontPage(const SiteContext& site, const SeasonData& latest,
               const std::vector<SeasonDownloads>& downloads,
               const std::vector<DownloadLink>& leagueDownloads, std::int64_t date);

// Career leaders (records false) or single-season records.
Data allTimePage(const SiteContext& site, const AllTime& allTime, bool records, std::int64_t date);

}  // namespace boxtally::site
