// The one walk of a season that every printer of it shares: the standings, then for the
// batting and the pitching file in turn the players sorted and summed, handed over in
// key order with their team changes, then the section's leader lists. Each piece goes to
// every consumer in the order season_consumer.h describes.
#pragma once

#include <functional>
#include <span>

#include "reports/season_consumer.h"
#include "reports/season_source.h"

namespace boxtally {

// Walks the season once. chooseSections is asked once the standings are handed over.
// Throws FileFault (the first fault met, in the order the files are read).
void walkSeason(const SeasonSource& source, WalkControls controls,
                const std::function<SectionPlan()>& chooseSections,
                std::span<SeasonConsumer* const> consumers);

}  // namespace boxtally
