// The search box's index: a small script the pages load with a script tag (a page opened
// from the file system cannot fetch a file), which hands the site.js search every player
// and team: its name as stored, its page and a line that tells namesakes apart.
#pragma once

#include <string>
#include <vector>

namespace boxtally::site {

struct SearchEntry {
    std::string name;    // "Peña, Tony"
    std::string path;    // from the site's root
    std::string detail;  // "1992–1996 · Toronto Blue Jays"
};

// The script: boxtallySearchIndex({"players": [[name, path, detail], ...], "teams": [...]}).
std::string searchIndexScript(const std::vector<SearchEntry>& players,
                              const std::vector<SearchEntry>& teams);

}  // namespace boxtally::site
