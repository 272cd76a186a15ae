/*
 * Turns a SummaryRun into RunSettings and runs the report with no status output and no keyboard,
 * filling a SeasonSummary through runReport's last argument. For each section, "none" sets the
 * skip flag and "full" sets the individual flag. Any other mode, such as "leaders", leaves both
 * flags clear.
 */
#include "tests/summary_run.h"

#include "console/report_run.h"
#include "platform/keyboard.h"
#include "platform/status_display.h"

namespace boxtally::testing {

SeasonSummary collectSummary(const SummaryRun& run) {
    RunSettings settings;
    settings.statsBaseName = run.statsBaseName;
    settings.destination = ReportDestination::file(run.reportPath);
    settings.skipBatting = run.batting == "none";
    settings.battingIndividual = run.batting == "full";
    settings.skipPitching = run.pitching == "none";
    settings.pitchingIndividual = run.pitching == "full";
    settings.sortMemory = run.sortMemory;
    SilentStatusDisplay display;
    NoKeyboard keyboard;
    SeasonSummary summary;
    runReport(settings, display, keyboard, nullptr, &summary);
    return summary;
}

}  // namespace boxtally::testing
