// Names as a PC user types them, on a file system that minds letter case: files
// copied from a PC come in any case, and the field editor turns every letter into
// a capital. A backslash counts as a folder separator.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace boxtally {

// The name with every backslash turned into "/".
std::string withSlashes(std::string_view typed);

// The existing file (or folder) a typed name means: the exact name when it exists,
// otherwise each component matched ignoring letter case. nullopt when nothing
// matches. Throws FileFault when a component matches two or more names.
std::optional<std::string> findExisting(std::string_view typed);

// The path under which to create a file: the folders found as findExisting finds
// them, the last component as typed.
std::string pathForNewFile(std::string_view typed);

}  // namespace boxtally
