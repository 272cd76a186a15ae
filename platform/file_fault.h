// The one kind of error that stops a run: a file or device fault, named with the file it hit.
#pragma once

#include <stdexcept>
#include <string>

namespace boxtally {

class FileFault : public std::runtime_error {
public:
    // A ready message, for faults that do not read "<fault>: <file>".
    explicit FileFault(const std::string& message) : std::runtime_error(message) {}

    // "File not found: TEAM93.stb"
    static FileFault of(const std::string& fault, const std::string& file) {
        return FileFault(fault + ": " + file);
    }

    // The fault named after errno, as the system reports it for that file.
    static FileFault fromErrno(int errorNumber, const std::string& file);
};

}  // namespace boxtally
