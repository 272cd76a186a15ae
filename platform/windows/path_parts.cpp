#include "platform/windows/path_parts.h"

namespace boxtally {

bool endsFolderPart(char c) {
    return c == '\\' || c == '/' || c == ':';
}

std::size_t lastComponentStart(std::string_view path) {
    const std::size_t slash = path.find_last_of("\\/");
    if (slash != std::string_view::npos) return slash + 1;
    // "C:TEAM93.PRN"; a ":" further on ends a device ("LPT1:") or names a stream.
    return path.size() >= 2 && path[1] == ':' ? 2 : 0;
}

std::string folderOf(std::string_view path) {
    std::string_view folder = path.substr(0, lastComponentStart(path));
    if (folder.empty() || folder.back() == ':') return std::string(folder);
    std::string_view trimmed = folder.substr(0, folder.size() - 1);
    // Without its separator the root would be no folder ("") or the drive's current one ("C:").
    if (trimmed.empty() || trimmed.back() == ':') return std::string(folder);
    return std::string(trimmed);
}

}  // namespace boxtally
