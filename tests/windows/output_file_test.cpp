// The report and the exports on Windows: a file is replaced only once complete, a
// read-only one is left alone, the reserved DOS names are devices written directly,
// and the bytes go through as they are.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_fault.h"
#include "platform/output_file.h"
#include "platform/output_set.h"
#include "platform/record_reader.h"
#include "platform/temp_files.h"
#include "tests/windows/scratch_folder.h"

using namespace boxtally;
using namespace boxtally::windows_testing;
namespace fs = std::filesystem;

namespace {

using Names = std::vector<std::string>;

// A lower-case name finds the existing upper-case report, since Windows ignores letter case; while
// the file is open the new bytes sit in a second file beside it, and the report keeps its old text
// until commit.
TEST(OutputFile, ReplacesAReportOnlyOnCommit) {
    ScratchFolder here;
    writeFile("TEAM93.PRN", "old report");
    {
        OutputFile out("team93.prn");
        out.write("new report");
        EXPECT_EQ(readFile("TEAM93.PRN"), "old report");
        EXPECT_EQ(namesIn(".").size(), 2u);  // the report and the new one beside it
        out.commit();
    }
    // After the commit the folder holds one name again: the new file has taken the report's place
    // rather than sitting beside it.
    EXPECT_EQ(readFile("TEAM93.PRN"), "new report");
    EXPECT_EQ(namesIn(".").size(), 1u);
    {
        // An OutputFile that goes out of scope without a commit leaves the report as it was and
        // takes its new file with it, as the count below checks.
        OutputFile out("TEAM93.PRN");
        out.write("never committed");
    }
    EXPECT_EQ(readFile("TEAM93.PRN"), "new report");
    EXPECT_EQ(namesIn(".").size(), 1u);

    fs::create_directory("Reports");
    // The folder is typed in another letter case than it was made in, and the file still lands in
    // it, under the name as typed.
    OutputFile fresh("reports\\NEW.PRN");
    fresh.write("x");
    fresh.commit();
    EXPECT_EQ(namesIn("Reports"), Names{"NEW.PRN"});
}

// The read-only report is refused as soon as the OutputFile is constructed, before any write, and
// the refusal leaves no second file in the folder.
TEST(OutputFile, LeavesAReadOnlyReportAsItIs) {
    ScratchFolder here;
    writeFile("TEAM93.PRN", "kept");
    ASSERT_TRUE(SetFileAttributesW(L"TEAM93.PRN", FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(faultOf([] { OutputFile out("TEAM93.PRN"); }), "Permission denied: TEAM93.PRN");
    EXPECT_EQ(readFile("TEAM93.PRN"), "kept");
    EXPECT_EQ(namesIn("."), Names{"TEAM93.PRN"});
}

TEST(OutputFile, ACommitAfterTheExitCleanUpLeavesTheOldReport) {
    ScratchFolder here;
    writeFile("TEAM93.PRN", "old report");
    OutputFile out("TEAM93.PRN");
    out.write("half a report");
    // The console's control handler removed the temporary files while the report was
    // being written: the new one was open and went all the same.
    TempFiles::removeAll();
    // Any fault will do here: only its presence is checked, and after it that the old report
    // survived and nothing else remains in the folder.
    EXPECT_NE(faultOf([&] { out.commit(); }), "");
    EXPECT_EQ(readFile("TEAM93.PRN"), "old report");
    EXPECT_EQ(namesIn("."), Names{"TEAM93.PRN"});
}

// A set's files take their names together: one that cannot be replaced when the set is
// committed (here held open by another program that does not share it) leaves every
// file as it was, and nothing of the set is left.
TEST(OutputSet, ANameRefusedAtTheCommitLeavesEveryFileAsItWas) {
    ScratchFolder here;
    for (const char* name : {"A.CSV", "B.CSV", "C.CSV"})
        writeFile(name, std::string("old ") + name);
    // The handle is declared outside the set's scope, so the set is destroyed and its new files
    // dropped while B.CSV is still held open.
    HANDLE held = INVALID_HANDLE_VALUE;
    {
        OutputSet set;
        for (const char* name : {"A.CSV", "B.CSV", "C.CSV"})
            set.add(name).write(std::string("new ") + name);
        // B.CSV is opened with read sharing only, without write or delete sharing, and that is
        // what keeps it from being replaced during the set's commit.
        held = CreateFileW(L"B.CSV", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        EXPECT_NE(faultOf([&] { set.commit(); }), "");
    }
    CloseHandle(held);
    for (const char* name : {"A.CSV", "B.CSV", "C.CSV"})
        EXPECT_EQ(readFile(name), std::string("old ") + name);
    // Only the three old names remain: none of the set's new files outlived the failed commit and
    // the set.
    EXPECT_EQ(namesIn("."), (Names{"A.CSV", "B.CSV", "C.CSV"}));
}

// A single set both replaces a file that exists and creates one that did not.
TEST(OutputSet, PutsEveryFileInPlaceOnCommit) {
    ScratchFolder here;
    writeFile("A.CSV", "old");
    OutputSet set;
    set.add("A.CSV").write("new a");
    set.add("B.CSV").write("new b");
    set.commit();
    EXPECT_EQ(readFile("A.CSV"), "new a");
    EXPECT_EQ(readFile("B.CSV"), "new b");
    EXPECT_EQ(namesIn("."), (Names{"A.CSV", "B.CSV"}));
}

// Each typed name is refused when the OutputFile is constructed. The message keeps the separators
// as typed, and a regular file used as a folder counts as no such folder.
TEST(OutputFile, RefusesFoldersAndMissingFolders) {
    ScratchFolder here;
    fs::create_directory("Reports");
    writeFile("TEAM93.PRN", "x");
    struct Case {
        const char* typed;
        const char* message;
    };
    for (const Case c : {Case{"nowhere\\TEAM93.PRN", "No such folder: nowhere"},
                         Case{"nowhere/deeper/TEAM93.PRN", "No such folder: nowhere/deeper"},
                         Case{"TEAM93.PRN\\X.PRN", "No such folder: TEAM93.PRN"},
                         Case{"reports", "Is a directory: reports"}}) {
        EXPECT_EQ(faultOf([&] { OutputFile out(c.typed); }), c.message);
    }
    // No refused name left anything behind in the scratch folder.
    EXPECT_EQ(namesIn("."), (Names{"Reports", "TEAM93.PRN"}));
}

TEST(OutputFile, KnowsDevicesFilesAndFolders) {
    ScratchFolder here;
    fs::create_directory("Reports");
    writeFile("TEAM93.PRN", "x");
    struct Case {
        const char* typed;
        NameKind kind;
    };
    for (const Case c :
         {Case{"NUL", NameKind::other}, Case{"nul.txt", NameKind::other},
          Case{"folder\\LPT1.prn", NameKind::other}, Case{"CON", NameKind::other},
          Case{"C:\\x\\Com9.log", NameKind::other}, Case{"aux.tar.gz", NameKind::other},
          Case{"Prn", NameKind::other}, Case{"LPT1:", NameKind::other},
          Case{"\\\\.\\NUL", NameKind::other}, Case{"//./pipe/report", NameKind::other},
          Case{"NULL.TXT", NameKind::missing}, Case{"CONSOLE", NameKind::missing},
          Case{"COM10", NameKind::missing}, Case{"LPT0.PRN", NameKind::missing},
          Case{"nul\\TEAM93.PRN", NameKind::missing}, Case{"team93.prn", NameKind::regularFile},
          Case{"REPORTS", NameKind::folder}}) {
        EXPECT_EQ(nameKind(c.typed), c.kind) << c.typed;
    }
}

// Each device name is written and committed without a fault, and neither folder gains a file, not
// even a leftover temporary one.
TEST(OutputFile, WritesToADeviceDirectlyAndMakesNoFile) {
    ScratchFolder here;
    fs::create_directory("Reports");
    for (const char* typed : {"NUL", "nul.txt", "reports\\Nul.prn", "\\\\.\\NUL"}) {
        OutputFile out(typed);
        out.write("report");
        out.commit();
    }
    EXPECT_EQ(namesIn("."), Names{"Reports"});
    EXPECT_EQ(namesIn("Reports"), Names{});
}

TEST(OutputFile, Byte26AndCrLfGoThroughAsTheyAreBothWays) {
    ScratchFolder here;
    // The explicit length of 13 keeps the embedded zero byte and the bytes after it; a bare
    // literal would stop at the zero.
    const std::string bytes("A\x1a\r\nB\nC\r\x1a\0\xff\r\n", 13);
    OutputFile out("TEAM93.PRN");
    out.write(bytes);
    out.commit();
    EXPECT_EQ(readFile("TEAM93.PRN"), bytes);
    // A record length equal to the file size makes the whole file one record, so the bytes come
    // back in a single piece.
    RecordReader reader("TEAM93.PRN", bytes.size());
    ASSERT_EQ(reader.recordCount(), 1u);
    reader.read(1, 1, [&](std::span<const std::uint8_t> record) {
        EXPECT_EQ(std::string(record.begin(), record.end()), bytes);
    });
}

// The folder part keeps its separators and case as typed. A drive root keeps its backslash, a
// drive-relative name gives only the drive, and a bare name gives the full current folder.
TEST(OutputFile, NamesTheFolderAsTyped) {
    ScratchFolder here;
    struct Case {
        const char* typed;
        std::string folder;
    };
    for (const Case& c :
         {Case{"data\\TEAM93.PRN", "data"}, Case{"a/b\\TEAM93.PRN", "a/b"},
          Case{"C:\\TEAM93.PRN", "C:\\"}, Case{"\\TEAM93.PRN", "\\"}, Case{"C:TEAM93.PRN", "C:"},
          Case{"TEAM93.PRN", fs::current_path().string()}}) {
        EXPECT_EQ(folderForMessages(c.typed), c.folder) << c.typed;
    }
}

}  // namespace
