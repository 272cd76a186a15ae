#include "tests/summary_run.h"

#include "platform/keyboard.h"
#include "platform/status_display.h"
#include "reports/batting_section.h"
#include "reports/pitching_section.h"
#include "reports/report_channel.h"
#include "reports/section_context.h"
#include "reports/standings.h"

namespace boxtally::testing {

SeasonSummary collectSummary(const SummaryRun& run) {
    SeasonSummary summary;
    ReportChannel report(ReportDestination::file(run.reportPath));
    SilentStatusDisplay display;
    NoKeyboard keyboard;
    LeaderThresholds thresholds = runStandingsSection(run.statsBaseName, report, &summary);
    SectionContext context{run.statsBaseName, report,     display,  keyboard,
                           run.sortMemory,    thresholds, &summary};
    if (run.batting != "none") runBattingSection(context, run.batting == "full");
    if (run.pitching != "none") runPitchingSection(context, run.pitching == "full");
    report.finish();
    return summary;
}

}  // namespace boxtally::testing
