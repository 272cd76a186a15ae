/*
 * Opens an existing file, found by letter case as findExisting finds it, in binary, and reads it
 * by lines.
 */
#include "platform/read_only_stream.h"

#include <cerrno>

#include "platform/file_fault.h"
#include "platform/path_lookup.h"

namespace boxtally {

// Members initialize in declaration order, so path_ is set before fopen uses it. An ambiguous name
// throws from findExisting; no match leaves the typed name.
ReadOnlyStream::ReadOnlyStream(const std::string& typedName)
    : typedName_(typedName), path_(findExisting(typedName).value_or(typedName)),
      file_(std::fopen(path_.c_str(), "rb")) {
    if (file_ == nullptr) throw FileFault::fromErrno(errno, typedName_);
}

ReadOnlyStream::~ReadOnlyStream() {
    std::fclose(file_);
}

std::string ReadOnlyStream::readLine() {
    std::string line;
    int code = 0;
    while ((code = std::getc(file_)) != EOF && code != '\n') line += static_cast<char>(code);
    // End of file and a read error both stop the loop; ferror tells them apart, and a CR before
    // the LF stays in the line.
    if (std::ferror(file_)) throw FileFault::fromErrno(errno, typedName_);
    return line;
}

}  // namespace boxtally
