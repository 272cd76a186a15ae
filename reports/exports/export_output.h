// The bytes of one export file on their way out: gathered in a buffer and handed to the
// file a block at a time, so that an export of any size holds no more than the buffer.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace boxtally {

class ExportOutput {
public:
    // Where the blocks go: an output file, standard output, or a test's string.
    using Target = std::function<void(std::string_view bytes)>;

    explicit ExportOutput(Target target) : target_(std::move(target)) {
        buffer_.reserve(flushAt + flushAt / 4);
    }

    void write(std::string_view bytes) {
        buffer_.append(bytes);
        if (buffer_.size() >= flushAt) flush();
    }
    void write(char byte) {
        buffer_.push_back(byte);
        if (buffer_.size() >= flushAt) flush();
    }
    // Everything written so far has gone to the target.
    void flush() {
        if (buffer_.empty()) return;
        target_(buffer_);
        buffer_.clear();
    }

private:
    // As the report channel's: large enough that the calls to the system do not count.
    static constexpr std::size_t flushAt = std::size_t{1} << 16;

    Target target_;
    std::string buffer_;
};

}  // namespace boxtally
