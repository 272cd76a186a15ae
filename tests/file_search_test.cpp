// File utilities: DOS wildcard matching, fileExists, checked writes.
#include "platform/file_io.h"
#include "platform/path_lookup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/test_support.h"

#include "platform/file_fault.h"

namespace boxtally {
namespace {

// Runs each test in a fresh temporary folder as the current folder.
class FileUtilsTest : public ::testing::Test {
protected:
    // Writes a single byte so the name exists as a regular, non-empty file; the temporary stream
    // closes it at the end of the statement.
    static void touch(const std::string& name) { std::ofstream(name) << "x"; }

    boxtally::testing::ScratchFolder folder_{true};
    // Initialised after folder_ because members are built in declaration order; swapping the two
    // declarations would read the path of a folder not yet built.
    std::string dir_ = folder_.path().string();
};

// One row of the wildcard table: a pattern, a file name and whether the name must match it.
struct MatchCase {
    const char* pattern;
    const char* name;
    bool matches;
};

// The rows show the rules: letter case never matters, "?" stands for exactly one character
// ("TEAM?3.STS" refuses "TEAM3.STS"), ".*" also accepts a name with no extension, a lone "*" does
// not reach past a dot, and a trailing dot matches a name without extension.
TEST(FileUtilsMatch, DosWildcards) {
    const MatchCase cases[] = {
        {"$$PASS.*", "$$PASS.1", true},
        {"$$PASS.*", "$$pass.12", true},
        {"$$PASS.*", "$$PASS", true},
        {"$$PASS.*", "$$PASSX.1", false},
        {"$$PASS.*", "$$PAS.1", false},
        {"TEAM?3.STS", "team93.sts", true},
        {"TEAM?3.STS", "TEAM3.STS", false},
        {"TEAM93.sts", "TEAM93.stb", false},
        {"*.*", "anything", true},
        {"*.*", "a.b", true},
        {"A*Z.TXT", "ABC.TXT", true},
        {"*.ST?", "x.stb", true},
        {"*.ST?", "x.st", false},
        {"*", "noext", true},
        {"*", "a.b", false},
        {"name.", "name", true},
        {"stbndx.tmp", "STBNDX.TMP", true},
        {"stbndx.tmp", "stbndx.tmpx", false},
    };
    for (const MatchCase& c : cases) {
        // The streamed pattern and name tell which row failed, since every row runs through this
        // one expectation.
        EXPECT_EQ(matchesDosPattern(c.pattern, c.name), c.matches) << c.pattern << " vs " << c.name;
    }
}

// fileExists answers -1 when a regular file matches and 0 otherwise, as every expectation here
// relies on.
TEST_F(FileUtilsTest, FileExistsFindsRegularFilesOnly) {
    EXPECT_EQ(fileExists("$$PASS.*"), 0);
    ASSERT_EQ(::mkdir("$$PASS.D", 0755), 0);
    // A folder whose name fits the pattern is not counted, whether named by wildcard or in full.
    EXPECT_EQ(fileExists("$$PASS.*"), 0);
    EXPECT_EQ(fileExists("$$PASS.D"), 0);
    touch("$$PASS.7");
    EXPECT_EQ(fileExists("$$PASS.*"), -1);
    EXPECT_EQ(fileExists("$$pass.7"), -1);
    EXPECT_EQ(fileExists("$$PASS.8"), 0);
    // An empty name, and below a folder that does not exist, simply give 0 rather than a fault.
    EXPECT_EQ(fileExists(""), 0);
    EXPECT_EQ(fileExists("nofolder/$$PASS.*"), 0);
}

TEST_F(FileUtilsTest, FileExistsSearchesFoldersAndCountsHiddenAndReadOnlyFiles) {
    ASSERT_EQ(::mkdir("sub", 0755), 0);
    touch("sub/TEAM93.sts");
    EXPECT_EQ(fileExists("sub/TEAM93.sts"), -1);
    EXPECT_EQ(fileExists("sub\\team93.STS"), -1);
    EXPECT_EQ(fileExists("SUB\\TEAM93.STS"), -1);  // folders found whatever their letter case
    // Climbs out of the scratch folder and back in by its own name, so a ".." step followed by a
    // wildcard must resolve.
    EXPECT_EQ(fileExists("../" + std::filesystem::path(dir_).filename().string() + "/sub/T*.*"),
              -1);
    EXPECT_EQ(fileExists(dir_ + "/sub/*.sts"), -1);
    EXPECT_EQ(fileExists("TEAM93.sts"), 0);
    // A path ending in a separator names a folder, not a file, so it gives 0.
    EXPECT_EQ(fileExists("sub/"), 0);
    touch(".hidden");
    // A dot-file still counts as a regular file.
    EXPECT_EQ(fileExists(".hidden"), -1);
    touch("READONLY.TXT");
    ASSERT_EQ(::chmod("READONLY.TXT", 0444), 0);
    // Read-only files count too, found here by a lower-case name.
    EXPECT_EQ(fileExists("readonly.txt"), -1);
}

// Every write to /dev/full fails with "no space", which writeAll must turn into a FileFault naming
// the file it was given; systems without the device skip the test.
TEST(FileUtilsWrite, FullDeviceIsDiskFull) {
    int fd = ::open("/dev/full", O_WRONLY);
    if (fd < 0) GTEST_SKIP() << "no /dev/full";
    char block[100] = {};
    try {
        writeAll(fd, block, sizeof block, "report.PRN");
        // Reached only when writeAll returned without throwing.
        ADD_FAILURE() << "no fault";
    } catch (const FileFault& fault) {
        EXPECT_STREQ(fault.what(), "Disk full: report.PRN");
    }
    ::close(fd);
}

}  // namespace
}  // namespace boxtally
