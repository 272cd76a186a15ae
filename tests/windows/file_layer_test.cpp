// The Windows side of the file layer: the record reader, the sort's work files and
// folder, the temporary files' registry, names found whatever their case, and the
// system's errors as the faults the program reports on Linux.
#include <gtest/gtest.h>

#include <windows.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_fault.h"
#include "platform/path_lookup.h"
#include "platform/record_reader.h"
#include "platform/temp_files.h"
#include "platform/windows/windows_errors.h"
#include "platform/work_file.h"
#include "platform/work_folder.h"
#include "tests/windows/scratch_folder.h"

using namespace boxtally;
using namespace boxtally::windows_testing;
namespace fs = std::filesystem;

namespace {

// Bytes that differ from their neighbours, so that a misplaced block shows.
std::string numberedBytes(std::size_t size) {
    std::string bytes(size, '\0');
    // The modulo binds before the addition, so each byte is 1 + (7i mod 251), in the range 1 to
    // 251. A byte is never zero, so zero padding stands out. For example, i = 0 gives 1, i = 1
    // gives 8, and i = 36 gives 1 + (252 mod 251) = 2.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(1 + i * 7 % 251);
    return bytes;
}

std::string readRecords(RecordReader& reader, std::uint64_t first, std::uint64_t count) {
    std::string bytes;
    // read hands the records over in blocks through the callback. Joining the blocks rebuilds the
    // bytes in file order.
    reader.read(first, count, [&](std::span<const std::uint8_t> block) {
        bytes.append(reinterpret_cast<const char*>(block.data()), block.size());
    });
    return bytes;
}

// ---- The record reader

TEST(RecordReader, CountsRoundedRecordsAndPadsAShortLastOneWithZeros) {
    ScratchFolder here;
    struct Case {
        std::size_t bytes;
        std::uint64_t records;
    };
    // Records of 4 bytes: a part under half is dropped, over half kept, a half to even.
    for (const Case c :
         {Case{0, 0}, Case{8, 2}, Case{9, 2}, Case{10, 2}, Case{11, 3}, Case{14, 4}}) {
        const std::string content = numberedBytes(c.bytes);
        writeFile("TEAM93.STS", content);
        // The file was written as TEAM93.STS. Opening it by its lowercase name must still find it.
        RecordReader reader("team93.sts", 4);  // found whatever its letter case
        EXPECT_EQ(reader.byteLength(), c.bytes);
        ASSERT_EQ(reader.recordCount(), c.records) << c.bytes << " bytes";
        std::string expected = content;
        // A kept partial record is filled out with zeros. For example, 11 bytes read back as 12,
        // with byte 12 zero.
        expected.resize(c.records * 4, '\0');
        EXPECT_EQ(readRecords(reader, 1, c.records), expected) << c.bytes << " bytes";
    }
}

TEST(RecordReader, ReadsAFileOfManyBlocksFromAnyRecord) {
    ScratchFolder here;
    const std::string content = numberedBytes(300 * 1000);  // 3000 records, 5 blocks of 655
    writeFile("TEAM93.STB", content);
    RecordReader reader("TEAM93.STB", 100);
    EXPECT_EQ(readRecords(reader, 1, 3000), content);
    // Record 650 starts at byte 649 × 100. Ten records take 1000 bytes, and the range crosses from
    // the first block, which ends at record 655, into the second.
    EXPECT_EQ(readRecords(reader, 650, 10), content.substr(649 * 100, 1000));
}

TEST(RecordReader, RefusesWhatIsNoRegularFile) {
    ScratchFolder here;
    fs::create_directory("Seasons");
    struct Case {
        const char* path;
        const char* message;
    };
    for (const Case c :
         {Case{"MISSING.STS", "File not found: MISSING.STS"},
          Case{"nowhere\\TEAM93.STS", "File not found: nowhere\\TEAM93.STS"},
          Case{"seasons", "Is a directory: seasons"}, Case{"NUL", "Not a regular file: NUL"}}) {
        // Each path must be refused when the reader is built, before any read, with the message
        // given.
        EXPECT_EQ(faultOf([&] { RecordReader reader(c.path, 4); }), c.message);
    }
}

TEST(RecordReader, AFileCutShortSinceItWasOpenedIsAFault) {
    ScratchFolder here;
    writeFile("TEAM93.STP", numberedBytes(400));
    // The file opens at 400 bytes, which is 10 records of 40.
    RecordReader reader("TEAM93.STP", 40);
    // Another program cuts the file while the run reads it: the reader shares writing.
    HANDLE other = CreateFileW(L"TEAM93.STP", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    LARGE_INTEGER cut{};
    cut.QuadPart = 100;
    // Moving to byte 100 and setting the end there cuts the file to 100 bytes, 2.5 records.
    SetFilePointerEx(other, cut, nullptr, FILE_BEGIN);
    ASSERT_TRUE(SetEndOfFile(other));
    CloseHandle(other);
    // The first two records (80 bytes) still lie inside the cut file. Asking for all ten runs past
    // its end and is refused.
    EXPECT_EQ(readRecords(reader, 1, 2).size(), 80u);
    EXPECT_EQ(faultOf([&] { readRecords(reader, 1, 10); }),
              "File cut short while it was read: TEAM93.STP");
}

// ---- The sort's work files and folder

TEST(WorkFile, ReadsBackAnywhereWhileAppendingGoesOnAtTheEnd) {
    ScratchFolder here;
    fs::create_directory("work");
    WorkFile file("work", "$$PASS");
    EXPECT_EQ(file.name(), "work/$$PASS");
    char into[16] = {};
    file.append("abcdef", 6);
    file.readAt(2, into, 3);
    EXPECT_EQ(std::string(into, 3), "cde");
    // Appending always goes to the end, even right after a read at offset 2, so the file reads
    // back as "abcdefgh".
    file.append("gh", 2);  // after a read in the middle
    file.readAt(0, into, 8);
    EXPECT_EQ(std::string(into, 8), "abcdefgh");
    EXPECT_EQ(file.size(), 8u);
    // Offset 6 plus 4 bytes needs byte 10 of 8. A read past the end is refused, not cut short.
    EXPECT_EQ(faultOf([&] { file.readAt(6, into, 4); }), "Pass file damaged: work/$$PASS");

    // discard empties the file to size 0 but keeps it usable for new appends.
    file.discard();
    EXPECT_EQ(file.size(), 0u);
    file.append("xy", 2);
    file.readAt(0, into, 2);
    EXPECT_EQ(std::string(into, 2), "xy");
    // Nothing of before the discard is left behind the new bytes.
    EXPECT_EQ(faultOf([&] { file.readAt(0, into, 3); }), "Pass file damaged: work/$$PASS");
}

TEST(WorkFile, TwoOfOneNameLiveSideBySideAndLeaveNothingBehind) {
    ScratchFolder here;
    fs::create_directory("work");
    {
        WorkFile first("work", "index");
        WorkFile second("work", "index");
        // 1.5 MiB is more than the file's buffer. The read of the last four bytes must therefore
        // see data both flushed and still buffered.
        const std::string big = numberedBytes(1536 * 1024);  // more than the buffer
        first.append(big.data(), big.size());
        second.append("2", 1);
        char into[4] = {};
        first.readAt(big.size() - 4, into, 4);
        EXPECT_EQ(std::string(into, 4), big.substr(big.size() - 4));
        second.readAt(0, into, 1);
        EXPECT_EQ(into[0], '2');
    }
    // Two work files of one name live side by side, and both are gone once they go out of scope.
    EXPECT_EQ(namesIn("work"), std::vector<std::string>{});
}

// The work files go straight into the base folder and are gone with their handles.
TEST(WorkFolder, IsTheBaseItselfAndItsWorkFilesLeaveNothing) {
    ScratchFolder here;
    fs::create_directory("base");
    for (const char* typed : {"base", "base\\", "base/"}) {
        // A trailing separator of either kind is dropped, so all three spellings give the path
        // "base".
        WorkFolder folder(typed);
        EXPECT_EQ(folder.path(), "base") << typed;
        {
            WorkFile work(folder.path(), "$$PASS");
            work.append("runs", 4);
            // Even a file flushed to disk leaves nothing behind once its object is gone.
            work.flush();
        }
        EXPECT_EQ(namesIn("base"), std::vector<std::string>{}) << typed;
    }
}

TEST(WorkFolder, AMissingBaseIsAFaultAndIsNeverMade) {
    ScratchFolder here;
    writeFile("FILE.TXT", "x");
    // A missing name, a regular file and the empty string are all refused with the same message.
    // The folder is never created.
    for (const char* base : {"nowhere", "FILE.TXT", ""}) {
        EXPECT_EQ(faultOf([&] { WorkFolder folder(base); }),
                  "No such folder: " + std::string(base));
    }
    EXPECT_FALSE(fs::exists("nowhere"));
}

// The environment variable set (or removed, for "") while the object lives.
class VariableSet {
public:
    // The old value is saved, if there was one. On the Microsoft runtime, _putenv_s with an empty
    // value removes the variable.
    VariableSet(const char* name, const char* value) : name_(name) {
        if (const char* before = std::getenv(name)) previous_ = before;
        _putenv_s(name, value);
    }
    // Putting back the empty string removes the variable again when it had no value before.
    ~VariableSet() { _putenv_s(name_, previous_.value_or("").c_str()); }
    VariableSet(const VariableSet&) = delete;
    VariableSet& operator=(const VariableSet&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object. String literals do.
    const char* name_;
    std::optional<std::string> previous_;
};

TEST(WorkFolder, BaseIsTheOptionElseTmpElseTempElseTheSystemsFolder) {
    struct Case {
        std::optional<std::string> option;
        const char* tmp;
        const char* temp;
        const char* base;  // nullptr: the system's folder for temporary files
    };
    // The option wins over everything. Without it, TMP is used, then TEMP when TMP is empty. With
    // both empty, the system's own folder is used.
    for (const Case& c :
         {Case{"D:\\sort", "C:\\tmp", "C:\\temp", "D:\\sort"},
          Case{std::nullopt, "C:\\tmp", "C:\\temp", "C:\\tmp"},
          Case{std::nullopt, "", "C:\\temp", "C:\\temp"}, Case{std::nullopt, "", "", nullptr}}) {
        VariableSet tmp("TMP", c.tmp);
        VariableSet temp("TEMP", c.temp);
        const std::string base = WorkFolder::baseFor(c.option);
        if (c.base != nullptr) {
            EXPECT_EQ(base, c.base);
        } else {
            // The system's folder can't be spelled out here. It is checked to exist and to end
            // without a backslash.
            EXPECT_TRUE(fs::is_directory(base)) << base;
            EXPECT_NE(base.back(), '\\') << base;
        }
    }
}

// ---- The temporary files' registry

TEST(TempFiles, RemoveAllRemovesWhatIsRegisteredAndNothingElse) {
    ScratchFolder here;
    for (const char* name : {"REPORT.TMP", "OPEN.TMP", "SORT1", "SORT2", "SORT3", "SORT4", "SORT12",
                             "FORGOT.TMP", "OTHER.TXT", "full\\KEEP.TXT"})
        writeFile(name, "x");
    fs::create_directory("empty");
    TempFiles::add("REPORT.TMP");
    TempFiles::add("OPEN.TMP");
    // Registering SORT with 3 covers SORT1 to SORT3 only: SORT4 and SORT12 survive.
    TempFiles::addNumbered("SORT", 3);
    TempFiles::add("FORGOT.TMP");
    // forget withdraws a registration, so FORGOT.TMP survives removeAll.
    TempFiles::forget("FORGOT.TMP");
    TempFiles::addFolder("empty");
    // A registered folder is removed only when it is empty. "full" stays, with KEEP.TXT in it.
    TempFiles::addFolder("full");
    // A file still open, as the report being written is, sharing its deletion: it goes
    // once closed.
    HANDLE open = CreateFileW(L"OPEN.TMP", GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              0, nullptr);
    ASSERT_NE(open, INVALID_HANDLE_VALUE);

    TempFiles::removeAll();
    // A file shared for deletion is only marked to go while open. It disappears when this last
    // handle closes, before the listing below.
    CloseHandle(open);
    EXPECT_EQ(namesIn("."),
              (std::vector<std::string>{"FORGOT.TMP", "OTHER.TXT", "SORT12", "SORT4", "full"}));
    EXPECT_EQ(namesIn("full"), std::vector<std::string>{"KEEP.TXT"});
    // Removed registrations are forgotten: a file of the same name made later stays.
    writeFile("REPORT.TMP", "x");
    TempFiles::removeAll();
    EXPECT_TRUE(fs::exists("REPORT.TMP"));
}

// ---- Names found whatever their letter case

TEST(PathLookup, FindsNamesInAnyCaseWithEitherSeparator) {
    ScratchFolder here;
    writeFile("Seasons\\old\\team93.sts", "x");
    writeFile("TEAM94.STS", "x");
    struct Case {
        const char* typed;
        bool found;
    };
    // findExisting returns the name exactly as typed when it resolves in any letter case, with
    // either separator. A missing folder, a "?" taken as a plain character, and the empty string
    // all give nothing.
    for (const Case c :
         {Case{"team94.sts", true}, Case{"TEAM94.STS", true},
          Case{"SEASONS\\OLD\\TEAM93.STS", true}, Case{"seasons/old\\Team93.sts", true},
          Case{"./SEASONS/Old", true}, Case{"TEAM95.STS", false},
          Case{"NOWHERE\\TEAM93.STS", false}, Case{"TEAM9?.STS", false}, Case{"", false}}) {
        const std::optional<std::string> expected =
            c.found ? std::optional<std::string>(c.typed) : std::nullopt;
        EXPECT_EQ(findExisting(c.typed), expected) << c.typed;
    }
    using Names = std::vector<std::string>;
    // namesIgnoringCase lists the names as stored on disk, inside the folder matched in any case.
    // An empty folder means the current one, and a trailing separator is allowed.
    EXPECT_EQ(namesIgnoringCase("seasons\\OLD", "TEAM93.STS"), Names{"team93.sts"});
    EXPECT_EQ(namesIgnoringCase("Seasons/old/", "Team93.Sts"), Names{"team93.sts"});
    EXPECT_EQ(namesIgnoringCase("", "team94.sts"), Names{"TEAM94.STS"});
    EXPECT_EQ(namesIgnoringCase("", "TEAM9?.STS"), Names{});  // a name, not a pattern
    EXPECT_EQ(namesIgnoringCase("missing", "TEAM94.STS"), Names{});
    // The typed path of a new file is returned unchanged.
    EXPECT_EQ(pathForNewFile("seasons\\NEW.PRN"), "seasons\\NEW.PRN");
}

TEST(PathLookup, FileExistsMatchesDosWildcardsOnRegularFilesOnly) {
    ScratchFolder here;
    for (const char* name :
         {"data\\TEAM93.STS", "data\\TEAM94.STB", "data\\NOEXT", "ext\\A.STS", "ROOT.PRN"})
        writeFile(name, "x");
    fs::create_directories("data\\FOLDER.STS");
    fs::create_directories("ext\\SUB");
    struct Case {
        const char* name;
        int exists;
    };
    // Found gives -1 and not found 0. Only regular files count, so a folder such as FOLDER.STS or
    // SUB never does. A pattern without a dot matches only names without an extension: data\*
    // finds NOEXT, but ext\* finds only SUB. ext\*.* then finds A.STS.
    for (const Case c :
         {Case{"data\\TEAM93.STS", -1}, Case{"DATA/team*.sts", -1}, Case{"data\\TEAM9?.STB", -1},
          Case{"Data\\*.STS", -1}, Case{"data\\T*X.STS", -1},  // DOS ignores what follows a "*"
          Case{"data\\FOLDER.STS", 0}, Case{"data\\*", -1}, Case{"ext\\*", 0}, Case{"ext\\*.*", -1},
          Case{"ext\\S*", 0}, Case{"data\\*.PRN", 0}, Case{"*.prn", -1}, Case{"data\\TEAM9.STS", 0},
          Case{"missing\\*.*", 0}, Case{"data\\", 0}, Case{"", 0}}) {
        EXPECT_EQ(fileExists(c.name), c.exists) << c.name;
    }
}

TEST(PathLookup, SameFileAndRemoveFile) {
    ScratchFolder here;
    writeFile("Seasons\\TEAM93.STS", "x");
    writeFile("TEAM94.STS", "x");
    // sameFile resolves names in any case and with either separator, and works for folders as well
    // as files. A missing file is never the same as an existing one.
    EXPECT_TRUE(sameFile("seasons\\team93.sts", "SEASONS/TEAM93.STS"));
    EXPECT_TRUE(sameFile("Seasons", "./seasons"));
    EXPECT_FALSE(sameFile("Seasons\\TEAM93.STS", "TEAM94.STS"));
    EXPECT_FALSE(sameFile("Seasons\\TEAM93.STS", "MISSING.STS"));

    removeFile("seasons\\team93.sts");
    EXPECT_FALSE(fs::exists("Seasons\\TEAM93.STS"));
    // Removing a missing file, or a file in a missing folder, does nothing. A folder is refused.
    EXPECT_NO_THROW(removeFile("MISSING.STS"));
    EXPECT_NO_THROW(removeFile("nowhere\\TEAM93.STS"));
    EXPECT_EQ(faultOf([] { removeFile("Seasons"); }), "Is a directory: Seasons");
}

// ---- The system's errors

TEST(WindowsErrors, ReadAsTheFaultsOnLinux) {
    struct Case {
        DWORD error;
        const char* message;
        int errorNumber;
    };
    // Each Windows error is given both the message and the errno its Linux counterpart has, so
    // reports read alike on both systems.
    for (const Case c : {Case{ERROR_PATH_NOT_FOUND, "File not found: X", ENOENT},
                         Case{ERROR_SHARING_VIOLATION, "Permission denied: X", EACCES},
                         Case{ERROR_HANDLE_DISK_FULL, "Disk full: X", ENOSPC},
                         Case{ERROR_WRITE_PROTECT, "Read-only file system: X", EROFS},
                         Case{ERROR_NO_DATA, "The program reading the pipe stopped: X", EPIPE},
                         Case{ERROR_NOT_READY, "Device I/O error: X", EIO}}) {
        const FileFault fault = windowsFault(c.error, "X");
        EXPECT_STREQ(fault.what(), c.message);
        EXPECT_EQ(fault.errorNumber(), c.errorNumber);
    }
    // One without an errno of its own: the system's words for it.
    const std::string message = windowsFault(ERROR_INVALID_FUNCTION, "X").what();
    EXPECT_GT(message.size(), 3u);
    EXPECT_EQ(message.substr(message.size() - 3), ": X");
}

}  // namespace
