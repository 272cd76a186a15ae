// Windows error codes as the errno values the rest of the program knows, so that a
// fault reads as it does on Linux ("Disk full: TEAM93.PRN").
#pragma once

#include <windows.h>

#include <string>

#include "platform/file_fault.h"

namespace boxtally {

// The errno value for a GetLastError() code; 0 when there is none.
int errnoFromWindowsError(DWORD error);

// The fault for the code: FileFault::fromErrno when it has an errno value, else the
// system's own words for it.
FileFault windowsFault(DWORD error, const std::string& file);

}  // namespace boxtally
