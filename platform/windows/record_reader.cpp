#include "platform/record_reader.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/file_fault.h"
#include "platform/windows/windows_errors.h"
#include "platform/windows/windows_text.h"

namespace boxtally {

namespace {

// 64 KB a block, as on Linux (see platform/record_reader.cpp).
constexpr std::size_t blockBytes = std::size_t{64} << 10;

bool isFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The file opened for reading only (Windows finds it whatever its letter case); others
// may go on writing, renaming or removing it.
HANDLE openForReading(const std::string& path) {
    const std::wstring wide = wideFromNarrow(path);
    HANDLE handle = CreateFileW(wide.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle != INVALID_HANDLE_VALUE) return handle;
    const DWORD error = GetLastError();
    // A folder cannot be opened as a file: the system says only "access denied".
    if (error == ERROR_ACCESS_DENIED && isFolder(wide)) throw FileFault::fromErrno(EISDIR, path);
    throw windowsFault(error, path);
}

HANDLE handleOf(int fd) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

}  // namespace

RecordReader::RecordReader(const std::string& path, std::size_t recordLength)
    : path_(path), recordLength_(recordLength) {
    HANDLE handle = openForReading(path);
    // A pipe, the console or a device such as NUL: nothing to count records in.
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        throw FileFault::of("Not a regular file", path);
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(handle, &size)) {
        const DWORD error = GetLastError();
        CloseHandle(handle);
        throw windowsFault(error, path);
    }
    fd_ = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (fd_ < 0) {
        CloseHandle(handle);
        throw FileFault::fromErrno(EMFILE, path);
    }
    byteLength_ = static_cast<std::uint64_t>(size.QuadPart);
    recordCount_ = roundedRecordCount(byteLength_, recordLength_);
    blockRecords_ = std::max<std::uint64_t>(blockBytes / recordLength_, 1);
}

RecordReader::~RecordReader() {
    _close(fd_);
}

const std::uint8_t* RecordReader::fill(std::uint64_t first, std::uint64_t count) {
    const std::size_t size = static_cast<std::size_t>(count * recordLength_);
    if (buffer_.size() < size) buffer_.resize(size);
    const std::uint64_t start = (first - 1) * recordLength_;
    // The last record may lie partly beyond the end of the file: its missing bytes are zeros.
    const std::size_t present = static_cast<std::size_t>(
        std::min<std::uint64_t>(size, byteLength_ > start ? byteLength_ - start : 0));
    std::size_t got = 0;
    while (got < present) {
        // Read at an offset of its own, as pread does: the handle's position is not used.
        const std::uint64_t at = start + got;
        OVERLAPPED where{};
        where.Offset = static_cast<DWORD>(at);
        where.OffsetHigh = static_cast<DWORD>(at >> 32);
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(present - got, 1u << 30));
        DWORD n = 0;
        if (!ReadFile(handleOf(fd_), buffer_.data() + got, want, &n, &where)) {
            const DWORD error = GetLastError();
            if (error != ERROR_HANDLE_EOF) throw windowsFault(error, path_);
            n = 0;
        }
        if (n == 0) throw FileFault::of("File cut short while it was read", path_);
        got += n;
    }
    std::memset(buffer_.data() + present, 0, size - present);
    return buffer_.data();
}

}  // namespace boxtally
