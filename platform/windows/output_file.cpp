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

struct OutputFile::State {
    std::string path;           // the name as found on disk
    std::string temporaryPath;  // the new file, until it has the name; empty for a device
    int fd = -1;
    // A set's commit: the old file kept aside, linked there or moved there.
    std::string backup;
    bool movedAway = false;

    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State() {
        if (fd >= 0) _close(fd);
        if (!temporaryPath.empty()) {
            DeleteFileW(wideFromNarrow(temporaryPath).c_str());
            TempFiles::forget(temporaryPath);
        }
    }
};

struct OutputFileOpener {
    static void replacement(OutputFile& file);
    static void device(OutputFile& file, const std::string& device);
    static void closeDirect(OutputFile& file);
    static void moveIntoPlace(OutputFile& file);
};

std::optional<int> descriptorNamed(const std::string&) {
    return std::nullopt;  // the open descriptors have no names here
}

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

OutputFile::OutputFile(const std::string& typedPath, Route route)
    : OutputFile(typedPath, route, false) {}

void OutputFile::check(const std::string& typedPath, Route route) {
    OutputFile probe(typedPath, route, true);
}

// A report is never written in place here: the route changes nothing.
OutputFile::OutputFile(const std::string& typedPath, Route, bool probe)
    : typedPath_(typedPath), state_(std::make_unique<State>()) {
    if (typedPath.empty()) throw FileFault("No file name given");
    State& s = *state_;
    s.path = pathForNewFile(typedPath);
    // A device is no file in a folder: its name means it wherever it is typed.
    if (std::optional<std::string> device = deviceToOpen(s.path)) {
        if (!probe) OutputFileOpener::device(*this, *device);
        return;
    }
    if (!isFolder(folderOf(s.path))) throw folderFault(ERROR_PATH_NOT_FOUND, typedPath_);
    const DWORD attributes = GetFileAttributesW(wideFromNarrow(s.path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        if (const DWORD error = GetLastError(); !isMissing(error))
            throw windowsFault(error, typedPath_);
    } else if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        throw FileFault::fromErrno(EISDIR, typedPath_);
    } else if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        // A report its owner made read-only stays as it is, even for an administrator.
        throw FileFault::fromErrno(EACCES, typedPath_);
    } else if (const DWORD refusal = replaceRefusal(s.path); refusal != 0) {
        throw windowsFault(refusal, typedPath_);
    }
    OutputFileOpener::replacement(*this);
}

OutputFile::~OutputFile() = default;

void OutputFileOpener::replacement(OutputFile& file) {
    OutputFile::State& s = *file.state_;
    const std::size_t start = lastComponentStart(s.path);
    // Named after the file it becomes, cut to stay within a name's length.
    const std::string prefix = s.path.substr(0, start) + "." + s.path.substr(start, 200) + ".";
    HANDLE handle = INVALID_HANDLE_VALUE;
    {
        // Made and registered before the console's control handler can come in between;
        // shared for deletion, so that its exit clean-up can remove it while it is open.
        EndingSignalsHeld creating;
        std::optional<std::string> made = createUnique(prefix, [&](const std::string& name) {
            handle = CreateFileW(wideFromNarrow(name).c_str(), GENERIC_WRITE, FILE_SHARE_DELETE,
                                 nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
            return handle != INVALID_HANDLE_VALUE;
        });
        if (!made) throw folderFault(GetLastError(), file.typedPath_);
        s.temporaryPath = *made;
        TempFiles::add(s.temporaryPath);
    }
    s.fd = adopt(handle, file.typedPath_);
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
    file.state_->fd = adopt(handle, file.typedPath_);
}

void OutputFile::write(std::string_view bytes) {
    writeAll(state_->fd, bytes, typedPath_);
}

void OutputFileOpener::closeDirect(OutputFile& file) {
    OutputFile::State& s = *file.state_;
    const int fd = s.fd;
    s.fd = -1;
    if (fd >= 0 && _close(fd) != 0) throw FileFault::fromErrno(errno, file.typedPath_);
}

// Replaced in one step, never removed first: a run cut short leaves the old report.
void OutputFileOpener::moveIntoPlace(OutputFile& file) {
    OutputFile::State& s = *file.state_;
    if (!MoveFileExW(wideFromNarrow(s.temporaryPath).c_str(), wideFromNarrow(s.path).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        throw windowsFault(GetLastError(), file.typedPath_);
    TempFiles::forget(s.temporaryPath);
    s.temporaryPath.clear();
}

void OutputFile::finishWriting() {
    State& s = *state_;
    if (s.temporaryPath.empty()) return;
    if (!FlushFileBuffers(handleOf(s.fd))) {
        const DWORD error = GetLastError();
        OutputFileOpener::closeDirect(*this);
        throw windowsFault(error, typedPath_);
    }
    OutputFileOpener::closeDirect(*this);
}

void OutputFile::commit() {
    finishWriting();
    OutputFileOpener::closeDirect(*this);
    if (state_->temporaryPath.empty()) return;
    EndingSignalsHeld held;
    OutputFileOpener::moveIntoPlace(*this);
}

void OutputFile::checkStillReplaceable() {
    State& s = *state_;
    if (s.temporaryPath.empty()) return;
    const DWORD attributes = GetFileAttributesW(wideFromNarrow(s.path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        throw FileFault::fromErrno(EISDIR, typedPath_);
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) throw FileFault::fromErrno(EACCES, typedPath_);
    // Held open by a program that does not share it: asked before anything is renamed.
    if (const DWORD refusal = replaceRefusal(s.path); refusal != 0)
        throw windowsFault(refusal, typedPath_);
}

void OutputFile::replaceKeepingOld() {
    State& s = *state_;
    if (s.temporaryPath.empty()) {
        OutputFileOpener::closeDirect(*this);
        return;
    }
    const std::wstring name = wideFromNarrow(s.path);
    if (GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES) {
        const std::size_t start = lastComponentStart(s.path);
        const std::string prefix = s.path.substr(0, start) + "." + s.path.substr(start, 200) + ".";
        std::optional<std::string> linked = createUnique(prefix, [&](const std::string& backup) {
            return CreateHardLinkW(wideFromNarrow(backup).c_str(), name.c_str(), nullptr) != 0;
        });
        // A file system without hard links (FAT): the old file is moved aside instead.
        if (!linked) {
            linked = createUnique(prefix, [&](const std::string& backup) {
                return MoveFileExW(name.c_str(), wideFromNarrow(backup).c_str(), 0) != 0;
            });
            if (!linked) throw windowsFault(GetLastError(), typedPath_);
            s.movedAway = true;
        }
        s.backup = *linked;
    }
    try {
        OutputFileOpener::moveIntoPlace(*this);
    } catch (const FileFault&) {
        if (s.movedAway)
            MoveFileExW(wideFromNarrow(s.backup).c_str(), name.c_str(), 0);
        else if (!s.backup.empty())
            DeleteFileW(wideFromNarrow(s.backup).c_str());
        s.backup.clear();
        throw;
    }
}

void OutputFile::putOldBack() noexcept {
    State& s = *state_;
    const std::wstring name = wideFromNarrow(s.path);
    if (!s.backup.empty()) {
        if (MoveFileExW(wideFromNarrow(s.backup).c_str(), name.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            s.backup.clear();
    } else if (s.temporaryPath.empty() && !deviceToOpen(s.path)) {
        DeleteFileW(name.c_str());  // there was none: the new one goes
    }
}

void OutputFile::dropOld() noexcept {
    State& s = *state_;
    if (!s.backup.empty()) DeleteFileW(wideFromNarrow(s.backup).c_str());
    s.backup.clear();
}

}  // namespace boxtally
