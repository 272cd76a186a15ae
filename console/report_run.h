// One run of the report, the same for the batch command and the session: the checks,
// the run's work folder, one walk of the season handed to the report writer, and the
// report handed over whole. They differ only in the display, the keyboard and the
// questions between the standings and the sections.
#pragma once

#include <functional>

#include "console/run_settings.h"

namespace boxtally {

class StatusDisplay;
class Keyboard;

// Makes the report the settings describe. askSections runs once the standings are made
// (the session asks its section questions there; it may change the section switches).
// Throws FileFault, with the earlier report untouched and no temporary file left; an
// exit signal on the way removes them too.
void runReport(RunSettings& settings, StatusDisplay& display, Keyboard& keyboard,
               const std::function<void(RunSettings&)>& askSections = nullptr);

}  // namespace boxtally
