// The season's exports: one walk of the season handed to the writer of the run's format,
// each file written as the walk goes and, as the run's report is, made whole beside its
// name and renamed over it once every file of the export is complete; a device or
// standard output written directly. No report is made.
#pragma once

#include <string>
#include <vector>

#include "console/run_settings.h"

namespace boxtally {

class StatusDisplay;
class Keyboard;

// The files an export writes, in the order written: for csv NAME-standings.csv,
// NAME-batting.csv and NAME-pitching.csv in the export folder (a section run with
// "none" has none), for json and html one file; NAME is the base name without its
// folder. "-" stands for standard output.
std::vector<std::string> exportPaths(const RunSettings& settings);

// Writes the export of the settings' format. Throws FileFault, with every earlier file
// as it was and no temporary file left.
void runSeasonExport(const RunSettings& settings, StatusDisplay& display, Keyboard& keyboard);

}  // namespace boxtally
