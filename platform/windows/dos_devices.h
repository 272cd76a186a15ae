// Names that stand for a device rather than a file: the reserved DOS names (CON, NUL,
// PRN, AUX, COM1-COM9, LPT1-LPT9) with any extension, in any letter case and in any
// folder ("nul.txt", "C:\x\lpt1.prn"), and the paths of the device namespace ("\\.\").
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace boxtally {

// The name to open the device by ("NUL" for "C:\x\nul.txt", a "\\.\" path as it is);
// nothing when the path names a file.
std::optional<std::string> deviceToOpen(std::string_view path);

}  // namespace boxtally
