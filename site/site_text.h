// Text as the site's pages show it: rates, innings, records, streaks and dates, and text
// made safe for a script.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace boxtally::site {

// The mark of a number without a value (no at-bat, no out).
inline constexpr std::string_view noValue = "\u2013";

// A rate or a plain number, or the mark: ".313" for "0.313" when the rate is an average.
std::string shownRate(const std::optional<std::string>& rate, bool average);

// Outs as innings: 740 is "246.2".
std::string inningsText(long long outs);

// "96-66".
std::string recordText(long long wins, long long losses);

// Games behind in halves: "4.5"; an em dash for none behind the first.
std::string gamesBehindText(long long halves, bool first);

// "W3", "L1"; empty without a game.
std::string streakText(char kind, long long length);

// The date of seconds since 1970 in UTC: "2024-05-03", and "May 3, 2024".
std::string isoDate(std::int64_t seconds);
std::string longDate(std::int64_t seconds);

// A JavaScript string literal: escaped as JSON, with <, > and & as \u escapes too, so
// that no text in a script can end it or start markup.
std::string scriptString(std::string_view text);

}  // namespace boxtally::site
