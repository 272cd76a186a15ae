#include "platform/work_folder.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/file_fault.h"
#include "platform/temp_files.h"

namespace boxtally {

std::string WorkFolder::baseFor(const std::optional<std::string>& option) {
    if (option) return *option;
    const char* tmpdir = std::getenv("TMPDIR");
    return tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp";
}

std::string_view WorkFolder::baseHelp() {
    return "  --temp-dir DIR       where the sort makes its private work folder (default: TMPDIR,\n"
           "                       else /tmp); it takes files only when the players do not\n"
           "                       fit in the sort's memory\n";
}

WorkFolder::WorkFolder(const std::string& base) {
    struct stat info {};
    if (::stat(base.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        throw FileFault::of("No such folder", base);
    std::string pattern =
        base + (base.empty() || base.back() != '/' ? "/" : "") + "boxtally-XXXXXX";
    TempFileCreation creating;  // made and registered before an exit signal can come in between
    if (::mkdtemp(pattern.data()) == nullptr) throw FileFault::fromErrno(errno, base);
    path_ = pattern;
    TempFiles::addFolder(path_);
}

WorkFolder::~WorkFolder() {
    // The folder is this run's own: whatever a fault left in it goes with it.
    if (DIR* listing = ::opendir(path_.c_str())) {
        while (const dirent* entry = ::readdir(listing)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") ::unlink(file(name).c_str());
        }
        ::closedir(listing);
    }
    ::rmdir(path_.c_str());
    TempFiles::forget(path_);
}

}  // namespace boxtally
