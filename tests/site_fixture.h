// A made-up league for the site's tests, in the site's own model: two leagues of two
// divisions, players carried across seasons, a trade within a league and one between
// the leagues every season, a name shared by two persons, a player named <b>&"Peña"
// and a team with a code page 437 letter (Cañeros). The same seed gives the same league.
#pragma once

#include <string>

#include "site/site_model.h"

namespace boxtally::testing {

struct SiteFixtureNames {
    static constexpr const char* markupPlayer = "<b>&\"Pe\u00F1a\"";
    static constexpr const char* sharedName = "Robinson, Jeff";
    static constexpr const char* accentedTeam = "Ca\u00F1eros";
    static constexpr const char* tradedPlayer = "Trader, Tom";  // traded every season
};

// seasons: how many, labelled from 2001 on; games: each team's games a season.
site::SiteModel siteFixture(int seasons = 3, int games = 40);

}  // namespace boxtally::testing
