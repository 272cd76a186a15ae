// Text between the program's narrow strings (the C runtime's code page, as the command
// line and the environment give them) and the UTF-16 of the Windows API, and the
// system's own words for an error number.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace boxtally {

std::wstring wideFromNarrow(std::string_view text);
std::string narrowFromWide(std::wstring_view text);

// The system's message for an error number from GetLastError(), on one line.
std::string systemMessage(DWORD error);

}  // namespace boxtally
