// The run's own files in a folder: the report or an export while it is made, the sort's
// work files. Where the file system allows (ext4, tmpfs, xfs, btrfs) a run file has no
// name until one is given (O_TMPFILE), so that nothing of it outlives the process, even
// one ended by SIGKILL. Elsewhere it is named ".STEM.boxtally-XXXXXX" (STEM: what it
// becomes), registered for removal and held under a lock (flock) while the process
// lives; a later run removes the files of that pattern in a folder it writes to that are
// its user's and that no live process holds. Linux only: Windows has files deleted on
// close.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace boxtally {

struct RunFile {
    int fd = -1;             // open for reading and writing
    std::string name;        // its name in the folder while it has one
    std::string registered;  // the path registered for removal, when it has one
};

// Makes a run file in the folder (folderFd an open descriptor of it, folderPath how it is
// named, "" for the current folder) with the mode. 0, or the error number: ENAMETOOLONG
// when a name could not be registered as it is (the folder's path and the name too long
// for the system).
int makeRunFile(int folderFd, const std::string& folderPath, std::string_view stem, mode_t mode,
                RunFile& made);

// Closes the run file; a named one is removed and forgotten.
void closeRunFile(int folderFd, RunFile& file) noexcept;

// Gives the run file the name in the folder (EEXIST when it is taken): 0 or the error.
int linkRunFile(int fd, int folderFd, const std::string& name);

// Gives it a new name of the pattern: 0 or the error; the name in `name`.
int linkRunFileFresh(int fd, int folderFd, std::string_view stem, std::string& name);

// A name of the pattern with new random letters (nothing is made).
std::string freshRunFileName(std::string_view stem);

// Six random letters and digits, for a name of a kind of its own.
std::string randomNameLetters();

// Removes the files of the pattern in the folder that are this user's and unlocked:
// what runs ended by SIGKILL, or a crash, left there. Faults are ignored.
void removeLeftoverRunFiles(int folderFd) noexcept;

// For the tests: run files made from now on are named, as on a file system without
// unnamed files (true), or unnamed where the system allows (false, the default).
void useNamedRunFilesOnly(bool named);

}  // namespace boxtally
