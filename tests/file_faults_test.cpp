// File faults around a batch run: folders where files should be, files and folders
// the program may not read or write. Each stops the run with one line naming the
// fault, exit status 1, no temporary file left and the input files unchanged.
#include <gtest/gtest.h>

#include <map>
#include <unistd.h>

#include "tests/test_support.h"

namespace fs = std::filesystem;
using namespace boxtally::testing;

namespace {

fs::path fixture(const std::string& name) { return sourceDir() / "tests" / "fixtures" / name; }

// Permissions do not bind the superuser: a run that must meet them is made as "nobody".
// Empty when the tests already run unprivileged; nullopt when that cannot be arranged.
std::optional<std::string> unprivilegedPrefix(const fs::path& folder) {
    if (::geteuid() != 0) return std::string();
    const std::string prefix = "setpriv --reuid=nobody --regid=nogroup --clear-groups ";
    if (runCommand(prefix + "test -x " + quoted(boxtallyBinary()), folder).status != 0) return std::nullopt;
    return prefix;
}

// Every path under the folder with the bytes of its regular files.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        entries[fs::relative(entry.path(), folder).string()] =
            entry.is_regular_file() ? readFile(entry.path()) : std::string("<not a file>");
    }
    return entries;
}

struct FileFaultCase {
    std::string name;
    std::string setup;      // shell commands run in the folder, as the superuser
    bool unprivileged;      // the run must meet file permissions
    std::string arguments;  // after --batch
    std::string message;    // the fault line, after "boxtally: "
    std::string report;     // the report file the run may have begun, relative to the folder
};

void PrintTo(const FileFaultCase& c, std::ostream* out) { *out << c.name; }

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
    CommandResult run = runCommand("timeout 60 env SOURCE_DATE_EPOCH=1000000000 " + prefix +
                                       quoted(boxtallyBinary()) + " --batch " + c.arguments + " --quiet",
                                   folder.path());
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.err, "boxtally: " + c.message + "\n");

    std::map<std::string, std::string> after = snapshot(folder.path());
    if (!c.report.empty() && !before.count(c.report)) after.erase(c.report);
    EXPECT_EQ(after, before) << "no temporary file is left and the inputs are as they were";
}

// An unwritable folder: read and enter, but not create (the owner is "nobody" when the
// run is made as nobody, so the owner's bits are the ones that count).
INSTANTIATE_TEST_SUITE_P(
    Cases, FileFaults,
    ::testing::Values(
        FileFaultCase{"BattingFileIsAFolder", "rm tiny.stb && mkdir tiny.stb", false, "tiny",
                      "Is a directory: tiny.stb", "tiny.PRN"},
        FileFaultCase{"GameFileIsAFolder", "rm tiny.sts && mkdir tiny.sts", false, "tiny",
                      "Is a directory: tiny.sts", ""},
        FileFaultCase{"PitchingFileUnreadable", "chmod 0200 tiny.stp", true, "tiny",
                      "Permission denied: tiny.stp", "tiny.PRN"},
        FileFaultCase{"GameFileUnreadable", "chmod 0000 tiny.sts", true, "tiny", "Permission denied: tiny.sts",
                      ""},
        FileFaultCase{"ReportInUnwritableFolder", "chmod 0555 out", true, "tiny --output out/season.PRN",
                      "Permission denied: out/season.PRN", ""},
        FileFaultCase{"ReadOnlyReportFile", ": > tiny.PRN && chmod 0444 tiny.PRN", true, "tiny",
                      "Permission denied: tiny.PRN", ""},
        // The season in a folder the user may only read: the report beside it cannot be made.
        FileFaultCase{"SeasonInUnwritableFolder", "mkdir data && mv tiny.st? data && chmod 0555 data", true,
                      "data/tiny", "Permission denied: data/tiny.PRN", ""},
        // The temporary files go to the current folder; the report may go elsewhere.
        FileFaultCase{"CurrentFolderUnwritable", "chmod 0555 .", true, "tiny --output out/season.PRN",
                      "Permission denied: $$PASS.1", "out/season.PRN"},
        FileFaultCase{"CurrentFolderUnwritableForTheMerge", "chmod 0555 .", true,
                      "tiny --output out/season.PRN --sort-memory 90192", "Permission denied: $$PASS.1",
                      "out/season.PRN"},
        // Names of the temporary files: the sort would write over the report or remove
        // it, or the season's own files, with its pass files ("$$PASS.*", any case).
        FileFaultCase{"ReportNamedLikeAnIndexFile", "", false, "tiny --output stbndx.tmp",
                      "The report would overwrite a temporary file: stbndx.tmp", ""},
        FileFaultCase{"ReportNamedLikeThePassFiles", "", false,
                      "tiny --output '$$pass.prn' --sort-memory 90192",
                      "The report would overwrite a temporary file: $$pass.prn", ""},
        FileFaultCase{"SeasonNamedLikeThePassFiles",
                      "for e in sts stb stp; do mv tiny.$e '$$PASS.'$e; done", false,
                      "'$$PASS' --sort-memory 90192", "Name reserved for temporary files: $$PASS.sts", ""}),
    [](const auto& paramInfo) { return paramInfo.param.name; });

}  // namespace
