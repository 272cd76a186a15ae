// What a report section works with besides its own files: the report channel,
// the screen lines of its progress, the keyboard it polls, and the sort's memory.
#pragma once

#include <cstdint>
#include <string>

namespace boxtally {

class ReportChannel;
class StatusDisplay;
class Keyboard;
struct SeasonSummary;

// The leader-table thresholds that the standings set for the later sections.
struct LeaderThresholds {
    int minAtBats = 1;
    int minInnings = 1;
    std::string minAtBatsText = " 1  ";
    std::string minInningsText = " 1  ";
};

struct SectionContext {
    std::string statsBaseName;
    ReportChannel& report;
    StatusDisplay& display;
    Keyboard& keyboard;
    std::int64_t sortMemory;
    LeaderThresholds thresholds;
    std::string workFolder;            // the run's private folder for the sort's files
    SeasonSummary* summary = nullptr;  // filled for the exports when given
};

}  // namespace boxtally
