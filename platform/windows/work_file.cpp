// The file disposition of Windows 10 1607 and later (unlinking an open file at once);
// an older system refuses the call and the plain deletion serves.
#undef _WIN32_WINNT
#define _WIN32_WINNT 0x0A000002

#include "platform/work_file.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cerrno>

#include "platform/file_fault.h"
#include "platform/file_io.h"
#include "platform/windows/unique_names.h"
#include "platform/windows/windows_errors.h"
#include "platform/windows/windows_text.h"

namespace boxtally {

namespace {

HANDLE handleOf(int fd) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

// A new file of a name of its own (the sort may hold two of the same name), deleted by
// the system when its handle closes, also when the process is ended.
HANDLE createDeletedOnClose(const std::string& name) {
    HANDLE handle = INVALID_HANDLE_VALUE;
    std::optional<std::string> made = createUnique(name + ".", [&](const std::string& path) {
        handle = CreateFileW(wideFromNarrow(path).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                             FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        return handle != INVALID_HANDLE_VALUE;
    });
    if (!made) throw windowsFault(GetLastError(), name);
    // The name goes now, as on Linux, where the system can (POSIX semantics: NTFS on
    // Windows 10 1709 and later): then nothing of it keeps the work folder from being
    // removed when the run is ended. Elsewhere the name stays until the handle closes.
    FILE_DISPOSITION_INFO_EX disposition{FILE_DISPOSITION_FLAG_DELETE |
                                         FILE_DISPOSITION_FLAG_POSIX_SEMANTICS};
    if (!SetFileInformationByHandle(handle, FileDispositionInfoEx, &disposition,
                                    sizeof disposition))
        DeleteFileW(wideFromNarrow(*made).c_str());
    return handle;
}

}  // namespace

WorkFile::WorkFile(const std::string& folder, const std::string& name)
    : name_(folder + "/" + name) {
    HANDLE handle = createDeletedOnClose(name_);
    fd_ = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDWR | _O_BINARY);
    if (fd_ < 0) {
        CloseHandle(handle);
        throw FileFault::fromErrno(EMFILE, name_);
    }
    pending_.reserve(bufferBytes);
}

WorkFile::~WorkFile() {
    _close(fd_);
}

void WorkFile::flush() {
    if (pending_.empty()) return;
    // A positional read moves the handle's position: the writes go on at the end.
    LARGE_INTEGER end{};
    end.QuadPart = static_cast<LONGLONG>(written_);
    if (!SetFilePointerEx(handleOf(fd_), end, nullptr, FILE_BEGIN))
        throw windowsFault(GetLastError(), name_);
    writeAll(fd_, pending_.data(), pending_.size(), name_);
    written_ += pending_.size();
    pending_.clear();
}

void WorkFile::readAt(std::uint64_t offset, void* into, std::size_t size) {
    flush();
    auto* to = static_cast<std::uint8_t*>(into);
    while (size > 0) {
        OVERLAPPED where{};
        where.Offset = static_cast<DWORD>(offset);
        where.OffsetHigh = static_cast<DWORD>(offset >> 32);
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
        DWORD got = 0;
        if (!ReadFile(handleOf(fd_), to, want, &got, &where)) {
            const DWORD error = GetLastError();
            if (error != ERROR_HANDLE_EOF) throw windowsFault(error, name_);
            got = 0;
        }
        if (got == 0) throw FileFault::of("Pass file damaged", name_);
        to += got;
        size -= got;
        offset += got;
    }
}

void WorkFile::discard() {
    pending_.clear();
    written_ = 0;
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(handleOf(fd_), start, nullptr, FILE_BEGIN) ||
        !SetEndOfFile(handleOf(fd_)))
        throw windowsFault(GetLastError(), name_);
}

}  // namespace boxtally
