// The one kind of error that stops a run: a file or device fault, named with the file it hit.
#pragma once

#include <stdexcept>
#include <string>

namespace boxtally {

class FileFault : public std::runtime_error {
public:
    // A ready message, for faults that do not read "<fault>: <file>".
    explicit FileFault(const std::string& message, int errorNumber = 0)
        : std::runtime_error(message), errorNumber_(errorNumber) {}

    // "File not found: TEAM93.stb"
    static FileFault of(const std::string& fault, const std::string& file) {
        return FileFault(fault + ": " + file);
    }

    // The fault named after errno, as the system reports it for that file.
    static FileFault fromErrno(int errorNumber, const std::string& file);

    // The system's error number behind the fault; 0 when the program found it itself.
    int errorNumber() const { return errorNumber_; }

private:
    int errorNumber_ = 0;
};

}  // namespace boxtally
