/*
 * Builds the keys that every page's template data shares, plus two shared parts: leader cards and
 * charts. Links are made relative by putting one "../" for each slash in the page's path, so a
 * page's depth under the root decides every href. linkFrom and framedPage's root follow this same
 * rule. framedPage creates the Data that callers then fill with their own keys, and leaderCards
 * and chart add to objects inside it.
 */
#include "site/page_frame.h"

#include <algorithm>

#include "site/site_text.h"

namespace boxtally::site {

namespace {

// "seasons/1992.html" gives "../"; "index.html" gives an empty root.
std::string rootOf(const std::string& path) {
    std::string root;
    for (char c : path) {
        if (c == '/') root += "../";
    }
    return root;
}

struct NavLink {
    const char* kind;
    const char* label;
};

}  // namespace

std::string linkFrom(const std::string& from, const std::string& to) {
    return rootOf(from) + to;
}

Data framedPage(const SiteContext& site, const PageFrame& frame) {
    Data page;
    const std::string root = rootOf(frame.path);
    page.set("root", root);
    page.set("leagueName", site.league.name);
    // For example, "Career leaders" becomes "Career leaders · " followed by the league's name.
    page.set("title",
             frame.title.empty() ? site.league.name : frame.title + " \u00B7 " + site.league.name);
    page.set("heading", frame.heading);
    page.set("kicker", optionalText(frame.kicker));
    page.set("pageKind", frame.kind);
    page.set("updated", isoDate(frame.date));
    page.set("updatedText", longDate(frame.date));
    page.set("generator", "boxtally 2.0");
    page.set("stylesheet", root + "assets/site.css");
    page.set("script", root + "assets/site.js");
    page.set("searchIndex", root + "assets/search-index.js");
    Data& nav = listAt(page, "nav");
    // With no seasons, the Seasons link goes to the front page.
    const std::string latest = site.league.seasonLabels.empty()
                                   ? "index.html"
                                   : site.names.seasonPage(site.league.seasonLabels.size() - 1);
    const std::pair<NavLink, std::string> links[] = {
        {{"front", "Home"}, "index.html"},        {{"season", "Seasons"}, latest},
        {{"teams", "Teams"}, "teams.html"},       {{"leaders", "Career leaders"}, "leaders.html"},
        {{"records", "Records"}, "records.html"},
    };
    for (const auto& [link, target] : links) {
        Data& entry = appendObject(nav);
        entry.set("href", root + target);
        entry.set("label", std::string(link.label));
        // Both the kind and the path must match, so an older season's page does not mark Seasons,
        // whose target is the newest season.
        entry.set("current", frame.kind == link.kind && frame.path == target);
    }
    return page;
}

void leaderCards(Data& cards, const SiteContext& site, const std::string& from,
                 std::span<const LeaderList> lists, bool pitching, std::size_t places,
                 const std::vector<SeasonTeam>* seasonTeams) {
    for (const LeaderList& list : lists) {
        if (list.pitching != pitching) continue;
        Data& card = appendObject(cards);
        card.set("title", list.title);
        card.set("basis", optionalText(list.basis));
        card.set("noEntries", list.entries.empty());
        Data& entries = listAt(card, "entries");
        // places caps the entries shown; the largest size_t shows them all.
        const std::size_t shown = std::min(places, list.entries.size());
        for (std::size_t place = 0; place < shown; ++place) {
            const LeaderEntry& leader = list.entries[place];
            Data& entry = appendObject(entries);
            // Numbered by position from 1, so entries that tie still get different numbers.
            entry.set("place", std::to_string(place + 1));
            entry.set("name", site.league.persons[leader.person].name);
            entry.set("href", linkFrom(from, site.names.playerPage(leader.person)));
            entry.set("team", optionalText(leader.team));
            std::string teamHref;
            // A team link needs both the season's teams and an index within them; otherwise
            // teamHref stays empty and becomes false.
            if (seasonTeams && leader.seasonTeam && *leader.seasonTeam < seasonTeams->size())
                teamHref =
                    linkFrom(from, site.names.teamPage((*seasonTeams)[*leader.seasonTeam].team));
            entry.set("teamHref", optionalText(teamHref));
            // A missing or out-of-range season sets both season and seasonHref to false.
            const bool hasSeason =
                leader.season && *leader.season < site.league.seasonLabels.size();
            entry.set("season",
                      hasSeason ? Data(site.league.seasonLabels[*leader.season]) : Data(false));
            entry.set("seasonHref",
                      hasSeason ? Data(linkFrom(from, site.names.seasonPage(*leader.season)))
                                : Data(false));
            entry.set("value", leader.value);
        }
    }
}

Data& chart(Data& figure, const std::string& svg, const std::string& caption) {
    figure.set("svg", svg);
    figure.set("chartCaption", caption);
    // The returned dataTable object is new and empty, left for the caller to fill.
    return objectAt(figure, "dataTable");
}

}  // namespace boxtally::site
