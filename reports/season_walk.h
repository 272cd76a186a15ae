// The one walk of a season that every printer of it shares: the standings, then for the
// batting and the pitching file in turn the players sorted and summed, handed over in
// key order with their team changes, then the section's leader lists. Each piece goes to
// every consumer in the order season_consumer.h describes.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "reports/season_consumer.h"

namespace boxtally {

class StatusDisplay;
class Keyboard;

struct SeasonSource {
    std::string statsBaseName;  // the three files are this plus .sts, .stb and .stp
    std::int64_t sortMemory = 0;
    std::string workFolder;  // the run's private folder for the sort's files
};

// Where the walk shows the sort's progress, and the keyboard it polls once a player: an
// Esc ends the section's players there.
struct WalkControls {
    StatusDisplay& display;
    Keyboard& keyboard;
};

// Walks the season once. chooseSections is asked once the standings are handed over.
// Throws FileFault (the first fault met, in the order the files are read).
void walkSeason(const SeasonSource& source, WalkControls controls,
                const std::function<SectionPlan()>& chooseSections,
                std::span<SeasonConsumer* const> consumers);

}  // namespace boxtally
