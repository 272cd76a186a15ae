// The file utilities that the sort and the rest of the program share: the DOS-style
// wildcard search (fileExists), the removal of matching files, and checked writes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "platform/file_io.h"

namespace boxtally {

// DOS wildcard match of one file name against one pattern, letter case ignored.
// Name part and extension (after the last ".") are matched separately; in each,
// '?' matches exactly one character and '*' matches the rest of that part.
bool matchesDosPattern(std::string_view pattern, std::string_view fileName);

// -1 when a regular file (not a folder) matches the name or wildcard pattern, 0
// otherwise. The name may start with a folder ("data/TEAM93.sts"; "/" and "\" both
// separate folders); without one, the current folder is searched. Any failure of
// the search (missing folder, empty name) gives 0.
int fileExists(const std::string& name);

// Removes every regular file that matches the name or wildcard pattern (as
// fileExists finds them) and returns how many. Throws FileFault when a removal fails.
std::size_t deleteMatching(const std::string& pattern);

} // namespace boxtally
