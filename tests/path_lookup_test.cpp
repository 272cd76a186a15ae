// Typed names found on a file system that minds letter case.
#include <gtest/gtest.h>

#include "platform/file_fault.h"
#include "platform/path_lookup.h"
#include "tests/test_support.h"

using namespace boxtally;
using namespace boxtally::testing;
namespace fs = std::filesystem;

namespace {

TEST(PathLookup, FindsNamesWhateverTheirLetterCase) {
    ScratchFolder folder(true);
    fs::create_directories("Seasons/old");
    writeFile("Seasons/old/team93.sts", "x");
    writeFile("TEAM94.STS", "x");
    // Exact.sts and exact.STS differ only in letter case, so a typed name that matches neither
    // exactly but both ignoring case has two candidates.
    writeFile("Exact.sts", "x");
    writeFile("exact.STS", "x");
    struct Case {
        std::string typed;
        std::optional<std::string> found;
    };
    // Backslashes in a typed name act as folder separators, each part is replaced by its spelling
    // on disk, and a leading "./" is kept.
    for (const Case& c : {Case{"TEAM94.STS", "TEAM94.STS"}, Case{"team94.sts", "TEAM94.STS"},
                          Case{"SEASONS\\OLD\\TEAM93.STS", "Seasons/old/team93.sts"},
                          Case{"./seasons/OLD/Team93.sts", "./Seasons/old/team93.sts"},
                          Case{"Exact.sts", "Exact.sts"},  // an exact name wins over the others
                          Case{"TEAM95.STS", std::nullopt},
                          Case{"NOWHERE\\TEAM93.STS", std::nullopt}, Case{"", std::nullopt}}) {
        EXPECT_EQ(findExisting(c.typed), c.found) << c.typed;
    }
    // EXACT.STS has no exact match, so both case-insensitive matches count and findExisting must
    // throw a FileFault naming them.
    try {
        findExisting("EXACT.STS");
        ADD_FAILURE() << "two candidates must be an error";
    } catch (const FileFault& fault) {
        EXPECT_STREQ(
            fault.what(),
            "More than one file matches EXACT.STS ignoring letter case: Exact.sts, exact.STS");
    }
}

TEST(PathLookup, NewFilesKeepTheirTypedNameInAFoundFolder) {
    ScratchFolder folder(true);
    fs::create_directories("data");
    // The folder takes its spelling on disk, while the new file keeps its typed name; a folder
    // that does not exist is kept as typed.
    EXPECT_EQ(pathForNewFile("DATA\\TEAM93.PRN"), "data/TEAM93.PRN");
    EXPECT_EQ(pathForNewFile("TEAM93.PRN"), "TEAM93.PRN");
    EXPECT_EQ(pathForNewFile("missing/TEAM93.PRN"), "missing/TEAM93.PRN");
}

TEST(PathLookup, TheBatchRunFindsSeasonFilesCopiedInAnyCase) {
    ScratchFolder folder;
    fs::create_directory(folder / "Data");
    fs::path fixtures = sourceDir() / "tests" / "fixtures";
    // Each season file is copied under a different letter case, so the batch name 'DATA\TINY'
    // finds all three only by ignoring case.
    fs::copy_file(fixtures / "tiny.sts", folder / "Data" / "TINY.STS");
    fs::copy_file(fixtures / "tiny.stb", folder / "Data" / "Tiny.Stb");
    fs::copy_file(fixtures / "tiny.stp", folder / "Data" / "tiny.stp");
    CommandResult run = runCommand("SOURCE_DATE_EPOCH=1000000000 " + quoted(boxtallyBinary()) +
                                       " --batch 'DATA\\TINY' --quiet",
                                   folder.path());
    ASSERT_EQ(run.status, 0) << run.err;
    // The report lands beside the data in the folder "Data" under the typed name TINY.PRN.
    std::string report = readFile(folder / "Data" / "TINY.PRN");
    std::string golden = readFile(fixtures / "tiny.full-full.PRN");
    // Both texts are compared from the first "Team ", so any lines before it are left out of the
    // comparison.
    EXPECT_EQ(report.substr(report.find("Team ")), golden.substr(golden.find("Team ")));
}

}  // namespace
