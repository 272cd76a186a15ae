// How much memory the system has free for a run: the default memory figure of the sort.
#pragma once

#include <cstdint>
#include <optional>

namespace boxtally {

// The bytes the system could give the program now without swapping; nothing when it
// does not say.
std::optional<std::int64_t> availableMemoryBytes();

}  // namespace boxtally
