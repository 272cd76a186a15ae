// The batting section: sorted, summed per player, with the batting leader tables.
#pragma once

#include "reports/section_context.h"

namespace boxtally {

// Appends the batting section to the report; individual false prints the leader
// tables only. Sorts statsBaseName + ".stb" into "stbndx.tmp", removed afterwards.
void runBattingSection(SectionContext& context, bool individual);

}  // namespace boxtally
