// The season as one self-contained web page: standings, batting and pitching by team
// and the leader tables, with its own style sheet (for screens, phones and print) and a
// small script that sorts a table by the column whose header is clicked. It needs no
// file but itself, and reads the same without the script.
#pragma once

#include <string>
#include <string_view>

#include "reports/season_summary.h"

namespace boxtally {

// season is the name the run was given; the page's date is the report's.
std::string seasonHtml(const SeasonSummary& summary, std::string_view season);

// Text as HTML: &, <, >, " and ' as character references, the rest as well-formed UTF-8
// with control characters replaced by U+FFFD.
std::string htmlText(std::string_view text);

}  // namespace boxtally
