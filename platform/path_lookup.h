// Names as a PC user types them, on a file system that minds letter case: files
// copied from a PC come in any case, and the field editor turns every letter into
// a capital. A backslash counts as a folder separator. Also the DOS-style search for
// a name or a wildcard pattern.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace boxtally {

// The name with every backslash turned into "/".
std::string withSlashes(std::string_view typed);

// The existing file (or folder) a typed name means: the exact name when it exists,
// otherwise each component matched ignoring letter case. nullopt when nothing
// matches. Throws FileFault when a component matches two or more names.
std::optional<std::string> findExisting(std::string_view typed);

// The entries of the folder ("" for the current one) whose names are the name in any
// letter case, sorted; none when the folder cannot be read.
std::vector<std::string> namesIgnoringCase(const std::string& folder, const std::string& name);

// Whether two names lead to the same file (links followed); false when either is missing.
bool sameFile(const std::string& first, const std::string& second);

// Whether the open descriptor is the file the name leads to.
bool descriptorIsFile(int fd, const std::string& path);

// Whether two names are the same but for the letter case of A-Z.
bool sameNameIgnoringCase(std::string_view a, std::string_view b);

// Removes a file; one that is not there is no fault. Throws FileFault.
void removeFile(const std::string& path);

// The path under which to create a file: the folders found as findExisting finds
// them, the last component as typed.
std::string pathForNewFile(std::string_view typed);

// DOS wildcard match of one file name against one pattern, letter case ignored.
// Name part and extension (after the last ".") are matched separately; in each,
// '?' matches exactly one character and '*' matches the rest of that part.
bool matchesDosPattern(std::string_view pattern, std::string_view fileName);

// -1 when a regular file (not a folder) matches the name or wildcard pattern, 0
// otherwise. The name may start with a folder ("data/TEAM93.sts"; "/" and "\" both
// separate folders); without one, the current folder is searched. Any failure of
// the search (missing folder, empty name) gives 0.
int fileExists(const std::string& name);

}  // namespace boxtally
