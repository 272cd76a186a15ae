/*
 * Merges the sorted passes, which lie one after another in the open work file, into the index file
 * by a heap merge over the passes. Each pass gets a cursor and a block of its elements in memory,
 * refilled by pread as it empties. The heap holds one entry per pass that has elements left. The
 * smallest head is written as its record number (the pass's first record plus the head's slot) to
 * a buffered index, and with a records file its record bytes go there too. Progress shows every
 * 256th record and at the last.
 */
#include "sort/pass_merge.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include "platform/file_fault.h"
#include "platform/status_display.h"
#include "sort/file_utils.h"

namespace boxtally {
namespace {

// The progress from k / count held as a single-precision real; the products with
// 70 and 100 are exact in double precision, so nothing is rounded twice.
void showMergeProgress(StatusDisplay& display, std::uint64_t k, std::uint64_t count) {
    // The bar rounds halves to even under the default rounding mode. For k = 1 of 4, fraction 0.25
    // gives bar 17.5 → 18 and percent 25; for k = 3 of 4, 52.5 → 52 and 75.
    float fraction = static_cast<float>(static_cast<double>(k) / static_cast<double>(count));
    double bar = std::nearbyint(static_cast<double>(fraction) * 70.0); // halves to even
    double percent = std::floor(static_cast<double>(fraction) * 100.0);
    display.showProgress(static_cast<int>(bar), static_cast<int>(percent));
}

// Reads exactly size bytes at offset, looping because pread may return fewer bytes; an interrupted
// call is retried.
void readAt(int fd, std::uint8_t* into, std::size_t size, std::uint64_t offset,
            const std::string& name) {
    while (size > 0) {
        ssize_t got = ::pread(fd, into, size, static_cast<off_t>(offset));
        if (got < 0) {
            if (errno == EINTR) continue;
            throw FileFault::fromErrno(errno, name);
        }
        // End of file before size bytes: the work file is shorter than the pass counts say.
        if (got == 0) throw FileFault::of("Pass file damaged", name);
        into += got;
        size -= static_cast<std::size_t>(got);
        offset += static_cast<std::uint64_t>(got);
    }
}

// Pass p's unread part of the work file and its block of heads in memory.
struct PassCursor {
    std::uint64_t firstRecord = 0; // record number of slot 0
    std::uint64_t nextOffset = 0;  // work file bytes not yet read
    std::uint64_t unread = 0;      // elements not yet read into the block
    // left counts what the merge still has to write, while unread counts what is still on disk;
    // while left > 0 after a take, an emptied block always has unread > 0 to refill from.
    std::uint64_t left = 0;        // elements not yet written to the index, head included
    std::uint8_t* block = nullptr;
    std::size_t position = 0; // the head's element in the block
    std::size_t filled = 0;
};

} // namespace

std::string passFileName(std::uint64_t pass) { return "$$PASS." + std::to_string(pass); }

void mergePasses(const MergeRequest& request, StatusDisplay& display) {
    const std::size_t passCount = request.passCounts.size();
    const std::size_t recordLength = request.recordLength;
    const bool ranked = request.idRanks != nullptr;
    // Ranked elements are a 4-byte key id and a 4-byte slot; otherwise the record bytes and a
    // 4-byte slot, e.g. 60-byte records give 64-byte elements.
    const std::size_t stride = ranked ? 8 : recordLength + 4;
    const std::size_t keyOffset = request.keyOffset;
    const std::size_t keyLength = request.keyLength;
    const std::size_t width = static_cast<std::size_t>(request.entryWidth);
    std::uint64_t recordCount = 0;
    for (std::uint64_t count : request.passCounts) recordCount += count;

    display.printLine("Merging multiple passes...");
    // No O_TRUNC: the index is written from byte 0 over any existing contents.
    int indexFd = ::open(request.indexFile.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (indexFd < 0) throw FileFault::fromErrno(errno, request.indexFile);
    FileCloser index(indexFd, request.indexFile);

    display.printLine("Opening all the pass files...");
    // The budget is split evenly over the passes, with at least one element each, and no block is
    // larger than the biggest pass: 1,000,000 bytes, 4 passes and stride 64 give 3906 elements,
    // cut to 1000 if no pass holds more.
    const std::uint64_t perPass =
        std::max<std::uint64_t>(request.memoryBudget / (passCount * stride), 1);
    const std::size_t blockElements = static_cast<std::size_t>(std::min<std::uint64_t>(
        perPass, *std::max_element(request.passCounts.begin(), request.passCounts.end())));
    std::vector<std::uint8_t> blocks(passCount * blockElements * stride);
    std::vector<PassCursor> cursors(passCount);
    auto refill = [&](std::size_t p) {
        PassCursor& cursor = cursors[p];
        std::size_t take =
            static_cast<std::size_t>(std::min<std::uint64_t>(cursor.unread, blockElements));
        readAt(request.workFile, cursor.block, take * stride, cursor.nextOffset, passFileName(p + 1));
        cursor.nextOffset += take * stride;
        cursor.unread -= take;
        cursor.position = 0;
        cursor.filled = take;
    };
    std::uint64_t offset = 0;
    // Record numbers count from 1 across the whole file: passes of 100, 100 and 50 start at
    // records 1, 101 and 201, and at work file offsets 0, 100·stride and 200·stride.
    std::uint64_t first = 1;
    for (std::size_t p = 0; p < passCount; ++p) {
        PassCursor& cursor = cursors[p];
        cursor.firstRecord = first;
        cursor.nextOffset = offset;
        cursor.unread = cursor.left = request.passCounts[p];
        cursor.block = blocks.data() + p * blockElements * stride;
        // Loads each pass's first block so that every head is valid before the heap is built.
        refill(p);
        offset += request.passCounts[p] * stride;
        first += request.passCounts[p];
    }

    // A min-heap of the passes on (head key, pass number): it picks what a scan over
    // the heads would pick, in log P comparisons instead of P - 1.
    auto head = [&](std::uint32_t p) { return cursors[p].block + cursors[p].position * stride; };
    auto byKey = [&](std::uint32_t a, std::uint32_t b) {
        int c = std::memcmp(head(a) + keyOffset, head(b) + keyOffset, keyLength);
        // Among equal keys the lower pass number wins, which keeps equal keys in pass order.
        return c < 0 || (c == 0 && a < b);
    };
    // With ranks the heap holds each pass's (head rank, pass number) as one number.
    auto rankKey = [&](std::uint32_t p) {
        // Rank in the high half, pass in the low half: one integer comparison orders by rank, then
        // pass.
        return std::uint64_t{(*request.idRanks)[getIndexEntry(head(p), 4)]} << 32 | p;
    };

    display.printLine("Please Wait...");
    display.printLine("Merging Final Index File - ");
    display.printLine(consoleNumber(static_cast<long long>(recordCount)) + " records to write.");
    display.startProgress();

    // Output buffers of 65,536 index entries and 4096 records, each written out whole when full.
    std::vector<std::uint8_t> out((std::size_t{1} << 16) * width);
    std::size_t filled = 0;
    // Ranked elements carry no record bytes, so no records are written then.
    const bool withRecords = request.recordsFile >= 0 && !ranked;
    std::vector<std::uint8_t> records(withRecords ? (std::size_t{1} << 12) * recordLength : 0);
    std::size_t recordsFilled = 0;
    const std::string recordsName = passFileName(1);
    // Writes the head of the chosen pass to the index (and its record to the records
    // file); moves the pass on and says whether it has a head left.
    auto take = [&](std::uint32_t chosen) {
        PassCursor& cursor = cursors[chosen];
        // The slot counts from 0 within its pass: slot 7 of a pass starting at record 101 gives
        // record 108. A slot beyond the pass's count means a damaged pass.
        std::uint64_t record = cursor.firstRecord + elementSlot(head(chosen), stride);
        if (record >= cursor.firstRecord + request.passCounts[chosen]) {
            throw FileFault::of("Pass file damaged", passFileName(chosen + 1));
        }
        putIndexEntry(out.data() + filled, static_cast<std::uint32_t>(record), request.entryWidth);
        filled += width;
        if (filled == out.size()) {
            writeAll(index.get(), out.data(), filled, request.indexFile);
            filled = 0;
        }
        if (withRecords) {
            std::memcpy(records.data() + recordsFilled, head(chosen), recordLength);
            recordsFilled += recordLength;
            if (recordsFilled == records.size()) {
                writeAll(request.recordsFile, records.data(), recordsFilled, recordsName);
                recordsFilled = 0;
            }
        }
        // An exhausted pass is neither advanced nor refilled; its cursor is left as it is.
        if (--cursor.left == 0) return false;
        if (++cursor.position == cursor.filled) refill(chosen);
        return true;
    };
    // A min-heap of `Entry`s ordered by `less`, on the passes' heads.
    auto merge = [&](auto less, auto entryOf, auto passOf) {
        using Entry = decltype(entryOf(std::uint32_t{0}));
        std::vector<Entry> heap(passCount);
        // Every pass starts in the heap, since each holds at least one record.
        for (std::size_t p = 0; p < passCount; ++p) heap[p] = entryOf(static_cast<std::uint32_t>(p));
        auto siftDown = [&](std::size_t i) {
            const std::size_t size = heap.size();
            Entry moving = heap[i];
            for (;;) {
                std::size_t child = 2 * i + 1;
                if (child >= size) break;
                if (child + 1 < size && less(heap[child + 1], heap[child])) ++child;
                if (!less(heap[child], moving)) break;
                heap[i] = heap[child];
                i = child;
            }
            heap[i] = moving;
        };
        // Bottom-up heap build from the last parent down; the i-- > 0 form also copes with a heap
        // of 0 or 1 entries.
        for (std::size_t i = heap.size() / 2; i-- > 0;) siftDown(i);
        for (std::uint64_t k = 1; k <= recordCount; ++k) {
            if (k % 256 == 0 || k == recordCount) showMergeProgress(display, k, recordCount);
            const std::uint32_t chosen = passOf(heap.front());
            if (take(chosen)) {
                // Same pass, new head: its entry is re-sifted from the root.
                heap.front() = entryOf(chosen);
            } else {
                // The finished pass is replaced by the last entry, which is then sifted down from
                // the root.
                heap.front() = heap.back();
                heap.pop_back();
                if (heap.empty()) break;
            }
            siftDown(0);
        }
    };
    if (!ranked) {
        merge(byKey, [](std::uint32_t p) { return p; }, [](std::uint32_t p) { return p; });
    } else {
        // The same heap on (head rank, pass number) held as one number, the loop
        // written out with its values at hand: it runs once for every record.
        const std::uint32_t* idRanks = request.idRanks->data();
        // The vector keeps its length; size marks the live part, so removals only shrink size.
        std::vector<std::uint64_t> heap(passCount);
        for (std::size_t p = 0; p < passCount; ++p) heap[p] = rankKey(static_cast<std::uint32_t>(p));
        std::size_t size = passCount;
        auto siftDown = [&heap, &size](std::size_t i) {
            const std::uint64_t moving = heap[i];
            for (;;) {
                std::size_t child = 2 * i + 1;
                if (child >= size) break;
                if (child + 1 < size && heap[child + 1] < heap[child]) ++child;
                // Stops on ties too; packed entries are never equal anyway, since the pass numbers
                // differ.
                if (heap[child] >= moving) break;
                heap[i] = heap[child];
                i = child;
            }
            heap[i] = moving;
        };
        for (std::size_t i = size / 2; i-- > 0;) siftDown(i);
        std::uint8_t* entries = out.data();
        const std::size_t entriesEnd = out.size();
        for (std::uint64_t k = 1; k <= recordCount; ++k) {
            if (k % 256 == 0 || k == recordCount) showMergeProgress(display, k, recordCount);
            // The low 32 bits of the root are the pass number.
            const auto chosen = static_cast<std::uint32_t>(heap[0]);
            PassCursor& cursor = cursors[chosen];
            const std::uint8_t* element = cursor.block + cursor.position * 8;
            const std::uint64_t record = cursor.firstRecord + getIndexEntry(element + 4, 4);
            if (record >= cursor.firstRecord + request.passCounts[chosen]) {
                throw FileFault::of("Pass file damaged", passFileName(chosen + 1));
            }
            putIndexEntry(entries + filled, static_cast<std::uint32_t>(record), request.entryWidth);
            filled += width;
            if (filled == entriesEnd) {
                writeAll(index.get(), entries, filled, request.indexFile);
                filled = 0;
            }
            if (--cursor.left == 0) {
                // The last live entry moves to the root; when none is left the merge ends.
                heap[0] = heap[--size];
                if (size == 0) break;
            } else {
                if (++cursor.position == cursor.filled) refill(chosen);
                element = cursor.block + cursor.position * 8;
                heap[0] = std::uint64_t{idRanks[getIndexEntry(element, 4)]} << 32 | chosen;
            }
            siftDown(0);
        }
    }
    // Writes the partial last buffer (possibly empty), closes the index, then flushes the records.
    writeAll(index.get(), out.data(), filled, request.indexFile);
    index.close();
    if (withRecords) writeAll(request.recordsFile, records.data(), recordsFilled, recordsName);
}

} // namespace boxtally
