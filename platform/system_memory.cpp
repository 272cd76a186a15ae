/*
 * Asks the system for its available memory: the available physical memory on Windows, the
 * MemAvailable line of /proc/meminfo elsewhere.
 */
#include "platform/system_memory.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fstream>
#include <string>
#endif

namespace boxtally {

std::optional<std::int64_t> availableMemoryBytes() {
#ifdef _WIN32
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status)) return std::nullopt;
    return static_cast<std::int64_t>(status.ullAvailPhys);
#else
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    std::int64_t value = 0;
    std::string unit;
    while (meminfo >> key >> value >> unit) {
        // The file gives the figure in kB, at 1024 bytes each.
        if (key == "MemAvailable:") return value * 1024;
    }
    return std::nullopt;
#endif
}

}  // namespace boxtally
