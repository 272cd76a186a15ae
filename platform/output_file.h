// A file the program makes as a whole (the report, an export). A name that resolves to
// a regular file or to nothing is replaced only once the new file is complete: the
// bytes go to a new file in the same folder (unnamed where the file system allows, see
// run_file.h), which takes the name at commit() by a rename (a link of that name is
// itself replaced, not written through; a second hard link keeps the old content;
// set-id bits are not carried over). Where the name cannot be renamed over but its file
// can be written (its folder takes no new file, a sticky folder, a file mounted on its
// own), a report is made whole in a work file first and then copied over the old file
// in place; the files of a set never are. /dev/stdout, /dev/stderr, /dev/fd/N and
// /proc/self/fd/N are the program's open descriptor, written as it is (an appending one
// appends). A name that resolves to anything else (a terminal, a pipe, a device) is
// written directly: nothing is ever renamed over a device.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace boxtally {

class OutputSet;

class OutputFile {
public:
    // The ways a regular file may reach its name.
    enum class Route {
        replaceOrWriteInPlace,  // the report: renamed, else written in place
        replaceOnly,            // a file of a set: renamed, or a fault before the run
    };

    // Opens the name for writing (folders found whatever their letter case). Throws
    // FileFault: "No file name given", "No such folder: DIR", "Not a folder: DIR",
    // "Permission denied: DIR" (the folder cannot take a new file), "Permission denied:
    // NAME" (read-only, or not to be replaced in a sticky folder), "Is a directory: NAME",
    // "No program is reading the pipe: NAME", "Bad file descriptor: /dev/fd/N", and the
    // faults the system reports.
    explicit OutputFile(const std::string& typedPath, Route route = Route::replaceOrWriteInPlace);
    // Without commit(): the new file is gone and the name left as it was.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // A reader of an open descriptor's pipe that went away ends the run as for standard
    // output (endByBrokenPipe); other faults throw FileFault.
    void write(std::string_view bytes);
    // Everything written reaches the name, the ending signals held meanwhile: the new
    // file is flushed to the disk and renamed over the name, with the permissions of the
    // file it replaces (a new one's under the umask), or copied over it in place; a
    // device is closed. Throws FileFault: a failed copy in place names the work file
    // that keeps the whole report.
    void commit();

    // Checks, before the run, what opening the name would check, with the same faults;
    // leaves nothing behind and opens no device.
    static void check(const std::string& typedPath, Route route = Route::replaceOrWriteInPlace);

    const std::string& name() const { return typedPath_; }

    struct State;  // the system's side, in the .cpp

private:
    friend class OutputSet;
    friend struct OutputFileOpener;  // the system's side of opening and committing
    OutputFile(const std::string& typedPath, Route route, bool probe);

    // The steps of a set's commit, each taken for every file of the set before the next.
    void finishWriting();          // the bytes on the disk
    void checkStillReplaceable();  // the name can still be renamed over: else FileFault
    void replaceKeepingOld();      // in place, the old file kept aside; else nothing done
    void putOldBack() noexcept;    // undoes replaceKeepingOld()
    void dropOld() noexcept;       // the old file goes for good

    std::string typedPath_;
    std::unique_ptr<State> state_;
};

// The folder part of a typed path for messages: as typed, or the current folder's
// full path when the name has no folder.
std::string folderForMessages(const std::string& typedPath);

// What a name resolves to: a regular file, nothing, a folder, or something else.
enum class NameKind { regularFile, missing, folder, other };
NameKind nameKind(const std::string& typedPath);

// The descriptor of the program's that a name stands for: /dev/stdin, /dev/stdout and
// /dev/stderr 0 to 2, /dev/fd/N, /proc/self/fd/N and /proc/PID/fd/N (this process's
// PID) N, also through links; nothing for any other name (and on Windows).
std::optional<int> descriptorNamed(const std::string& typedPath);

}  // namespace boxtally
