// Runs the report on a season with a summary collected for the exports, as the batch
// run does, for the tests that compare the two.
#pragma once

#include <cstdint>
#include <string>

#include "reports/season_summary.h"

namespace boxtally::testing {

// Mode of a section: "full", "leaders" or "none".
struct SummaryRun {
    std::string statsBaseName;
    std::string reportPath;
    std::string batting = "full";
    std::string pitching = "full";
    std::int64_t sortMemory = 1 << 24;
};

// Writes the report to run.reportPath and returns what it holds; the clock follows
// SOURCE_DATE_EPOCH.
SeasonSummary collectSummary(const SummaryRun& run);

}  // namespace boxtally::testing
