#include "platform/file_fault.h"

#include <cerrno>
#include <cstring>

namespace boxtally {

namespace {

const char* faultName(int errorNumber) {
    switch (errorNumber) {
    case ENOENT: return "File not found";
#ifdef EDQUOT
    case EDQUOT:
#endif
    case ENOSPC: return "Disk full";
    case EACCES:
    case EPERM: return "Permission denied";
    case EISDIR: return "Is a directory";
    case EROFS: return "Read-only file system";
    // A named pipe or a socket whose reader quit (standard output's ends the run quietly).
    case EPIPE: return "The program reading the pipe stopped";
    case ENOTDIR: return "Not a folder";
    case EIO: return "Device I/O error";
    case EFBIG: return "File too large";
    default: return std::strerror(errorNumber);
    }
}

}  // namespace

FileFault FileFault::fromErrno(int errorNumber, const std::string& file) {
    return FileFault(std::string(faultName(errorNumber)) + ": " + file, errorNumber);
}

}  // namespace boxtally
