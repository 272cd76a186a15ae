// The pitching section, the last one: it ends the report with "End of Report".
#pragma once

#include "reports/section_context.h"

namespace boxtally {

// Appends the pitching section and the closing line; individual false prints the
// leader tables only. Sorts statsBaseName + ".stp" into "stpndx.tmp", removed afterwards.
void runPitchingSection(SectionContext& context, bool individual);

}  // namespace boxtally
