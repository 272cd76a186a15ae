/*
 * Runs one pass over a season for one or more consumers. It reads the standings, then calls
 * seasonStart and standings and asks which sections follow. It then walks batting and then
 * pitching, skipping an absent section, and ends with seasonEnd.
 */
#include "reports/season_walk.h"

#include "platform/clock.h"
#include "reports/consumer_fan_out.h"
#include "reports/section_walk.h"

namespace boxtally {

void walkSeason(const SeasonSource& source, WalkControls controls,
                const std::function<SectionPlan()>& chooseSections,
                std::span<SeasonConsumer* const> consumers) {
    ConsumerFanOut fanOut(consumers);
    // One consumer (a report, an export) is called directly: a call less a player.
    SeasonConsumer& all = consumers.size() == 1 ? *consumers.front() : fanOut;
    // Read before any consumer call, so a fault in the standings file throws before seasonStart.
    const Standings standings = readStandings(source.statsBaseName);
    all.seasonStart({source.statsBaseName, readClock()});
    all.standings(standings.teams, standings.thresholds);
    // Without a chooser, the default plan prints both sections in full.
    const SectionPlan plan = chooseSections ? chooseSections() : SectionPlan{};
    all.sectionsChosen(plan);
    SectionWalk walk{source, controls, all, standings.thresholds};
    if (plan.batting != SectionContent::absent) walkBatting(walk, plan.batting);
    if (plan.pitching != SectionContent::absent) walkPitching(walk, plan.pitching);
    all.seasonEnd();
}

}  // namespace boxtally
