/*
 * Gives each season, team and person a slug, in the order the league lists them, each through its
 * own SlugAllocator. Because the allocators are separate, a team and a player can share a slug;
 * their pages sit in different folders.
 */
#include "site/page_names.h"

#include "league/slug.h"

namespace boxtally::site {

namespace {

// Well under any file system's limit, with room for "-NNN" and ".html".
constexpr std::size_t longestSlug = 60;

// Cut to longestSlug, then trailing hyphens are dropped, so a cut that ends after a word does not
// leave a hyphen.
std::string cut(std::string slug) {
    if (slug.size() <= longestSlug) return slug;
    slug.resize(longestSlug);
    while (!slug.empty() && slug.back() == '-') slug.pop_back();
    return slug;
}

}  // namespace

bool SlugAllocator::free(const std::string& slug) const {
    return !isDeviceName(slug) && !taken_.contains(slug);
}

std::string SlugAllocator::take(std::string_view wanted, std::string_view fallback) {
    std::string base = cut(slugOf(wanted));
    if (base.empty()) base = slugOf(fallback);
    std::string slug = base;
    // Numbering starts at 2: "smith", then "smith-2", then "smith-3".
    for (int number = 2; !free(slug); ++number) slug = base + "-" + std::to_string(number);
    taken_.insert(slug);
    return slug;
}

SiteNames::SiteNames(const SiteLeague& league) {
    SlugAllocator seasons, teams, persons;
    for (const std::string& label : league.seasonLabels)
        seasons_.push_back(seasons.take(label, "season"));
    for (const SiteTeam& team : league.teams) teams_.push_back(teams.take(team.storedName, "team"));
    for (const SitePerson& person : league.persons)
        persons_.push_back(persons.take(person.id.empty() ? person.name : person.id, "player"));
}

bool isDownloadName(std::string_view name) {
    const std::size_t dot = name.find('.');
    // Exactly one dot: "a.csv" passes, while "a.b.csv" and "csv" fail.
    if (dot == std::string_view::npos || name.find('.', dot + 1) != std::string_view::npos)
        return false;
    const std::string_view stem = name.substr(0, dot), extension = name.substr(dot + 1);
    return isSlug(stem) && isSlug(extension) && extension.find('-') == std::string_view::npos &&
           !isDeviceName(name);
}

}  // namespace boxtally::site
