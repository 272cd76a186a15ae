// A file of fixed-length records read front to back: blocks of whole records through
// one buffer that is used again and again, so what the program holds does not grow
// with the file. The program never writes its input files: they are opened read-only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace boxtally {

// File length over record length, rounded to the nearest whole number, halves to even.
std::uint64_t roundedRecordCount(std::uint64_t byteLength, std::size_t recordLength);

class RecordReader {
public:
    // Opens the file (found whatever its letter case). Throws FileFault when it is
    // missing, a folder, not a regular file (a pipe is refused at once, never waited
    // on) or cannot be read.
    RecordReader(const std::string& path, std::size_t recordLength);
    ~RecordReader();
    RecordReader(const RecordReader&) = delete;
    RecordReader& operator=(const RecordReader&) = delete;

    const std::string& path() const { return path_; }
    std::size_t recordLength() const { return recordLength_; }
    std::uint64_t byteLength() const { return byteLength_; }
    std::uint64_t recordCount() const { return recordCount_; }

    // Records first .. first + count - 1 (numbered from 1), a block at a time: visit is
    // called with the bytes of whole records, one after the other, the missing bytes of
    // a short last record as zeros. Throws FileFault when the file was cut short since
    // it was opened, or cannot be read.
    template <typename Visit> void read(std::uint64_t first, std::uint64_t count, Visit&& visit) {
        while (count > 0) {
            const std::uint64_t take = count < blockRecords_ ? count : blockRecords_;
            visit(std::span<const std::uint8_t>(fill(first, take), take * recordLength_));
            first += take;
            count -= take;
        }
    }

private:
    // Reads `count` records from `first` into the buffer; returns its start.
    const std::uint8_t* fill(std::uint64_t first, std::uint64_t count);

    std::string path_;
    std::size_t recordLength_;
    int fd_ = -1;
    std::uint64_t byteLength_ = 0;
    std::uint64_t recordCount_ = 0;
    std::uint64_t blockRecords_ = 0;
    std::vector<std::uint8_t> buffer_;
};

}  // namespace boxtally
