#include "console/run_settings.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace boxtally {

std::string deriveStatsBaseName(std::string_view typed) {
    std::size_t slash = typed.find_last_of("/\\");
    std::size_t lastStart = slash == std::string_view::npos ? 0 : slash + 1;
    std::size_t dot = typed.find('.', lastStart);
    if (dot != std::string_view::npos) return std::string(typed.substr(0, dot));
    std::size_t end = typed.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string() : std::string(typed.substr(0, end + 1));
}

namespace {

constexpr std::int64_t largestFigure = 2147483647;

std::int64_t availableMemory() {
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    std::int64_t value = 0;
    std::string unit;
    while (meminfo >> key >> value >> unit) {
        if (key == "MemAvailable:") return value * 1024;
    }
    return largestFigure;
}

}  // namespace

std::int64_t defaultSortMemory() {
    if (const char* text = std::getenv("BOXTALLY_SORT_MEMORY"); text != nullptr && *text != '\0') {
        char* end = nullptr;
        long long value = std::strtoll(text, &end, 10);
        if (end != nullptr && *end == '\0') return std::min<std::int64_t>(value, largestFigure);
    }
    return std::min(availableMemory(), largestFigure);
}

std::string printerCommandFromEnvironment() {
    const char* command = std::getenv("BOXTALLY_PRINTER");
    return command != nullptr && *command != '\0' ? command : "lp";
}

}  // namespace boxtally
