// Where the sort's work files go: on Linux the run's private folder, made afresh under
// --temp-dir, else $TMPDIR, else /tmp (mkdtemp, mode 0700: nobody else can plant, read or
// remove a name in it) and removed with what the run put in it on every way out. On
// Windows the base folder itself (TMP, else TEMP, else the system's temporary folder),
// where each work file has a random name of its own and goes with its handle.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace boxtally {

class WorkFolder {
public:
    // The folder under which the work folder is made: the option when given, else
    // TMPDIR when set and not empty, else /tmp.
    static std::string baseFor(const std::optional<std::string>& option);
    // The --temp-dir lines of --help, which say where the folder goes without it.
    static std::string_view baseHelp();

    // Makes the work folder under base (on Windows: checks the base). Throws FileFault:
    // "No such folder: BASE" (no folder is ever made for it), "Permission denied: BASE",
    // "Disk full: BASE".
    explicit WorkFolder(const std::string& base);
    // Removes the files the run registered in it, then the folder (on Windows: nothing to
    // do, the work files went with their handles).
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    const std::string& path() const { return path_; }
    // The path of a file in the folder.
    std::string file(std::string_view name) const { return path_ + "/" + std::string(name); }

private:
    std::string path_;
};

}  // namespace boxtally
