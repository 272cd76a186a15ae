#include "platform/work_folder.h"

#include <windows.h>

#include <cstdlib>

#include "platform/file_fault.h"
#include "platform/windows/path_parts.h"
#include "platform/windows/windows_text.h"

namespace boxtally {

namespace {

// The system's folder for temporary files, without the "\" it ends in ("C:\" keeps it).
std::string systemTempFolder() {
    wchar_t folder[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH) return ".";
    std::string path = narrowFromWide(std::wstring_view(folder, length));
    if (path.size() > 3 && endsFolderPart(path.back())) path.pop_back();
    return path;
}

const char* nonEmptyVariable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

std::optional<std::string> latestFolder;

bool isFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(wideFromNarrow(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

std::string WorkFolder::baseFor(const std::optional<std::string>& option) {
    if (option) return *option;
    if (const char* tmp = nonEmptyVariable("TMP")) return tmp;
    if (const char* temp = nonEmptyVariable("TEMP")) return temp;
    return systemTempFolder();
}

std::string_view WorkFolder::baseHelp() {
    return "  --temp-dir DIR       where the sort makes its work files (default: TMP, else TEMP,\n"
           "                       else the system's temporary folder); it takes files only\n"
           "                       when the players do not fit in the sort's memory\n";
}

// On Windows the work files go straight into the base folder: each has a random name of
// its own, is made new (never an existing file or a link) and is deleted by the system
// when its handle closes, however the process ends. A folder of the run's own could not
// be removed on Ctrl+C: the system deletes a file still open only once its handle closes.
WorkFolder::WorkFolder(const std::string& base) {
    if (base.empty() || !isFolder(base)) throw FileFault::of("No such folder", base);
    path_ = base;
    latestFolder = base;
    while (path_.size() > 1 && endsFolderPart(path_.back()) && path_[path_.size() - 2] != ':')
        path_.pop_back();
}

WorkFolder::~WorkFolder() = default;

std::string WorkFolder::latest() {
    return latestFolder.value_or(baseFor(std::nullopt));
}

}  // namespace boxtally
