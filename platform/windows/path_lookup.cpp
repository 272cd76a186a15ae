#include "platform/path_lookup.h"

#include <windows.h>

#include <io.h>

#include <algorithm>
#include <cerrno>
#include <cwchar>

#include "platform/windows/path_parts.h"
#include "platform/windows/windows_errors.h"
#include "platform/windows/windows_text.h"

// Windows finds names whatever their letter case, and takes "\" and "/" alike: a typed
// name is the name on disk.
namespace boxtally {

namespace {

bool exists(std::string_view path) {
    return GetFileAttributesW(wideFromNarrow(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Calls visit with each entry of the folder ("" for the current one) but "." and "..",
// until it returns false.
template <typename Visit> void forEachEntry(const std::string& folder, Visit visit) {
    std::wstring pattern = wideFromNarrow(folder);
    if (!folder.empty() && !endsFolderPart(folder.back())) pattern += L'\\';
    pattern += L'*';
    WIN32_FIND_DATAW entry{};
    HANDLE listing = FindFirstFileW(pattern.c_str(), &entry);
    if (listing == INVALID_HANDLE_VALUE) return;
    do {
        if (std::wcscmp(entry.cFileName, L".") == 0 || std::wcscmp(entry.cFileName, L"..") == 0)
            continue;
        if (!visit(entry)) break;
    } while (FindNextFileW(listing, &entry));
    FindClose(listing);
}

// The file's volume and number, which stay the same whatever name leads to it.
bool identify(const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
    HANDLE handle = CreateFileW(wideFromNarrow(path).c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    const bool known = GetFileInformationByHandle(handle, &info) != 0;
    CloseHandle(handle);
    return known;
}

}  // namespace

std::vector<std::string> namesIgnoringCase(const std::string& folder, const std::string& name) {
    const std::wstring wanted = wideFromNarrow(name);
    std::vector<std::string> found;
    forEachEntry(folder, [&](const WIN32_FIND_DATAW& entry) {
        // The system's own comparison, as it compares names on disk.
        if (CompareStringOrdinal(entry.cFileName, -1, wanted.c_str(),
                                 static_cast<int>(wanted.size()), TRUE) == CSTR_EQUAL)
            found.push_back(narrowFromWide(entry.cFileName));
        return true;
    });
    std::sort(found.begin(), found.end());
    return found;
}

bool sameFile(const std::string& first, const std::string& second) {
    BY_HANDLE_FILE_INFORMATION a{};
    BY_HANDLE_FILE_INFORMATION b{};
    return identify(first, a) && identify(second, b) &&
           a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
           a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
}

bool descriptorIsFile(int fd, const std::string& path) {
    BY_HANDLE_FILE_INFORMATION a{};
    BY_HANDLE_FILE_INFORMATION b{};
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    return handle != INVALID_HANDLE_VALUE && GetFileInformationByHandle(handle, &a) != 0 &&
           identify(path, b) && a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
           a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
}

void removeFile(const std::string& path) {
    const std::wstring wide = wideFromNarrow(path);
    if (DeleteFileW(wide.c_str())) return;
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return;
    // A folder is refused as "access denied": said as on Linux.
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        throw FileFault::fromErrno(EISDIR, path);
    throw windowsFault(error, path);
}

std::optional<std::string> findExisting(std::string_view typed) {
    if (typed.empty() || !exists(typed)) return std::nullopt;
    return std::string(typed);
}

std::string pathForNewFile(std::string_view typed) {
    return std::string(typed);
}

int fileExists(const std::string& name) {
    const std::size_t start = lastComponentStart(name);
    const std::string pattern = name.substr(start);
    if (pattern.empty()) return 0;
    bool found = false;
    // Every entry is matched here, not by the system: its wildcards differ from DOS's
    // ("*" takes extensions too) and also match the short 8.3 names.
    forEachEntry(name.substr(0, start), [&](const WIN32_FIND_DATAW& entry) {
        found = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
                matchesDosPattern(pattern, narrowFromWide(entry.cFileName));
        return !found;
    });
    return found ? -1 : 0;
}

}  // namespace boxtally
