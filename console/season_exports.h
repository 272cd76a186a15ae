// The season's exports written as the run's report is: each file made whole beside its
// name and renamed over it, a device or standard output written directly.
#pragma once

#include <string>

#include "console/run_settings.h"
#include "reports/season_summary.h"

namespace boxtally {

// The files an export writes, in the order written: for csv NAME-standings.csv,
// NAME-batting.csv and NAME-pitching.csv in the export folder (a section run with
// "none" has none), for json and html one file; NAME is the base name without its
// folder. "-" stands for standard output.
std::vector<std::string> exportPaths(const RunSettings& settings);

// Writes the export of the settings' format from what the report held. Every file is
// complete before any replaces an earlier one. Throws FileFault.
void writeSeasonExports(const RunSettings& settings, const SeasonSummary& summary);

}  // namespace boxtally
