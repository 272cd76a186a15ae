// The site's file names: every page and download under a lowercase ASCII slug, unique
// (so unique ignoring case), never a Windows device name, and given in the order the
// league first holds the names, so that a rebuild with more seasons keeps every older
// name. A player's page is named by his league id, a team's by its stored name (not its
// display name, which may change), a season's by its label.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "site/site_model.h"

namespace boxtally::site {

// Hands out free slugs: the wanted name's slug, else with "-2", "-3"... after it; the
// fallback's when the wanted name has no letter or digit; cut to a length any file
// system takes.
class SlugAllocator {
public:
    std::string take(std::string_view wanted, std::string_view fallback);

private:
    bool free(const std::string& slug) const;
    std::unordered_set<std::string> taken_;
};

class SiteNames {
public:
    explicit SiteNames(const SiteLeague& league);

    // Paths from the site's root.
    std::string seasonPage(std::size_t season) const {
        return "seasons/" + seasons_[season] + ".html";
    }
    std::string teamPage(TeamIndex team) const { return "teams/" + teams_[team] + ".html"; }
    std::string playerPage(PersonIndex person) const {
        return "players/" + persons_[person] + ".html";
    }
    const std::string& playerSlug(PersonIndex person) const { return persons_[person]; }
    const std::string& teamSlug(TeamIndex team) const { return teams_[team]; }
    const std::string& seasonSlug(std::size_t season) const { return seasons_[season]; }

private:
    std::vector<std::string> seasons_, teams_, persons_;
};

// Whether a download's name is one the site takes: lowercase letters, digits and hyphens
// in words, one dot and an extension of the same ("1992-batting.csv"), not a device name.
bool isDownloadName(std::string_view name);

}  // namespace boxtally::site
