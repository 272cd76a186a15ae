// What every page's data has (its frame: titles, the date, the links of the header and
// the search box) and the parts pages share: leader cards and charts with their tables.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "site/page_data.h"
#include "site/page_names.h"
#include "site/site_model.h"

namespace boxtally::site {

struct SiteContext {
    const SiteLeague& league;
    const SiteNames& names;
};

struct PageFrame {
    std::string path;     // from the site's root: "seasons/1992.html"
    std::string title;    // the window's title, before the league's name
    std::string heading;  // the page's one h1
    std::string kicker;   // the line above it
    std::int64_t date = 0;
    std::string kind;  // "front", "season", "team", "teams", "player", "leaders", "records"
};

// The page's data with its frame's keys set: the caller adds the page's own.
Data framedPage(const SiteContext& site, const PageFrame& frame);

// A path from the page at `from` to `to`, both from the site's root.
std::string linkFrom(const std::string& from, const std::string& to);

// Leader cards (leader-cards.mustache): the lists of one side, at most `places` entries
// each; seasonTeams: the season's teams, for links to their pages (none for all-time).
void leaderCards(Data& cards, const SiteContext& site, const std::string& from,
                 std::span<const LeaderList> lists, bool pitching, std::size_t places,
                 const std::vector<SeasonTeam>* seasonTeams);

// A chart (chart.mustache): its SVG, its caption and, when given, a table of its data
// (the returned object, to be filled by a PageTable).
Data& chart(Data& figure, const std::string& svg, const std::string& caption);

}  // namespace boxtally::site
