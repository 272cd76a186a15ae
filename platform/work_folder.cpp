/*
 * Picks and checks the work folder on POSIX systems: baseFor chooses the path, the constructor
 * proves that it is an existing folder that takes a new file, and only a folder that passes is
 * recorded for latest(). Each check after the empty-name test goes through one descriptor opened
 * on the folder, and that descriptor is closed before any error is thrown.
 */
#include "platform/work_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/file_fault.h"
#include "platform/run_file.h"

namespace boxtally {

namespace {

std::optional<std::string> latestFolder;

}  // namespace

std::string WorkFolder::baseFor(const std::optional<std::string>& option) {
    if (option) return *option;
    const char* tmpdir = std::getenv("TMPDIR");
    return tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp";
}

std::string_view WorkFolder::baseHelp() {
    return "  --temp-dir DIR       where the sort's work files go (default: TMPDIR, else /tmp);\n"
           "                       it takes files only when the players do not fit in the\n"
           "                       sort's memory\n";
}

std::string WorkFolder::latest() {
    return latestFolder.value_or(baseFor(std::nullopt));
}

WorkFolder::WorkFolder(const std::string& base) : path_(base) {
    if (base.empty()) throw FileFault("No file name given for the temporary folder");
    const int folderFd = ::open(base.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
        const int error = errno;
        struct stat info {};
        // ENOTDIR for a path that stat can still reach means it names something that is not a
        // folder. ENOTDIR otherwise means some part of the path is not a folder, so it is reported
        // as missing.
        if (error == ENOTDIR && ::stat(base.c_str(), &info) == 0)
            throw FileFault::of("Not a folder", base);
        if (error == ENOENT || error == ENOTDIR) throw FileFault::of("No such folder", base);
        throw FileFault::fromErrno(error, base);
    }
    removeLeftoverRunFiles(folderFd);
    // A file made and closed at once: the folder takes the sort's files.
    RunFile probe;
    const int error = makeRunFile(folderFd, base, "probe", 0600, probe);
    closeRunFile(folderFd, probe);
    ::close(folderFd);
    if (error != 0) throw FileFault::fromErrno(error, base);
    // This is set last, so latest() never gives a folder that failed a check.
    latestFolder = base;
}

WorkFolder::~WorkFolder() = default;

}  // namespace boxtally
