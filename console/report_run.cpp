/*
 * Makes one report in a fixed order: the destination is checked against the statistics files, a
 * work folder is made, the season is walked once into a ReportWriter over a ReportChannel, and the
 * channel is finished only after the walk returns without throwing.
 */
#include "console/report_run.h"

#include "platform/work_folder.h"
#include "reports/report_channel.h"
#include "reports/report_writer.h"
#include "reports/season_walk.h"

namespace boxtally {

void runReport(RunSettings& settings, StatusDisplay& display, Keyboard& keyboard,
               const std::function<void(RunSettings&)>& askSections) {
    checkReportIsNotAnInput(settings.destination, settings.statsBaseName);
    WorkFolder work(WorkFolder::baseFor(settings.tempFolder));
    ReportChannel report(settings.destination);
    ReportWriter writer(report);
    SeasonConsumer* consumers[] = {&writer};
    walkSeason(
        {settings.statsBaseName, settings.sortMemory, work.path()}, {display, keyboard},
        [&] {
            // askSections runs inside the walk, and the plan is read only after it returns, so any
            // switches the questions change take effect.
            if (askSections) askSections(settings);
            return sectionPlanOf(settings);
        },
        consumers);
    report.finish();
}

}  // namespace boxtally
