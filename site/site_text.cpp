/*
 * Formats the numbers and dates the site's pages print, and turns text into a JavaScript string
 * literal that can sit inside a script element. Each function stands alone and keeps no state.
 * Rate and innings text and the JSON escaping come from the export helpers, so pages and exports
 * write the same text.
 */
#include "site/site_text.h"

#include <chrono>
#include <cstdio>

#include "reports/exports/export_fields.h"
#include "reports/exports/json_writer.h"

namespace boxtally::site {

std::string shownRate(const std::optional<std::string>& rate, bool average) {
    if (!rate) return std::string(noValue);
    return average ? withoutLeadingZero(*rate) : *rate;
}

std::string inningsText(long long outs) {
    return inningsNotation(outs);
}

std::string recordText(long long wins, long long losses) {
    return std::to_string(wins) + "-" + std::to_string(losses);
}

std::string gamesBehindText(long long halves, bool first) {
    // Only the division's first with zero halves gets the dash; any other team at zero halves
    // prints "0".
    if (first && halves == 0) return "\u2014";
    std::string text = std::to_string(halves / 2);
    // Integer division truncates toward zero, so -1 half would otherwise print "0.5"; here it
    // becomes "-0" and then "-0.5". For a positive case, 9 halves gives "4" and then "4.5".
    if (halves < 0 && halves / 2 == 0) text = "-0";
    if (halves % 2 != 0) text += ".5";
    return text;
}

std::string streakText(char kind, long long length) {
    if (kind != 'W' && kind != 'L') return "";
    return std::string(1, kind) + std::to_string(length);
}

namespace {

std::chrono::year_month_day dayOf(std::int64_t seconds) {
    using namespace std::chrono;
    // floor rounds down rather than toward zero, so a moment before 1970 falls on the previous
    // day: -1 second is 1969-12-31.
    return year_month_day{floor<days>(sys_seconds{std::chrono::seconds{seconds}})};
}

}  // namespace

std::string isoDate(std::int64_t seconds) {
    const auto day = dayOf(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    return text;
}

std::string longDate(std::int64_t seconds) {
    static constexpr const char* months[] = {"January",   "February", "March",    "April",
                                             "May",       "June",     "July",     "August",
                                             "September", "October",  "November", "December"};
    const auto day = dayOf(seconds);
    return std::string(months[static_cast<unsigned>(day.month()) - 1]) + " " +
           std::to_string(static_cast<unsigned>(day.day())) + ", " +
           std::to_string(static_cast<int>(day.year()));
}

std::string scriptString(std::string_view text) {
    std::string out;
    for (char c : jsonString(text)) {
        switch (c) {
        case '<': out += "\\u003c"; break;
        case '>': out += "\\u003e"; break;
        case '&': out += "\\u0026"; break;
        default: out.push_back(c);
        }
    }
    // U+2028 and U+2029 end a line in older scripts.
    for (const std::string_view separator : {"\u2028", "\u2029"}) {
        // The replacement is a six-character ASCII escape, so resuming the search at the same
        // place cannot match it again, and the loop ends.
        for (std::size_t at = out.find(separator); at != std::string::npos;
             at = out.find(separator, at))
            out.replace(at, separator.size(), separator == "\u2028" ? "\\u2028" : "\\u2029");
    }
    return out;
}

}  // namespace boxtally::site
