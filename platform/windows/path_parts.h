// The parts of a Windows path as typed: "\" and "/" both separate folders, and a
// drive's "C:" stands before the first.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace boxtally {

// Whether a folder's part of a path ending in the character needs no "\" before a name:
// it ends in "\", "/" or a drive's ":".
bool endsFolderPart(char c);

// Where the last component starts: after the last "\" or "/", else after a drive's
// "C:", else 0.
std::size_t lastComponentStart(std::string_view path);

// The folder part without the separator that ends it, as typed: "" for none, and the
// root ("\", "C:\") or a drive ("C:") kept whole.
std::string folderOf(std::string_view path);

}  // namespace boxtally
