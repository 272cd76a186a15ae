#include "platform/file_fault.h"

#include <cerrno>
#include <cstring>

namespace boxtally {

FileFault FileFault::fromErrno(int errorNumber, const std::string& file) {
    switch (errorNumber) {
    case ENOENT: return of("File not found", file);
    case ENOSPC:
    case EDQUOT: return of("Disk full", file);
    case EACCES:
    case EPERM: return of("Permission denied", file);
    case EISDIR: return of("Is a directory", file);
    case EROFS: return of("Read-only file system", file);
    case EPIPE: return of("Device not ready", file);
    case EIO: return of("Device I/O error", file);
    default: return of(std::strerror(errorNumber), file);
    }
}

}  // namespace boxtally
