// Read-only access to a file of fixed-length records, numbered from 1. The program
// never writes its input files: the file is opened read-only and mapped, not copied.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace boxtally {

// File length over record length, rounded to the nearest whole number, halves to even.
std::uint64_t roundedRecordCount(std::uint64_t byteLength, std::size_t recordLength);

class RecordFile {
public:
    // Throws FileFault when the file is missing, a folder or cannot be read.
    RecordFile(const std::string& path, std::size_t recordLength);
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    const std::string& path() const { return path_; }
    std::size_t recordLength() const { return recordLength_; }
    std::uint64_t byteLength() const { return byteLength_; }
    std::uint64_t recordCount() const { return recordCount_; }

    // Record n (1 to recordCount): its bytes, the ones beyond the end of the file as zeros.
    std::span<const std::uint8_t> record(std::uint64_t n) const {
        std::uint64_t start = (n - 1) * recordLength_;
        if (start + recordLength_ <= byteLength_) return {bytes_ + start, recordLength_};
        return paddedRecord(n);
    }

    // The whole file as it lies on disk.
    std::span<const std::uint8_t> bytes() const { return {bytes_, byteLength_}; }

    // Gives the memory of pages read so far back to the system; they are read again
    // from the file system's cache when next needed.
    void releasePages() const;

private:
    std::span<const std::uint8_t> paddedRecord(std::uint64_t n) const;

    std::string path_;
    std::size_t recordLength_;
    std::uint64_t byteLength_ = 0;
    std::uint64_t recordCount_ = 0;
    const std::uint8_t* bytes_ = nullptr;
    void* mapping_ = nullptr;
    mutable std::vector<std::uint8_t> padded_;
};

}  // namespace boxtally
