#include "console/report_run.h"

#include "platform/work_folder.h"
#include "reports/batting_section.h"
#include "reports/pitching_section.h"
#include "reports/report_channel.h"
#include "reports/standings.h"

namespace boxtally {

void runReport(RunSettings& settings, StatusDisplay& display, Keyboard& keyboard,
               const std::function<void(RunSettings&)>& askSections, SeasonSummary* summary) {
    checkReportIsNotAnInput(settings.destination, settings.statsBaseName);
    WorkFolder work(WorkFolder::baseFor(settings.tempFolder));
    ReportChannel report(settings.destination);
    settings.thresholds = runStandingsSection(settings.statsBaseName, report, summary);
    if (askSections) askSections(settings);
    SectionContext context{
        settings.statsBaseName, report,      display, keyboard, settings.sortMemory,
        settings.thresholds,    work.path(), summary};
    if (!settings.skipBatting) runBattingSection(context, settings.battingIndividual);
    if (!settings.skipPitching) runPitchingSection(context, settings.pitchingIndividual);
    report.finish();
}

}  // namespace boxtally
