#include "sort/index_sort.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <system_error>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <limits>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/exit_cleanup.h"
#include "platform/file_fault.h"
#include "platform/record_file.h"
#include "platform/status_display.h"
#include "platform/temp_files.h"
#include "sort/file_utils.h"
#include "sort/key_ranks.h"
#include "sort/large_buffer.h"
#include "sort/pass_merge.h"
#include "sort/quick_sort_pass.h"

namespace boxtally {
namespace {

// The sort's temporary files, removed when it stops on a fault: the pass files
// (registered for the signal handler while they may exist) and the index file. The
// index file is not registered here: its callers register it for the whole time
// they use it (TempFileGuard), and a registration of ours would be forgotten with theirs.
class SortCleanup {
public:
    SortCleanup(std::string indexFile, std::string passPrefix)
        : indexFile_(std::move(indexFile)), passPrefix_(std::move(passPrefix)) {}
    ~SortCleanup() {
        if (!succeeded_) {
            for (std::uint64_t p = 1; p <= passCount_; ++p) ::unlink((passPrefix_ + std::to_string(p)).c_str());
            ::unlink(indexFile_.c_str());
        }
        if (passCount_ > 0) TempFiles::forget(passPrefix_);
    }
    SortCleanup(const SortCleanup&) = delete;
    SortCleanup& operator=(const SortCleanup&) = delete;

    void passFiles(std::uint64_t count) {
        passCount_ = count;
        TempFiles::addNumbered(passPrefix_, static_cast<long>(count));
    }
    void succeeded() { succeeded_ = true; }

private:
    std::string indexFile_;
    std::string passPrefix_;
    std::uint64_t passCount_ = 0;
    bool succeeded_ = false;
};

// value / 64 rounded to the nearest whole number, halves to even (any sign).
std::int64_t bufferRecordsFor(std::int64_t bufferSize) {
    std::int64_t quotient = bufferSize / bufferSlotSize;
    std::int64_t remainder = bufferSize % bufferSlotSize;
    if (remainder < 0) {
        remainder += bufferSlotSize;
        --quotient;
    }
    if (2 * remainder > bufferSlotSize || (2 * remainder == bufferSlotSize && quotient % 2 != 0))
        ++quotient;
    return quotient;
}

void validate(const SortRequest& request) {
    if (request.recordLength < 1 || request.keyStart < 1 || request.keyLength < 0 ||
        request.keyStart - 1 + request.keyLength > std::min<int>(request.recordLength, bufferSlotSize)) {
        throw std::invalid_argument("sort key outside the record's first 64 bytes");
    }
}

// Has the pages of the next stretch of the data file from byte `at` (up to byte `limit`)
// mapped in at once rather than a fault at a time; returns the end of the stretch.
std::uint64_t mapAhead(const RecordFile& data, std::uint64_t at, std::uint64_t limit) {
    constexpr std::uint64_t stretch = std::uint64_t{2} << 20;
    const std::uint64_t start = at & ~(std::uint64_t{4095});
    const std::uint64_t end = std::min({start + stretch, limit, data.byteLength()});
#ifdef MADV_POPULATE_READ
    // Only a hint: the pages come in by faults as ever when the system does not take it.
    ::madvise(const_cast<std::uint8_t*>(data.bytes().data()) + start, end - start, MADV_POPULATE_READ);
#endif
    return end;
}

// Gives back the pages of the data file that lie wholly within bytes from .. to.
void releaseStretch(const RecordFile& data, std::uint64_t from, std::uint64_t to) {
    const std::uint64_t start = (from + 4095) & ~(std::uint64_t{4095});
    const std::uint64_t end = to & ~(std::uint64_t{4095});
    if (end > start)
        ::madvise(const_cast<std::uint8_t*>(data.bytes().data()) + start, end - start, MADV_DONTNEED);
}

// Ranks the keys of a pass (records first .. first + count - 1) as the sort's buffer
// holds them (the bytes of a short last record beyond the end of the file are blanks)
// and leaves each record's key id in ids; shows the records to the visitor when there
// is one. Gives the data file's pages back now and then. Stops, false, as soon as the
// ranker holds more than keyLimit keys.
bool rankPass(const RecordFile& data, std::size_t keyOffset, std::size_t keyLength, std::uint64_t first,
              std::uint64_t count, KeyRanker& ranker, std::uint32_t* ids, RecordVisitor* visitor,
              std::uint64_t keyLimit) {
    const std::uint8_t* bytes = data.bytes().data();
    const std::uint64_t byteLength = data.byteLength();
    const std::size_t recordLength = data.recordLength();
    const std::uint64_t releaseEvery =
        std::max<std::uint64_t>((std::uint64_t{8} << 20) / recordLength, 1);
    constexpr std::uint64_t visitBlock = 4096;
    constexpr std::uint64_t readAhead = 2048;
    std::uint8_t cut[bufferSlotSize];
    std::uint64_t at = (first - 1) * recordLength + keyOffset;
    std::uint64_t mappedTo = 0; // bytes of the file whose pages are mapped in ahead
    const std::uint64_t passEnd = (first - 1 + count) * recordLength;
    std::uint64_t releasedTo = at - keyOffset;
    for (std::uint64_t s = 0; s < count; ++s, at += recordLength) {
        if (at + recordLength > mappedTo && mappedTo < byteLength) mappedTo = mapAhead(data, at, passEnd);
        // The file streams in faster when asked for well ahead of the key in hand.
        if (at + readAhead < byteLength) __builtin_prefetch(bytes + at + readAhead);
        if (at + keyLength <= byteLength) {
            ids[s] = ranker.add(bytes + at);
        } else {
            std::size_t present = at < byteLength ? static_cast<std::size_t>(byteLength - at) : 0;
            if (present > 0) std::memcpy(cut, bytes + at, present);
            std::memset(cut + present, ' ', keyLength - present);
            ids[s] = ranker.add(cut);
        }
        if (ids[s] >= keyLimit) {
            releaseStretch(data, releasedTo, at - keyOffset);
            return false;
        }
        if (visitor != nullptr && ((s + 1) % visitBlock == 0 || s + 1 == count)) {
            // Every record of the block lies whole in the file but perhaps the last.
            const std::uint64_t blockFirst = s - s % visitBlock;
            std::uint64_t whole = s + 1 - blockFirst;
            const std::uint64_t lastNumber = first + s;
            if (lastNumber * recordLength > byteLength) --whole;
            if (whole > 0) {
                visitor->visit(bytes + (first - 1 + blockFirst) * recordLength, ids + blockFirst,
                               static_cast<std::size_t>(whole));
            }
            if (blockFirst + whole < s + 1) visitor->visit(data.record(lastNumber).data(), ids + s, 1);
        }
        if ((s + 1) % releaseEvery == 0) {
            releaseStretch(data, releasedTo, at - keyOffset);
            releasedTo = at - keyOffset;
        }
    }
    return true;
}

// Passes this large have their keys ranked by two threads, half the pass each.
constexpr std::uint64_t rankInTwoFrom = std::uint64_t{1} << 14;

// rankPass, the second half of a large pass read by another thread with keys of its
// own, which then join the ranker's in the order a single reader would have met them.
bool rankPassInTwo(const RecordFile& data, std::size_t keyOffset, std::size_t keyLength,
                   std::uint64_t first, std::uint64_t count, KeyRanker& ranker, std::uint32_t* ids,
                   RecordVisitor* visitor, std::uint64_t keyLimit) {
    const std::uint64_t half = count / 2;
    std::unique_ptr<RecordVisitor> forked;
    if (count >= rankInTwoFrom && visitor != nullptr) forked = visitor->fork(first + half);
    if (count < rankInTwoFrom || (visitor != nullptr && forked == nullptr)) {
        return rankPass(data, keyOffset, keyLength, first, count, ranker, ids, visitor, keyLimit);
    }
    KeyRanker secondRanker(keyLength);
    std::exception_ptr failed;
    std::thread second;
    bool secondRanked = false;
    auto rankSecond = [&] {
        try {
            secondRanked = rankPass(data, keyOffset, keyLength, first + half, count - half, secondRanker,
                                    ids + half, forked.get(), keyLimit);
        } catch (...) {
            failed = std::current_exception();
        }
    };
    try {
        second = startWorkerThread(rankSecond);
    } catch (const std::system_error&) {
        rankSecond(); // no second thread to be had
    }
    bool firstRanked = false;
    try {
        firstRanked = rankPass(data, keyOffset, keyLength, first, half, ranker, ids, visitor, keyLimit);
    } catch (...) {
        if (second.joinable()) second.join();
        throw;
    }
    if (second.joinable()) second.join();
    if (failed) std::rethrow_exception(failed);
    if (!firstRanked || !secondRanked) return false;
    std::vector<std::uint32_t> idMap(secondRanker.distinctCount());
    for (std::uint32_t id = 0; id < idMap.size(); ++id) {
        idMap[id] = ranker.add(secondRanker.key(id));
        if (idMap[id] >= keyLimit) return false;
    }
    for (std::uint64_t s = half; s < count; ++s) ids[s] = idMap[ids[s]];
    if (visitor != nullptr) visitor->absorb(*forked, idMap);
    return true;
}

// What one pass leaves: its run of record numbers (the pass file) and, before a merge,
// its elements in key order for the merge's work file: the key id and slot when the
// ids hold over every pass (idsByRank given), otherwise each record with its slot.
struct PassOutput {
    const RecordFile& data;
    std::uint64_t first;      // record number of slot 0
    int entryWidth;
    std::uint8_t* run;        // room for the pass's index entries
    int workFile;             // -1: one pass, no merge
    std::vector<std::uint8_t>& workBlock;
    const std::vector<std::uint32_t>* idsByRank; // the key ids in key order
};

// The merge's elements of a pass in key order: each record as read by number, then its
// slot; slotAt(i) is the slot of the i-th record in key order.
template <typename SlotAt>
void writeWorkRecords(const PassOutput& out, std::uint64_t count, SlotAt slotAt,
                      const std::string& passFile) {
    const std::size_t recordLength = out.data.recordLength();
    const std::size_t stride = recordLength + 4;
    const std::size_t perBlock = out.workBlock.size() / stride;
    constexpr std::uint64_t ahead = 8;
    std::size_t filled = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        if (i + ahead < count) {
            __builtin_prefetch(out.data.bytes().data() +
                               ((out.first - 1) + slotAt(i + ahead)) * recordLength);
        }
        const std::uint32_t slot = slotAt(i);
        std::uint8_t* element = out.workBlock.data() + filled * stride;
        std::memcpy(element, out.data.record(out.first + slot).data(), recordLength);
        setElementSlot(element, stride, slot);
        if (++filled == perBlock) {
            writeAll(out.workFile, out.workBlock.data(), filled * stride, passFile);
            filled = 0;
        }
    }
    writeAll(out.workFile, out.workBlock.data(), filled * stride, passFile);
}

// A pass of many distinct keys, sorted with the keys themselves in its elements (as
// the sort's buffer holds them: blanks for the bytes a short last record lacks).
void sortPassByKeys(const PassOutput& out, std::size_t keyOffset, std::size_t keyLength,
                    std::uint64_t count, LargeBuffer<std::uint8_t>& elements, std::uint64_t perPass,
                    const std::string& passFile) {
    const std::size_t stride = keyElementStride(keyLength);
    elements.resize(perPass * stride);
    const std::uint8_t* bytes = out.data.bytes().data();
    const std::uint64_t byteLength = out.data.byteLength();
    const std::size_t recordLength = out.data.recordLength();
    const std::uint64_t releaseEvery =
        std::max<std::uint64_t>((std::uint64_t{8} << 20) / recordLength, 1);
    std::uint64_t at = (out.first - 1) * recordLength + keyOffset;
    for (std::uint64_t s = 0; s < count; ++s, at += recordLength) {
        if ((s + 1) % releaseEvery == 0) out.data.releasePages();
        std::uint8_t* element = elements.data() + s * stride;
        if (at + keyLength <= byteLength) {
            std::memcpy(element, bytes + at, keyLength);
        } else {
            std::size_t present = at < byteLength ? static_cast<std::size_t>(byteLength - at) : 0;
            if (present > 0) std::memcpy(element, bytes + at, present);
            std::memset(element + present, ' ', keyLength - present);
        }
        setElementSlot(element, stride, static_cast<std::uint32_t>(s));
    }
    quickSortKeys(elements.data(), count, stride, keyLength);
    auto slotAt = [&](std::uint64_t i) { return elementSlot(elements.data() + i * stride, stride); };
    const auto width = static_cast<std::size_t>(out.entryWidth);
    for (std::uint64_t i = 0; i < count; ++i) {
        putIndexEntry(out.run + i * width, static_cast<std::uint32_t>(out.first + slotAt(i)),
                      out.entryWidth);
    }
    if (out.workFile >= 0) writeWorkRecords(out, count, slotAt, passFile);
}

template <typename Element>
void orderPass(Element* elements, std::uint64_t count, const std::vector<std::uint32_t>& ranks,
               const std::uint32_t* ids, int slotBits, const PassOutput& out) {
    for (std::uint64_t s = 0; s < count; ++s) {
        elements[s] = static_cast<Element>(Element{ranks[ids[s]]} << slotBits | s);
    }
    quickSortPass(std::span<Element>(elements, count), slotBits);
    const Element slotMask = static_cast<Element>((Element{1} << slotBits) - 1);
    const auto width = static_cast<std::size_t>(out.entryWidth);
    for (std::uint64_t i = 0; i < count; ++i) {
        putIndexEntry(out.run + i * width,
                      static_cast<std::uint32_t>(out.first + (elements[i] & slotMask)), out.entryWidth);
    }
}

// Writes a sorted pass's elements to the merge's work file (none after one pass).
template <typename Element>
void writePassWork(const Element* elements, std::uint64_t count, int slotBits, const PassOutput& out,
                   const std::string& passFile) {
    const Element slotMask = static_cast<Element>((Element{1} << slotBits) - 1);
    if (out.workFile < 0) return;
    if (out.idsByRank != nullptr) {
        const std::size_t perBlock = out.workBlock.size() / 8;
        std::size_t filled = 0;
        for (std::uint64_t i = 0; i < count; ++i) {
            std::uint8_t* element = out.workBlock.data() + filled * 8;
            putIndexEntry(element, (*out.idsByRank)[elements[i] >> slotBits], 4);
            putIndexEntry(element + 4, static_cast<std::uint32_t>(elements[i] & slotMask), 4);
            if (++filled == perBlock) {
                writeAll(out.workFile, out.workBlock.data(), filled * 8, passFile);
                filled = 0;
            }
        }
        writeAll(out.workFile, out.workBlock.data(), filled * 8, passFile);
        return;
    }
    writeWorkRecords(
        out, count, [&](std::uint64_t i) { return static_cast<std::uint32_t>(elements[i] & slotMask); },
        passFile);
}

// Sorts a pass whose keys are ranked: its run in memory, its elements to the work file.
template <typename Element>
void sortPass(Element* elements, std::uint64_t count, const std::vector<std::uint32_t>& ranks,
              const std::uint32_t* ids, int slotBits, const PassOutput& out,
              const std::string& passFile) {
    orderPass(elements, count, ranks, ids, slotBits, out);
    writePassWork(elements, count, slotBits, out, passFile);
}

void writePassFile(const std::string& name, const void* run, std::size_t size) {
    int fd = -1;
    {
        TempFileCreation creating;
        fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    }
    if (fd < 0) throw FileFault::fromErrno(errno, name);
    FileCloser file(fd, name);
    writeAll(fd, run, size, name);
    file.close();
}

// The merge's work file (sort/pass_merge.h), in the work folder but without a name, so
// nothing is left of it whatever way the run ends.
int openWorkFile(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        throw FileFault::fromErrno(errno, passFileName(1));
    const std::string name = folder + "/$$PASS.WRK"; // a file system without unnamed files
    {
        // Made and unlinked at once, while no signal clean-up can come in between.
        TempFileCreation creating;
        fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) ::unlink(name.c_str());
    }
    if (fd < 0) throw FileFault::fromErrno(errno, passFileName(1));
    return fd;
}

// Runs one job at a time on a second thread while the caller goes on: the sort of one
// pass while the next pass's keys are read. wait() returns once the job has run, and
// throws what it threw. Without a second thread to be had, start() runs the job itself.
class PassWorker {
public:
    PassWorker() {
        try {
            thread_ = startWorkerThread([this] { serve(); });
        } catch (const std::system_error&) {
        }
    }
    ~PassWorker() {
        if (!thread_.joinable()) return;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    PassWorker(const PassWorker&) = delete;
    PassWorker& operator=(const PassWorker&) = delete;

    void start(std::function<void()> job) {
        if (!thread_.joinable()) {
            job();
            return;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            job_ = std::move(job);
        }
        wake_.notify_all();
    }

    void wait() {
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [this] { return !job_; });
        if (failed_) std::rethrow_exception(std::exchange(failed_, nullptr));
    }

private:
    void serve() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return job_ || stopping_; });
            if (!job_) return;
            lock.unlock();
            std::exception_ptr failed;
            try {
                job_();
            } catch (...) {
                failed = std::current_exception();
            }
            lock.lock();
            failed_ = failed;
            job_ = nullptr;
            done_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::function<void()> job_;
    std::exception_ptr failed_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace

SortedRecordFile& SortedRecordFile::operator=(SortedRecordFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

SortedRecordFile::~SortedRecordFile() {
    if (fd_ >= 0) ::close(fd_);
}

SortedOrder buildSortIndex(const SortRequest& request, StatusDisplay& display) {
    validate(request);
    const std::size_t keyOffset = static_cast<std::size_t>(request.keyStart - 1);
    const std::size_t keyLength = static_cast<std::size_t>(request.keyLength);

    RecordFile data(request.dataFile, static_cast<std::size_t>(request.recordLength));
    const std::uint64_t recordCount = data.recordCount();
    if (recordCount == 0) throw FileFault(request.dataFile + " holds no records");
    if (recordCount > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
        throw FileFault::of("Too many records", request.dataFile);
    }
    const std::string passPrefix = request.workFolder + "/$$PASS.";
    const auto passPathOf = [&passPrefix](std::uint64_t p) { return passPrefix + std::to_string(p); };
    SortCleanup cleanup(request.indexFile, passPrefix);
    const int width = indexEntryWidth(recordCount);

    const std::int64_t bufferSize = request.memoryFigure - sortMemoryReserve;
    std::int64_t bufferRecords = bufferRecordsFor(bufferSize);
    if (bufferRecords > static_cast<std::int64_t>(recordCount))
        bufferRecords = static_cast<std::int64_t>(recordCount);
    if (bufferRecords < 1) bufferRecords = 1;
    const std::uint64_t perPass = static_cast<std::uint64_t>(bufferRecords);
    const std::uint64_t passCount = recordCount / perPass + (recordCount % perPass != 0 ? 1 : 0);
    const std::uint64_t lastPassCount = recordCount - (passCount - 1) * perPass;

    display.printLine("");
    display.printLine("Bufsize is" + consoleNumber(bufferSize));
    display.printLine("Buffer will be REDIMed - 1 to" + consoleNumber(bufferRecords));
    display.printLine("There will be" + consoleNumber(static_cast<long long>(passCount)) + "pass(es).");

    KeyRanker ranker(keyLength);
    SortedOrder order;
    const bool lastKeyCut =
        (recordCount - 1) * data.recordLength() + keyOffset + keyLength > data.byteLength();
    RecordVisitor* visitor = lastKeyCut ? nullptr : request.visitor;
    // Before a merge the key ids hold over every pass while the distinct keys are few
    // enough: the work file then holds ids and slots, and the merge compares ranks. Not
    // when a key is cut short, as the merge compares that one as read by number.
    const std::uint64_t keyCap = std::max<std::uint64_t>(perPass / 4, 32768);
    bool sharedIds = passCount > 1 && !lastKeyCut;
    if (visitor != nullptr) visitor->begin(recordCount);
    std::optional<FileCloser> workFile;
    std::optional<FileCloser> recordsFile;
    {
        // The pass's key ids, then its elements when rank and slot fit in 32 bits.
        LargeBuffer<std::uint32_t> ids(perPass);
        LargeBuffer<std::uint64_t> wide;
        display.printLine("Buffer created OK");
        LargeBuffer<std::uint8_t> run(perPass * static_cast<std::size_t>(width));
        display.printLine("Index created OK");

        cleanup.passFiles(passCount);
        std::vector<std::uint8_t> workBlock;
        if (passCount > 1) {
            workFile.emplace(openWorkFile(request.workFolder), passPathOf(1));
            workBlock.resize(std::size_t{1} << 18);
        }
        PassOutput out{data, 1, width, run.data(), workFile ? workFile->get() : -1, workBlock, nullptr};
        // Sorts the pass of n records from out.first (its keys already ranked).
        auto sortLoaded = [&](std::uint64_t n, const std::string& passFile) {
            const std::vector<std::uint32_t>& ranks = ranker.ranks();
            out.idsByRank = sharedIds ? &ranker.idsInKeyOrder() : nullptr;
            const int slotBits = bitsFor(n - 1);
            const int rankBits = bitsFor(ranker.distinctCount() - 1);
            if (slotBits + rankBits <= 32) {
                sortPass(ids.data(), n, ranks, ids.data(), slotBits, out, passFile);
            } else {
                wide.resize(perPass);
                sortPass(wide.data(), n, ranks, ids.data(), slotBits, out, passFile);
            }
        };
        // A pass's own keys are ranked while they are not too many for it; beyond that
        // its elements hold the keys themselves.
        LargeBuffer<std::uint8_t> keyed;
        const auto ownKeyLimit = [](std::uint64_t n) { return std::max<std::uint64_t>(n / 4, 16384); };
        auto sortOwnPass = [&](std::uint64_t n, const std::string& passFile) {
            ranker.clear();
            if (rankPassInTwo(data, keyOffset, keyLength, out.first, n, ranker, ids.data(), nullptr,
                              ownKeyLimit(n))) {
                sortLoaded(n, passFile);
            } else {
                sortPassByKeys(out, keyOffset, keyLength, n, keyed, perPass, passFile);
            }
        };
        // While the passes share their key ids, each pass is sorted on the worker while
        // the next one's keys are read, in the other of two sets of tables. Its ranks
        // and ids in key order are copied for it, as the next pass brings more keys.
        LargeBuffer<std::uint32_t> otherIds;
        LargeBuffer<std::uint64_t> otherWide;
        LargeBuffer<std::uint8_t> otherRun;
        std::vector<std::uint32_t> passRanks[2], passOrder[2];
        std::optional<PassWorker> worker; // after what its jobs use: it finishes them first
        std::uint64_t releasedBefore = 1; // the first record whose pages may still be mapped
        if (sharedIds) worker.emplace();
        for (std::uint64_t p = 1; p <= passCount; ++p) {
            const std::uint64_t n = p < passCount ? perPass : lastPassCount;
            const std::string passPath = passPathOf(p);
            const bool second = sharedIds && p % 2 == 0;
            if (second) {
                otherIds.resize(perPass);
                otherRun.resize(perPass * static_cast<std::size_t>(width));
            }
            std::uint32_t* passIds = second ? otherIds.data() : ids.data();
            bool ranked = false;
            bool ownKeys = false; // the pass is to be sorted on its own keys after all
            // The shared ranks of this pass, copied for whichever thread sorts it.
            const int slot = second ? 1 : 0;
            const int slotBits = bitsFor(n - 1);
            bool narrow = true;
            LargeBuffer<std::uint64_t>& passWide = second ? otherWide : wide;
            PassOutput passOut = out;
            passOut.run = second ? otherRun.data() : run.data();
            passOut.idsByRank = &passOrder[slot];
            if (sharedIds) {
                ranked = rankPassInTwo(data, keyOffset, keyLength, out.first, n, ranker, passIds,
                                       visitor, keyCap);
                if (ranked) {
                    passRanks[slot] = ranker.ranks();
                    passOrder[slot] = ranker.idsInKeyOrder();
                    narrow = slotBits + bitsFor(ranker.distinctCount() - 1) <= 32;
                    if (!narrow) passWide.resize(perPass);
                }
                // Every other pass is put in order here while the worker sorts the one
                // before; only its writing waits for that one to be done.
                if (ranked && second) {
                    if (narrow) {
                        orderPass(passIds, n, passRanks[slot], passIds, slotBits, passOut);
                    } else {
                        orderPass(passWide.data(), n, passRanks[slot], passIds, slotBits, passOut);
                    }
                }
                worker->wait(); // the previous pass is sorted and its pass file written
                if (!ranked) {
                    // Too many keys to share: the passes so far leave their records in the
                    // work file after all (their pass files stand), and so do the rest.
                    sharedIds = false;
                    visitor = nullptr;
                    ownKeys = true;
                    const std::uint64_t reached = out.first;
                    if (::ftruncate(workFile->get(), 0) != 0)
                        throw FileFault::fromErrno(errno, passFileName(1));
                    if (::lseek(workFile->get(), 0, SEEK_SET) != 0)
                        throw FileFault::fromErrno(errno, passFileName(1));
                    for (out.first = 1; out.first < reached; out.first += perPass) {
                        sortOwnPass(perPass, passPathOf((out.first - 1) / perPass + 1));
                    }
                }
            }
            display.printLine("Records this pass  :" + consoleNumber(static_cast<long long>(n)));
            display.printLine("Loading pass number:" + consoleNumber(static_cast<long long>(p)));
            if (!sharedIds && !ownKeys) {
                ranker.clear();
                ranked = rankPassInTwo(data, keyOffset, keyLength, out.first, n, ranker, ids.data(),
                                       visitor, ownKeyLimit(n));
                if (!ranked) visitor = nullptr;
            }
            display.printLine("Sorting pass number:" + consoleNumber(static_cast<long long>(p)));
            if (ranked && sharedIds && second) {
                if (narrow) {
                    writePassWork(passIds, n, slotBits, passOut, passPath);
                } else {
                    writePassWork(passWide.data(), n, slotBits, passOut, passPath);
                }
                writePassFile(passPath, passOut.run, n * static_cast<std::size_t>(width));
            } else if (ranked && sharedIds) {
                worker->start(
                    [&, n, slot, slotBits, narrow, passIds, passOut, passPath, &passWide = passWide] {
                        if (narrow) {
                            sortPass(passIds, n, passRanks[slot], passIds, slotBits, passOut, passPath);
                        } else {
                            sortPass(passWide.data(), n, passRanks[slot], passIds, slotBits, passOut,
                                     passPath);
                        }
                        writePassFile(passPath, passOut.run, n * static_cast<std::size_t>(width));
                    });
            } else {
                if (ranked) {
                    sortLoaded(n, passPath);
                } else if (ownKeys) {
                    sortOwnPass(n, passPath);
                } else {
                    sortPassByKeys(out, keyOffset, keyLength, n, keyed, perPass, passPath);
                }
                writePassFile(passPath, run.data(), n * static_cast<std::size_t>(width));
            }
            out.first += n;
            // The pages read are given back every 4 MB or so of the file, not after every
            // small pass: each giving back interrupts the other thread's processor too.
            if ((out.first - releasedBefore) * data.recordLength() >= (std::uint64_t{4} << 20) ||
                p == passCount) {
                data.releasePages();
                releasedBefore = out.first;
            }
        }
        if (worker) worker->wait();
        if (visitor != nullptr) order.idsInKeyOrder = ranker.idsInKeyOrder();
    }
    std::vector<std::uint32_t> idRanks;
    if (sharedIds) idRanks = ranker.ranks();

    if (passCount > 1) {
        MergeRequest merge;
        merge.indexFile = request.indexFile;
        merge.workFile = workFile->get();
        merge.recordLength = data.recordLength();
        merge.keyOffset = keyOffset;
        merge.keyLength = keyLength;
        merge.entryWidth = width;
        merge.passCounts.assign(passCount, perPass);
        merge.passCounts.back() = lastPassCount;
        merge.memoryBudget =
            static_cast<std::uint64_t>(std::max<std::int64_t>(bufferSize, std::int64_t{1} << 16));
        if (sharedIds) {
            merge.idRanks = &idRanks;
        } else if (request.keepSortedOrder) {
            recordsFile.emplace(openWorkFile(request.workFolder), passPathOf(1));
            merge.recordsFile = recordsFile->get();
        }
        mergePasses(merge, display);
        workFile->close();
        display.endProgress();
    } else {
        const std::string pass = passPathOf(1);
        if (std::rename(pass.c_str(), request.indexFile.c_str()) != 0) {
            throw FileFault::fromErrno(errno, request.indexFile);
        }
    }

    display.printLine("");
    // After one pass its file took the index file's name; after a merge every pass
    // file is there, and only these names are removed.
    if (passCount > 1) {
        display.printLine("Deleting the pass files...");
        for (std::uint64_t p = 1; p <= passCount; ++p) {
            if (::unlink(passPathOf(p).c_str()) != 0 && errno != ENOENT) throw FileFault::fromErrno(errno, passPathOf(p));
        }
    }
    display.printLine("Erasing the work arrays...");
    cleanup.succeeded();
    if (recordsFile) order.records = SortedRecordFile(recordsFile->release());
    return order;
}

} // namespace boxtally
