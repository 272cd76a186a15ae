// Reads a file of fixed-length records from front to back through one reused buffer,
// a block of whole records at a time: the cheapest way to see every record once. The
// benchmark yardsticks read their seasons with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace boxtally {

class RecordStream {
public:
    // Exits the process with a message when the file cannot be opened: the yardsticks
    // are small programs with nothing to clean up.
    RecordStream(const std::string& path, std::size_t recordLength,
                 std::size_t bufferBytes = std::size_t{1} << 20);
    ~RecordStream();
    RecordStream(const RecordStream&) = delete;
    RecordStream& operator=(const RecordStream&) = delete;

    // The next whole records, one after the other; empty at the end of the file. Bytes
    // after the last whole record (a short last record) are left out.
    std::span<const std::uint8_t> next();

private:
    std::string path_;
    std::size_t recordLength_;
    int descriptor_ = -1;
    bool ended_ = false;
    std::vector<std::uint8_t> buffer_;
};

}  // namespace boxtally
