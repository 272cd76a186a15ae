// Writes text to a file through one fixed buffer, so that a long output costs no memory
// that grows with it. The tuned tally writes its lines with it.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace boxtally {

class LineWriter {
public:
    // Exits the process with a message when the file cannot be made or written.
    explicit LineWriter(const std::string& path);
    ~LineWriter();
    LineWriter(const LineWriter&) = delete;
    LineWriter& operator=(const LineWriter&) = delete;

    void append(const void* bytes, std::size_t length) {
        if (used_ + length > buffer_.size()) flush();
        std::memcpy(buffer_.data() + used_, bytes, length);
        used_ += length;
    }
    void append(char c) { append(&c, 1); }
    void appendNumber(std::int64_t number) {
        char digits[24];
        const char* end = std::to_chars(digits, digits + sizeof digits, number).ptr;
        append(digits, static_cast<std::size_t>(end - digits));
    }
    // Writes what is left and closes the file.
    void finish();

private:
    void flush();

    std::string path_;
    int descriptor_ = -1;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
};

}  // namespace boxtally
