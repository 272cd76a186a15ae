// The header block at the top of the report and the headings of its sections.
#pragma once

#include <string>
#include <string_view>

#include "platform/clock.h"

namespace boxtally {

class ReportChannel;

void writeReportHeader(ReportChannel& report, std::string_view statsBaseName,
                       const ClockReading& clock);
void writeSectionHeading(ReportChannel& report, std::string_view title, int column);

}  // namespace boxtally
