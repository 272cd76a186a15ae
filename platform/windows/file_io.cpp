#include "platform/file_io.h"

#include <windows.h>

#include <io.h>

#include <algorithm>
#include <cerrno>

#include "platform/file_fault.h"
#include "platform/windows/windows_errors.h"

namespace boxtally {

void writeAll(int fd, const void* data, std::size_t size, const std::string& fileName) {
    // Straight to the handle: the C runtime's text mode never turns LF into CR LF here,
    // and the system's error is the one reported.
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (handle == INVALID_HANDLE_VALUE) throw FileFault::fromErrno(EBADF, fileName);
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, std::size_t{1} << 30));
        DWORD written = 0;
        if (!WriteFile(handle, bytes, chunk, &written, nullptr))
            throw windowsFault(GetLastError(), fileName);
        if (written == 0) throw FileFault::fromErrno(ENOSPC, fileName);
        bytes += written;
        size -= written;
    }
}

}  // namespace boxtally
