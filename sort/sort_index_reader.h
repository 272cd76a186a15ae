// Reads a sort index file from its start, one record number or one block at a time.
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

    // Up to `count` next record numbers into `into` (checked as next() checks them);
    // returns how many, fewer only at the end of the index.
    std::size_t nextBlock(std::uint32_t* into, std::size_t count);

private:
    void refill();

    std::string path_;
    std::uint64_t recordCount_;
    int width_;
    int fd_ = -1;
    std::vector<std::uint8_t> buffer_;
    std::size_t position_ = 0;
    std::size_t filled_ = 0;
    std::uint64_t delivered_ = 0;
};

}  // namespace boxtally
