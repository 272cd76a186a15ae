// The index sort: orders the fixed-length records of a data file by a key field
// without moving them, and writes the list of record numbers in key order.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace boxtally {

class StatusDisplay;

// The bytes the sort keeps back from the memory figure for the rest of the program.
inline constexpr std::int64_t sortMemoryReserve = 90000;
// Bytes per record slot of the sort's buffer: passes hold buffer size / 64 records.
inline constexpr std::int64_t bufferSlotSize = 64;

struct SortRequest {
    std::string dataFile;   // read only, never created
    std::string indexFile;  // the index to write
    int recordLength = 0;
    int keyStart = 1;  // 1-based position of the key's first byte
    int keyLength = 0;
    std::int64_t memoryFigure = 0;  // free memory the buffer is sized from
    // Also leave what lets the caller read the records in index order without
    // jumping all over the data file (SortedOrder).
    bool keepSortedOrder = false;
};

// The data file's records in index order, each as read by its number (the missing
// bytes of a short last record are zeros), one after the other: what a merge leaves
// when asked, in a file without a name, gone when closed. Not open after one pass,
// where the caller reads the data file itself.
class SortedRecordFile {
public:
    SortedRecordFile() = default;
    explicit SortedRecordFile(int fd) : fd_(fd) {}
    SortedRecordFile(SortedRecordFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    SortedRecordFile& operator=(SortedRecordFile&& other) noexcept;
    ~SortedRecordFile();

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }

private:
    int fd_ = -1;
};

// Writes the index file: one little-endian signed record number (from 1) per record
// of the data file, in ascending key order (bytes compared as unsigned values).
// Entries are 2 bytes wide, or 4 when the file holds more than 32,767 records.
// Shows its progress on the display. Pass files are removed on every way out, and the
// index file too when the sort stops on a fault; the caller registers the index file
// for a signal (TempFileGuard), the sort registers only its pass files.
// Throws FileFault on any file fault, and for a data file that holds no record.
// What the sort leaves its caller when asked (keepSortedOrder), besides the index file.
struct SortedOrder {
    // After a merge: the records in index order.
    SortedRecordFile records;
    // After one pass: the rank of each record's key (record n at n - 1; ranks order as
    // the keys do and are equal for equal keys), so that the runs of equal keys of
    // the index are the ranks in ascending order. Left empty when the data file cuts
    // a key short, as that key reads differently by record number.
    std::vector<std::uint32_t> keyRanks;
    std::uint32_t distinctKeys = 0;
};

SortedOrder buildSortIndex(const SortRequest& request, StatusDisplay& display);

// Width in bytes of one index entry for a data file of that many records.
inline int indexEntryWidth(std::uint64_t recordCount) { return recordCount > 32767 ? 4 : 2; }

}  // namespace boxtally
