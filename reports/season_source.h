// What a walk of a season reads (the three statistics files, with the sort's memory and
// work folder) and where it shows its progress and listens for Esc.
#pragma once

#include <cstdint>
#include <string>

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

}  // namespace boxtally
