#include "sort/index_sort.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/file_fault.h"
#include "platform/record_file.h"
#include "platform/status_display.h"
#include "platform/temp_files.h"
#include "sort/file_utils.h"
#include "sort/pass_merge.h"
#include "sort/quick_sort_pass.h"

namespace boxtally {
namespace {

constexpr const char* passPrefix = "$$PASS.";

// The sort's temporary files, removed when it stops on a fault: the pass files
// (registered for the signal handler while they may exist) and the index file. The
// index file is not registered here: its callers register it for the whole time
// they use it (TempFileGuard), and a registration of ours would be forgotten with theirs.
class SortCleanup {
public:
    explicit SortCleanup(std::string indexFile) : indexFile_(std::move(indexFile)) {}
    ~SortCleanup() {
        if (!succeeded_) {
            for (std::uint64_t p = 1; p <= passCount_; ++p) ::unlink(passFileName(p).c_str());
            ::unlink(indexFile_.c_str());
        }
        if (passCount_ > 0) TempFiles::forget(passPrefix);
    }
    SortCleanup(const SortCleanup&) = delete;
    SortCleanup& operator=(const SortCleanup&) = delete;

    void passFiles(std::uint64_t count) {
        passCount_ = count;
        TempFiles::addNumbered(passPrefix, static_cast<long>(count));
    }
    void succeeded() { succeeded_ = true; }

private:
    std::string indexFile_;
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
    if (2 * remainder > bufferSlotSize || (2 * remainder == bufferSlotSize && quotient % 2 != 0)) ++quotient;
    return quotient;
}

void validate(const SortRequest& request) {
    if (request.recordLength < 1 || request.keyStart < 1 || request.keyLength < 0 ||
        request.keyStart - 1 + request.keyLength > std::min<int>(request.recordLength, bufferSlotSize)) {
        throw std::invalid_argument("sort key outside the record's first 64 bytes");
    }
}

// Fills the elements of a pass (records first .. first + count - 1): each key as the
// sort's buffer holds it (the bytes of a short last record beyond the end of the
// file are blanks) and its slot. Gives the data file's pages back now and then.
void loadPass(const RecordFile& data, std::size_t keyOffset, std::size_t keyLength, std::uint64_t first,
              std::uint64_t count, std::uint8_t* elements, std::size_t stride) {
    const std::uint8_t* bytes = data.bytes().data();
    const std::uint64_t byteLength = data.byteLength();
    const std::size_t recordLength = data.recordLength();
    const std::uint64_t releaseEvery = std::max<std::uint64_t>((std::uint64_t{8} << 20) / recordLength, 1);
    std::uint64_t at = (first - 1) * recordLength + keyOffset;
    for (std::uint64_t s = 0; s < count; ++s, at += recordLength) {
        std::uint8_t* element = elements + s * stride;
        if (at + keyLength <= byteLength) {
            std::memcpy(element, bytes + at, keyLength);
        } else {
            std::size_t present = at < byteLength ? static_cast<std::size_t>(byteLength - at) : 0;
            if (present > 0) std::memcpy(element, bytes + at, present);
            std::memset(element + present, ' ', keyLength - present);
        }
        setElementSlot(element, stride, static_cast<std::uint32_t>(s));
        if ((s + 1) % releaseEvery == 0) data.releasePages();
    }
    data.releasePages();
}

void writePassFile(const std::string& name, const void* run, std::size_t size) {
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) throw FileFault::fromErrno(errno, name);
    FileCloser file(fd, name);
    writeAll(fd, run, size, name);
    file.close();
}

// The merge's work file (sort/pass_merge.h), in the current folder but without a
// name, so nothing is left of it whatever way the run ends.
int openWorkFile() {
    int fd = ::open(".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        throw FileFault::fromErrno(errno, passFileName(1));
    const char* name = "$$PASS.WRK"; // a file system without unnamed files
    fd = ::open(name, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) throw FileFault::fromErrno(errno, passFileName(1));
    ::unlink(name);
    return fd;
}

} // namespace

void buildSortIndex(const SortRequest& request, StatusDisplay& display) {
    validate(request);
    const std::size_t keyOffset = static_cast<std::size_t>(request.keyStart - 1);
    const std::size_t keyLength = static_cast<std::size_t>(request.keyLength);

    RecordFile data(request.dataFile, static_cast<std::size_t>(request.recordLength));
    const std::uint64_t recordCount = data.recordCount();
    if (recordCount == 0) throw FileFault(request.dataFile + " holds no records");
    if (recordCount > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
        throw FileFault::of("Too many records", request.dataFile);
    }
    SortCleanup cleanup(request.indexFile);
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

    const std::size_t stride = sortElementStride(keyLength);
    std::optional<FileCloser> workFile;
    {
        std::vector<std::uint8_t> elements(perPass * stride);
        display.printLine("Buffer created OK");
        std::vector<std::uint8_t> run(perPass * static_cast<std::size_t>(width));
        display.printLine("Index created OK");

        cleanup.passFiles(passCount);
        if (passCount > 1) workFile.emplace(openWorkFile(), passFileName(1));
        // The one record whose key the file may cut short: the merge reads it by
        // number, with zero bytes where the sort's buffer has blanks.
        const bool lastKeyCut =
            (recordCount - 1) * data.recordLength() + keyOffset + keyLength > data.byteLength();
        std::uint64_t first = 1;
        for (std::uint64_t p = 1; p <= passCount; ++p) {
            const std::uint64_t n = p < passCount ? perPass : lastPassCount;
            display.printLine("Records this pass  :" + consoleNumber(static_cast<long long>(n)));
            display.printLine("Loading pass number:" + consoleNumber(static_cast<long long>(p)));
            loadPass(data, keyOffset, keyLength, first, n, elements.data(), stride);
            display.printLine("Sorting pass number:" + consoleNumber(static_cast<long long>(p)));
            quickSortPass(elements.data(), n, stride, keyLength);
            for (std::uint64_t i = 0; i < n; ++i) {
                std::uint64_t record = first + elementSlot(elements.data() + i * stride, stride);
                putIndexEntry(run.data() + i * static_cast<std::size_t>(width),
                              static_cast<std::uint32_t>(record), width);
            }
            const std::string passFile = passFileName(p);
            writePassFile(passFile, run.data(), n * static_cast<std::size_t>(width));
            if (workFile) {
                if (p == passCount && lastKeyCut) {
                    for (std::uint64_t i = 0; i < n; ++i) {
                        std::uint8_t* element = elements.data() + i * stride;
                        if (elementSlot(element, stride) != n - 1) continue;
                        std::memcpy(element, data.record(recordCount).data() + keyOffset, keyLength);
                        break;
                    }
                }
                writeAll(workFile->get(), elements.data(), n * stride, passFile);
            }
            first += n;
        }
    }

    if (passCount > 1) {
        MergeRequest merge;
        merge.indexFile = request.indexFile;
        merge.workFile = workFile->get();
        merge.stride = stride;
        merge.keyLength = keyLength;
        merge.entryWidth = width;
        merge.passCounts.assign(passCount, perPass);
        merge.passCounts.back() = lastPassCount;
        merge.memoryBudget =
            static_cast<std::uint64_t>(std::max<std::int64_t>(bufferSize, std::int64_t{1} << 16));
        mergePasses(merge, display);
        workFile->close();
        display.endProgress();
    } else {
        const std::string pass = passFileName(1);
        if (std::rename(pass.c_str(), request.indexFile.c_str()) != 0) {
            throw FileFault::fromErrno(errno, request.indexFile);
        }
    }

    display.printLine("");
    if (fileExists(std::string(passPrefix) + "*")) {
        display.printLine("Deleting the pass files...");
        deleteMatching(std::string(passPrefix) + "*");
    }
    display.printLine("Erasing the work arrays...");
    cleanup.succeeded();
}

} // namespace boxtally
