/*
 * Writes a whole buffer to a file descriptor, looping over partial writes and turning each failure
 * into a FileFault that names the file.
 */
#include "platform/file_io.h"

#include <unistd.h>

#include <cerrno>

#include "platform/file_fault.h"

namespace boxtally {

void writeAll(int fd, const void* data, std::size_t size, const std::string& fileName) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
        ssize_t written = ::write(fd, bytes, size);
        if (written < 0) {
            // An interrupted write stored nothing, so the same bytes are tried again.
            if (errno == EINTR) continue;
            throw FileFault::fromErrno(errno, fileName);
        }
        if (written == 0) throw FileFault::fromErrno(ENOSPC, fileName);
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
}

}  // namespace boxtally
