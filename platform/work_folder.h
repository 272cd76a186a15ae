// Where the run's work files go (the sort's, and a report's when it is written in
// place): --temp-dir, else TMPDIR (on Windows TMP, else TEMP, else the system's
// temporary folder), else /tmp. The files go straight into it: on Linux unnamed
// (O_TMPFILE), or named ".NAME.boxtally-XXXXXX" and locked where the file system has
// no unnamed files; on Windows each with a random name of its own, deleted by the system
// when its handle closes. No folder of the run's own is made: nothing of it could be
// left behind.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace boxtally {

class WorkFolder {
public:
    // The folder: the option when given, else TMPDIR when set and not empty, else /tmp.
    static std::string baseFor(const std::optional<std::string>& option);
    // The --temp-dir lines of --help, which say where the files go without it.
    static std::string_view baseHelp();

    // Checks the folder: it is there, is a folder and takes a file (on Linux the files
    // of earlier runs that a SIGKILL left there are removed). Throws FileFault: "No file
    // name given", "No such folder: BASE" (no folder is ever made for it), "Not a folder:
    // BASE", "Permission denied: BASE", "Disk full: BASE".
    explicit WorkFolder(const std::string& base);
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    const std::string& path() const { return path_; }

    // The folder of the latest WorkFolder made, else baseFor(nothing): where a report
    // written in place is made first.
    static std::string latest();

private:
    std::string path_;
};

}  // namespace boxtally
