// The default theme's files, embedded into the program when it is built
// (cmake/EmbedFiles.cmake from site/theme/), so that a site is made without reading
// anything but the league. theme.cpp lists them by file name.
#pragma once

#include <string_view>

namespace boxtally::site {

extern const std::string_view theme_front_mustache;
extern const std::string_view theme_season_mustache;
extern const std::string_view theme_team_mustache;
extern const std::string_view theme_teams_mustache;
extern const std::string_view theme_player_mustache;
extern const std::string_view theme_leaders_mustache;
extern const std::string_view theme_records_mustache;
extern const std::string_view theme_head_mustache;
extern const std::string_view theme_foot_mustache;
extern const std::string_view theme_table_mustache;
extern const std::string_view theme_leader_card_mustache;
extern const std::string_view theme_chart_mustache;
extern const std::string_view theme_site_css;
extern const std::string_view theme_site_js;

}  // namespace boxtally::site
