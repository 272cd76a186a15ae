// Reads a sort index file from its start, one record number at a time.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace boxtally {

class SortIndexReader {
public:
    // Opens the index of a data file of recordCount records. Throws FileFault.
    SortIndexReader(const std::string& path, std::uint64_t recordCount);
    ~SortIndexReader();
    SortIndexReader(const SortIndexReader&) = delete;
    SortIndexReader& operator=(const SortIndexReader&) = delete;

    // The next record number; throws FileFault when the index ends early or names
    // a record that is not in the data file.
    std::uint64_t next();

private:
    void refill();

    std::string path_;
    std::uint64_t recordCount_;
    int width_;
    int fd_ = -1;
    std::vector<std::uint8_t> buffer_;
    std::size_t position_ = 0;
    std::size_t filled_ = 0;
};

}  // namespace boxtally
