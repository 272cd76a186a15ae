#include "platform/output_file.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cerrno>

#include "platform/file_fault.h"
#include "platform/file_io.h"
#include "platform/path_lookup.h"
#include "platform/temp_files.h"
#include "platform/windows/dos_devices.h"
#include "platform/windows/path_parts.h"
#include "platform/windows/unique_names.h"
#include "platform/windows/windows_errors.h"
#include "platform/windows/windows_text.h"

namespace boxtally {

namespace {

bool isFolder(const std::string& path) {
    if (path.empty()) return true;  // the current folder
    const DWORD attributes = GetFileAttributesW(wideFromNarrow(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool isMissing(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// A fault of the folder itself: the reasons a new file cannot be made there.
FileFault folderFault(DWORD error, const std::string& typedPath) {
    const std::string folder = folderForMessages(typedPath);
    if (isMissing(error)) return FileFault::of("No such folder", folder);
    return windowsFault(error, folder);
}

// Why the existing file cannot be replaced, or 0: its rights do not let this user write
// or remove it, or a program that has it open does not share it.
// Asked before the report is made, as a file written in place would be refused at once.
DWORD replaceRefusal(const std::string& path) {
    HANDLE handle = CreateFileW(wideFromNarrow(path).c_str(), GENERIC_WRITE | DELETE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return GetLastError();
    CloseHandle(handle);
    return 0;
}

HANDLE handleOf(int fd) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

// The handle as a C runtime file descriptor, bytes passed as they are.
int adopt(HANDLE handle, const std::string& name) {
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    if (fd >= 0) return fd;
    CloseHandle(handle);
    throw FileFault::fromErrno(EMFILE, name);
}

}  // namespace

struct OutputFileOpener {
    static void replacement(OutputFile& file);
    static void device(OutputFile& file, const std::string& device);
};

std::string folderForMessages(const std::string& typedPath) {
    std::string folder = folderOf(typedPath);
    if (!folder.empty()) return folder;
    wchar_t here[MAX_PATH + 1];
    const DWORD length = GetCurrentDirectoryW(MAX_PATH + 1, here);
    if (length == 0 || length > MAX_PATH) return ".";
    return narrowFromWide(std::wstring_view(here, length));
}

NameKind nameKind(const std::string& typedPath) {
    const std::string path = pathForNewFile(typedPath);
    if (deviceToOpen(path)) return NameKind::other;
    const DWORD attributes = GetFileAttributesW(wideFromNarrow(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return NameKind::missing;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return NameKind::folder;
    return NameKind::regularFile;
}

OutputFile::OutputFile(const std::string& typedPath)
    : typedPath_(typedPath), path_(pathForNewFile(typedPath)) {
    // A device is no file in a folder: its name means it wherever it is typed.
    if (std::optional<std::string> device = deviceToOpen(path_)) {
        OutputFileOpener::device(*this, *device);
        return;
    }
    if (!isFolder(folderOf(path_))) throw folderFault(ERROR_PATH_NOT_FOUND, typedPath_);
    const DWORD attributes = GetFileAttributesW(wideFromNarrow(path_).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        if (const DWORD error = GetLastError(); !isMissing(error))
            throw windowsFault(error, typedPath_);
    } else if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        throw FileFault::fromErrno(EISDIR, typedPath_);
    } else if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        // A report its owner made read-only stays as it is, even for an administrator.
        throw FileFault::fromErrno(EACCES, typedPath_);
    } else if (const DWORD refusal = replaceRefusal(path_); refusal != 0) {
        throw windowsFault(refusal, typedPath_);
    }
    OutputFileOpener::replacement(*this);
}

OutputFile::~OutputFile() {
    if (fd_ >= 0) _close(fd_);
    if (!temporaryPath_.empty()) {
        DeleteFileW(wideFromNarrow(temporaryPath_).c_str());
        TempFiles::forget(temporaryPath_);
    }
}

void OutputFileOpener::replacement(OutputFile& file) {
    const std::string& path = file.path_;
    const std::size_t start = lastComponentStart(path);
    // Named after the file it becomes, cut to stay within a name's length.
    const std::string prefix = path.substr(0, start) + "." + path.substr(start, 200) + ".";
    HANDLE handle = INVALID_HANDLE_VALUE;
    {
        // Made and registered before the console's control handler can come in between;
        // shared for deletion, so that its exit clean-up can remove it while it is open.
        TempFileCreation creating;
        std::optional<std::string> made = createUnique(prefix, [&](const std::string& name) {
            handle = CreateFileW(wideFromNarrow(name).c_str(), GENERIC_WRITE, FILE_SHARE_DELETE,
                                 nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
            return handle != INVALID_HANDLE_VALUE;
        });
        if (!made) throw folderFault(GetLastError(), file.typedPath_);
        file.temporaryPath_ = *made;
        TempFiles::add(file.temporaryPath_);
    }
    file.fd_ = adopt(handle, file.typedPath_);
}

void OutputFileOpener::device(OutputFile& file, const std::string& device) {
    HANDLE handle =
        CreateFileW(wideFromNarrow(device).c_str(), GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // A named pipe with no program serving it.
        if ((error == ERROR_FILE_NOT_FOUND || error == ERROR_PIPE_BUSY) &&
            withSlashes(device).starts_with("//./pipe/"))
            throw FileFault::of("No program is reading the pipe", file.typedPath_);
        throw windowsFault(error, file.typedPath_);
    }
    file.fd_ = adopt(handle, file.typedPath_);
    file.direct_ = true;
}

void OutputFile::write(std::string_view bytes) {
    writeAll(fd_, bytes, typedPath_);
}

void OutputFile::commit() {
    const int fd = fd_;
    fd_ = -1;
    if (!temporaryPath_.empty() && !FlushFileBuffers(handleOf(fd))) {
        const DWORD error = GetLastError();
        _close(fd);
        throw windowsFault(error, typedPath_);
    }
    if (_close(fd) != 0) throw FileFault::fromErrno(errno, typedPath_);
    if (temporaryPath_.empty()) return;
    // Replaced in one step, never removed first: a run cut short leaves the old report.
    if (!MoveFileExW(wideFromNarrow(temporaryPath_).c_str(), wideFromNarrow(path_).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        throw windowsFault(GetLastError(), typedPath_);
    TempFiles::forget(temporaryPath_);
    temporaryPath_.clear();
}

}  // namespace boxtally
