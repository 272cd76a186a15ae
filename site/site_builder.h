// Builds the league's web site into a folder, a season at a time: each season's page
// and downloads are written as the season is added, its players' and teams' lines go to
// a work file, and finish() writes the pages that span the seasons (players, teams, the
// all-time pages, the front page, the search index) and puts the whole site in place as
// one set (site_publisher.h). Memory holds one season's data, the league's persons and
// teams, and a few numbers a person.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "site/site_model.h"

namespace boxtally::site {

struct SiteOptions {
    std::string output;                   // the site's folder; its parent must exist
    std::optional<std::string> themeDir;  // a keeper's theme: any of the default's files
    std::optional<std::string> tempDir;   // where the work file goes (WorkFolder's rules)
    // Called after each season with its number and the count: "season k of n".
    std::function<void(std::size_t season, std::size_t count)> progress;
};

class SiteBuilder {
public:
    // Loads the theme and makes the temporary folder. Throws FileFault (a theme's fault
    // names its file and line).
    SiteBuilder(const SiteOptions& options, SiteLeague league);
    ~SiteBuilder();
    SiteBuilder(const SiteBuilder&) = delete;
    SiteBuilder& operator=(const SiteBuilder&) = delete;

    // The seasons in order, each once. Throws FileFault.
    void addSeason(const SeasonData& season);
    // Writes the rest and puts the site in place. Throws FileFault, with the folder as it was.
    void finish(const AllTime& allTime);

private:
    struct State;
    std::unique_ptr<State> state_;
};

// A whole league at once: the seasons of the model added in order, then finish().
void buildSite(const SiteModel& model, const SiteOptions& options);

}  // namespace boxtally::site
