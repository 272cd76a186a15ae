// A file the program makes as a whole (the report, an export). A name that resolves to
// a regular file or to nothing is replaced only once the new file is complete: the
// bytes go to a new temporary file in the same folder, created exclusively, which is
// renamed over the name by commit() (a link of that name is itself replaced, not
// written through). A name that resolves to anything else (a terminal, a pipe, a
// device) is written directly: nothing is ever renamed over a device.
#pragma once

#include <string>
#include <string_view>

namespace boxtally {

class OutputFile {
public:
    // Opens the name for writing (folders found whatever their letter case). Throws
    // FileFault: "No such folder: DIR", "Permission denied: DIR" (the folder cannot take
    // a new file: the name is never written in place), "Is a directory: NAME", "No
    // program is reading the pipe: NAME", and the faults the system reports.
    explicit OutputFile(const std::string& typedPath);
    // Without commit(): the temporary file is removed and the name left as it was.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void write(std::string_view bytes);
    // Everything written reaches the name: the temporary file is flushed to the disk
    // and renamed over the name, with the permissions of the file it replaces (a new
    // one's under the umask); a device is closed. Throws FileFault.
    void commit();

    const std::string& name() const { return typedPath_; }

private:
    // The system's side of opening (the new temporary file, the device), in the .cpp.
    friend struct OutputFileOpener;

    std::string typedPath_;
    std::string path_;           // the name as found on disk
    std::string temporaryPath_;  // empty when written directly
    int fd_ = -1;
    bool direct_ = false;
};

// The folder part of a typed path for messages: as typed, or the current folder's
// full path when the name has no folder.
std::string folderForMessages(const std::string& typedPath);

// What a name resolves to: a regular file, nothing, a folder, or something else.
enum class NameKind { regularFile, missing, folder, other };
NameKind nameKind(const std::string& typedPath);

}  // namespace boxtally
