#include "platform/work_folder.h"

#include <windows.h>

#include <cstdlib>

#include "platform/file_fault.h"
#include "platform/temp_files.h"
#include "platform/windows/path_parts.h"
#include "platform/windows/unique_names.h"
#include "platform/windows/windows_errors.h"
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
    return "  --temp-dir DIR       where the sort makes its private work folder (default: TMP,\n"
           "                       else TEMP, else the system's temporary folder); it takes\n"
           "                       files only when the players do not fit in the sort's memory\n";
}

WorkFolder::WorkFolder(const std::string& base) {
    if (base.empty() || !isFolder(base)) throw FileFault::of("No such folder", base);
    const std::string prefix = base + (endsFolderPart(base.back()) ? "" : "\\") + "boxtally-";
    // Made and registered before the console's control handler can come in between.
    TempFileCreation creating;
    std::optional<std::string> made = createUnique(prefix, [](const std::string& path) {
        return CreateDirectoryW(wideFromNarrow(path).c_str(), nullptr) != 0;
    });
    if (!made) throw windowsFault(GetLastError(), base);
    path_ = std::move(*made);
    TempFiles::addFolder(path_);
}

WorkFolder::~WorkFolder() {
    // The folder is this run's own: whatever a fault left in it goes with it.
    const std::wstring folder = wideFromNarrow(path_) + L"\\";
    WIN32_FIND_DATAW entry{};
    HANDLE listing = FindFirstFileW((folder + L"*").c_str(), &entry);
    if (listing != INVALID_HANDLE_VALUE) {
        do {
            if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
                DeleteFileW((folder + entry.cFileName).c_str());
        } while (FindNextFileW(listing, &entry));
        FindClose(listing);
    }
    RemoveDirectoryW(wideFromNarrow(path_).c_str());
    TempFiles::forget(path_);
}

}  // namespace boxtally
