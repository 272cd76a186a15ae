// The index sort: orders the fixed-length records of a data file by a key field
// without moving them, and writes the list of record numbers in key order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace boxtally {

class StatusDisplay;

// The bytes the sort keeps back from the memory figure for the rest of the program.
inline constexpr std::int64_t sortMemoryReserve = 90000;
// Bytes per record slot of the sort's buffer: passes hold buffer size / 64 records.
inline constexpr std::int64_t bufferSlotSize = 64;

// Sees a data file's records while a sort of one pass reads them, in file order, each
// with the id of its key: ids count the distinct keys from 0 in the order in which they
// first come. So a caller that sums records by key needs no second read of the file.
class RecordVisitor {
public:
    virtual ~RecordVisitor() = default;
    // Before the first visit: how many records the data file holds.
    virtual void begin(std::uint64_t recordCount) = 0;
    // The next `count` records, record length bytes each one after the other (as read
    // by number: the missing bytes of a short last record are zeros), and their ids.
    virtual void visit(const std::uint8_t* records, const std::uint32_t* ids, std::size_t count) = 0;
    // An empty visitor of the same kind for a stretch of the file that another thread
    // reads, from record number `first` on; its ids are its own (from 0, in the order
    // in which the stretch first brings its keys). Null when this visitor cannot split.
    virtual std::unique_ptr<RecordVisitor> fork(std::uint64_t first) const = 0;
    // Takes over what a forked visitor saw, its stretch following everything this one
    // saw: its id i is this visitor's idMap[i].
    virtual void absorb(RecordVisitor& forked, const std::vector<std::uint32_t>& idMap) = 0;
};

struct SortRequest {
    std::string dataFile;   // read only, never created
    std::string indexFile;  // the index to write
    std::string workFolder = ".";  // where the pass files are made (the run's private folder)
    int recordLength = 0;
    int keyStart = 1;  // 1-based position of the key's first byte
    int keyLength = 0;
    std::int64_t memoryFigure = 0;  // free memory the buffer is sized from
    // Also leave what lets the caller read the records in index order without
    // jumping all over the data file (SortedOrder).
    bool keepSortedOrder = false;
    // Shown every record when the sort takes one pass and the file cuts no key short.
    RecordVisitor* visitor = nullptr;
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
    // When the visitor saw every record: the key ids in key order, which is the order
    // of the runs of equal keys in the index.
    std::vector<std::uint32_t> idsInKeyOrder;
};

SortedOrder buildSortIndex(const SortRequest& request, StatusDisplay& display);

// Width in bytes of one index entry for a data file of that many records.
inline int indexEntryWidth(std::uint64_t recordCount) { return recordCount > 32767 ? 4 : 2; }

}  // namespace boxtally
