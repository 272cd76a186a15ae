/*
 * Writes the search script as text: each entry becomes an array of script-quoted name, path and
 * detail, players and teams each become an array of such rows, and both go into one
 * boxtallySearchIndex call.
 */
#include "site/search_index.h"

#include "site/site_text.h"

namespace boxtally::site {

namespace {

void entries(std::string& out, const std::vector<SearchEntry>& list) {
    out += "[";
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Each row starts on its own line; an empty list stays "[]".
        out += i == 0 ? "\n[" : ",\n[";
        out += scriptString(list[i].name) + "," + scriptString(list[i].path) + "," +
               scriptString(list[i].detail) + "]";
    }
    out += "]";
}

}  // namespace

std::string searchIndexScript(const std::vector<SearchEntry>& players,
                              const std::vector<SearchEntry>& teams) {
    std::string out = "// The site's search index, made by boxtally: [name, page, detail].\n"
                      "boxtallySearchIndex({\"players\": ";
    entries(out, players);
    out += ",\n\"teams\": ";
    entries(out, teams);
    out += "});\n";
    return out;
}

}  // namespace boxtally::site
