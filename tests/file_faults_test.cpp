// File faults around a batch run: folders where files should be, files and folders
// the program may not read or write. Each stops the run with one line naming the
// fault, exit status 1, no temporary file left, no report begun and every file as it
// was.
#include <gtest/gtest.h>

#include <map>
#include <unistd.h>

#include "tests/test_support.h"

namespace fs = std::filesystem;
using namespace boxtally::testing;

namespace {

fs::path fixture(const std::string& name) {
    return sourceDir() / "tests" / "fixtures" / name;
}

struct FileFaultCase {
    std::string name;
    std::string setup;      // shell commands run in the folder, as the superuser
    bool unprivileged;      // the run must meet file permissions
    std::string arguments;  // after --batch
    std::string message;    // the fault line, after "boxtally: "
};

void PrintTo(const FileFaultCase& c, std::ostream* out) {
    *out << c.name;
}

class FileFaults : public ::testing::TestWithParam<FileFaultCase> {};

TEST_P(FileFaults, StopWithTheFaultAndLeaveNothingBehind) {
    const FileFaultCase& c = GetParam();
    ScratchFolder folder;
    std::string prefix;
    if (c.unprivileged) {
        std::optional<std::string> found = unprivilegedPrefix(folder.path());
        if (!found) GTEST_SKIP() << "running as the superuser and cannot run the program as nobody";
        prefix = *found;
    }
    copySeason(fixture("tiny"), folder.path());
    fs::create_directory(folder / "out");
    if (c.unprivileged && !prefix.empty()) {
        fs::permissions(folder.path(),
                        fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
        ASSERT_EQ(runCommand("chown -R nobody:nogroup .", folder.path()).status, 0);
    }
    if (!c.setup.empty()) {
        ASSERT_EQ(runCommand(c.setup, folder.path()).status, 0) << c.setup;
    }

    std::map<std::string, std::string> before = snapshot(folder.path());
    CommandResult run =
        runCommand("timeout 60 env SOURCE_DATE_EPOCH=1000000000 " + prefix +
                       quoted(boxtallyBinary()) + " --batch " + c.arguments + " --quiet",
                   folder.path());
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.err, "boxtally: " + c.message + "\n");

    EXPECT_EQ(snapshot(folder.path()), before) << "no file is left or changed";
}

// An unwritable folder: read and enter, but not create (the owner is "nobody" when the
// run is made as nobody, so the owner's bits are the ones that count).
INSTANTIATE_TEST_SUITE_P(
    Cases, FileFaults,
    ::testing::Values(
        FileFaultCase{"BattingFileIsAFolder", "rm tiny.stb && mkdir tiny.stb", false, "tiny",
                      "Is a directory: tiny.stb"},
        FileFaultCase{"GameFileIsAFolder", "rm tiny.sts && mkdir tiny.sts", false, "tiny",
                      "Is a directory: tiny.sts"},
        FileFaultCase{"PitchingFileUnreadable", "chmod 0200 tiny.stp", true, "tiny",
                      "Permission denied: tiny.stp"},
        FileFaultCase{"GameFileUnreadable", "chmod 0000 tiny.sts", true, "tiny",
                      "Permission denied: tiny.sts"},
        // The report is made beside its name and renamed over it: the folder must take
        // a new file. It is never written in place instead.
        FileFaultCase{"ReportInUnwritableFolder", "chmod 0555 out", true,
                      "tiny --output out/season.PRN", "Permission denied: out"},
        FileFaultCase{"ReadOnlyReportFile", ": > tiny.PRN && chmod 0444 tiny.PRN", true, "tiny",
                      "Permission denied: tiny.PRN"},
        // The season in a folder the user may only read: the report beside it cannot be made.
        FileFaultCase{"SeasonInUnwritableFolder",
                      "mkdir data && mv tiny.st? data && chmod 0555 data", true, "data/tiny",
                      "Permission denied: data"},
        FileFaultCase{"ReportFolderMissing", "", false, "tiny --output nothere/season.PRN",
                      "No such folder: nothere"},
        // The sort's work folder is made under --temp-dir: it must exist and take a folder.
        FileFaultCase{"TemporaryFolderUnwritable", "chmod 0555 out", true, "tiny --temp-dir out",
                      "Permission denied: out"},
        FileFaultCase{"TemporaryFolderMissing", "", false, "tiny --temp-dir nothere",
                      "No such folder: nothere"},
        FileFaultCase{"TemporaryFolderIsAFile", ": > plain", false, "tiny --temp-dir plain",
                      "Not a folder: plain"}),
    [](const auto& paramInfo) { return paramInfo.param.name; });

}  // namespace
