// The season as one JSON document for web sites and scripts: the standings, the
// players' rows and the leader lists, with camelCase keys, numbers as numbers and a
// rate without a divisor as null.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "reports/season_summary.h"

namespace boxtally {

// {"season", "generated", "standings", "batting", "pitching", "leaders"}: season is the
// name the run was given, generated the time of the run (ISO 8601, UTC).
std::string seasonJson(const SeasonSummary& summary, std::string_view season,
                       std::chrono::sys_seconds generated);

// A JSON string with its quotes: quote, backslash and control characters escaped, the
// rest as well-formed UTF-8.
std::string jsonString(std::string_view text);

// "2001-09-09T01:46:40Z".
std::string isoUtcTime(std::chrono::sys_seconds time);

}  // namespace boxtally
