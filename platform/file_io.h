// The program's one home for low-level file I/O: complete writes and reads that name
// the file in their faults.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace boxtally {

// Writes all the bytes to the open file descriptor; a failed or short write throws
// FileFault::fromErrno naming the file (a write that stores nothing is "Disk full").
void writeAll(int fd, const void* data, std::size_t size, const std::string& fileName);
inline void writeAll(int fd, std::string_view bytes, const std::string& fileName) {
    writeAll(fd, bytes.data(), bytes.size(), fileName);
}

}  // namespace boxtally
