// An existing file read through the C library: opened in binary (found whatever its letter
// case, as the program finds every typed name) and closed on every way out.
#pragma once

#include <cstdio>
#include <string>

namespace boxtally {

class ReadOnlyStream {
public:
    // Throws FileFault naming the typed name when it cannot be opened.
    explicit ReadOnlyStream(const std::string& typedName);
    ~ReadOnlyStream();
    ReadOnlyStream(const ReadOnlyStream&) = delete;
    ReadOnlyStream& operator=(const ReadOnlyStream&) = delete;

    std::FILE* get() const { return file_; }
    // The name as found on disk.
    const std::string& path() const { return path_; }
    // The bytes up to the next LF (without it) or the end. Throws FileFault when the
    // file cannot be read.
    std::string readLine();

private:
    std::string typedName_;
    std::string path_;
    std::FILE* file_;
};

}  // namespace boxtally
