// The exports from the command line: the files of the hand-made tiny season against
// their golden files (checked line by line against the season's golden report;
// tools/regen-export-golden.sh rewrites them), where each format writes, and the faults
// and refusals, which leave every file as it was.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/test_support.h"

namespace boxtally {
namespace {

using namespace boxtally::testing;
namespace fs = std::filesystem;

fs::path fixtures() {
    // The fixtures live under the source tree, not the scratch folder.
    return sourceDir() / "tests" / "fixtures";
}

CommandResult exportRun(const fs::path& folder, const std::string& arguments) {
    // Runs the program in batch and quiet mode inside `folder`, with SOURCE_DATE_EPOCH fixed so
    // the output can match the golden bytes.
    return runCommand("SOURCE_DATE_EPOCH=1000000000 " + quoted(boxtallyBinary()) + " --batch " +
                          arguments + " --quiet",
                      folder);
}

struct GoldenCase {
    // The batting and pitching modes passed on the command line; together they name the golden
    // files, as tiny.<batting>-<pitching>.
    std::string batting, pitching;
};

void PrintTo(const GoldenCase& c, std::ostream* out) {
    *out << c.batting << "-" << c.pitching;
}

class GoldenExports : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenExports, MatchTheCheckedFilesByteForByte) {
    const GoldenCase& c = GetParam();
    ScratchFolder folder;
    copySeason(fixtures() / "tiny", folder.path());
    const std::string modes = " --batting " + c.batting + " --pitching " + c.pitching;
    // The three formats run one after another in the same folder, and each must exit with status 0
    // before anything is compared.
    for (const char* format : {"csv", "json", "html"}) {
        CommandResult run =
            exportRun(folder.path(), std::string("tiny --format ") + format + modes);
        ASSERT_EQ(run.status, 0) << run.err;
    }
    // Each golden file name is this base plus ".json", ".html" or "-<part>.csv".
    const std::string golden = (fixtures() / ("tiny." + c.batting + "-" + c.pitching)).string();
    EXPECT_EQ(readFile(folder / "tiny.json"), readFile(golden + ".json"));
    EXPECT_EQ(readFile(folder / "tiny.html"), readFile(golden + ".html"));
    for (const std::string part : {"standings", "batting", "pitching"}) {
        // A section run with "none" has no CSV file.
        ASSERT_EQ(fs::exists(folder / ("tiny-" + part + ".csv")),
                  fs::exists(golden + "-" + part + ".csv"))
            << part;
        if (fs::exists(golden + "-" + part + ".csv")) {
            EXPECT_EQ(readFile(folder / ("tiny-" + part + ".csv")),
                      readFile(golden + "-" + part + ".csv"))
                << part;
        }
    }
    EXPECT_FALSE(fs::exists(folder / "tiny.PRN")) << "an export keeps no report";
}

INSTANTIATE_TEST_SUITE_P(TinySeason, GoldenExports,
                         ::testing::Values(GoldenCase{"full", "full"},
                                           GoldenCase{"leaders", "none"}),
                         [](const auto& paramInfo) {
                             // Gives each case a test name such as "full_full".
                             return paramInfo.param.batting + "_" + paramInfo.param.pitching;
                         });

// Where each format writes: beside the statistics files, the file or folder of
// --output, or standard output; NAME is the base name without its folder.
TEST(Exports, GoWhereTheyAreToldAndNowhereElse) {
    ScratchFolder folder;
    fs::create_directories(folder / "data");
    fs::create_directories(folder / "site");
    copySeason(fixtures() / "tiny", folder / "data");
    const std::string golden = (fixtures() / "tiny.full-full").string();
    // Without --output, CSV files go beside the statistics files in data, not in the folder the
    // command runs in.
    ASSERT_EQ(exportRun(folder.path(), "data/tiny --format csv").status, 0);
    EXPECT_EQ(readFile(folder / "data" / "tiny-batting.csv"), readFile(golden + "-batting.csv"));
    ASSERT_EQ(exportRun(folder.path(), "data/tiny --format csv --output site").status, 0);
    EXPECT_EQ(readFile(folder / "site" / "tiny-pitching.csv"), readFile(golden + "-pitching.csv"));
    ASSERT_EQ(
        exportRun(folder.path(), "data/tiny.STS --format html --output site/index.html").status, 0);
    EXPECT_EQ(readFile(folder / "site" / "index.html"), readFile(golden + ".html"));
    // "--output -" sends the JSON to standard output, and its bytes must equal the golden file.
    CommandResult toOutput = exportRun(folder.path(), "data/tiny --format json --output -");
    ASSERT_EQ(toOutput.status, 0) << toOutput.err;
    EXPECT_EQ(toOutput.out, readFile(golden + ".json"));
    // Only the two folders remain at the top, so no run wrote into the folder it ran from.
    EXPECT_EQ(folder.listing(), "data site");
}

struct RefusalCase {
    // `setup` is a shell command run before the export, `message` is the expected error text after
    // "boxtally: ", and `status` is the expected exit status.
    std::string name, setup, arguments, message;
    int status;
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.name;
}

class ExportRefusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(ExportRefusals, LeaveEveryFileAsItWas) {
    const RefusalCase& c = GetParam();
    ScratchFolder folder;
    copySeason(fixtures() / "tiny", folder.path());
    // An earlier export is put in place so that each refusal has an old CSV file to leave alone.
    writeFile(folder / "tiny-standings.csv", "an earlier export\r\n");
    if (!c.setup.empty()) {
        ASSERT_EQ(runCommand(c.setup, folder.path()).status, 0);
    }
    // The snapshot is taken after setup, so only the export run itself is judged.
    const auto before = snapshot(folder.path());
    CommandResult run = exportRun(folder.path(), c.arguments);
    EXPECT_EQ(run.status, c.status);
    // Only status 2 adds the line pointing to --help.
    const std::string expected =
        "boxtally: " + c.message + "\n" +
        (c.status == 2 ? "Try 'boxtally --help' for more information.\n" : "");
    EXPECT_EQ(run.err, expected);
    EXPECT_EQ(snapshot(folder.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExportRefusals,
    ::testing::Values(RefusalCase{"UnknownFormat", "", "tiny --format xml",
                                  "--format takes prn, csv, json or html, not 'xml'", 2},
                      RefusalCase{"PrinterWithAnExport", "", "tiny --format json --printer",
                                  "--printer prints the report: it takes no --format but prn", 2},
                      RefusalCase{
                          "CsvToStandardOutput", "", "tiny --format csv --output -",
                          "--format csv writes three files: --output takes their folder, not -", 2},
                      RefusalCase{"MissingFolder", "", "tiny --format csv --output nothere",
                                  "No such folder: nothere", 1},
                      RefusalCase{"FaultInAStatisticsFile", ": > tiny.stp", "tiny --format csv",
                                  "tiny.stp holds no records", 1},
                      RefusalCase{"ExportOverAnInput", "ln -s tiny.stb page.html",
                                  "tiny --format html --output page.html",
                                  "The export would overwrite an input file: page.html", 1},
                      RefusalCase{"OneFileCannotBeWritten", "mkdir tiny-pitching.csv",
                                  "tiny --format csv", "Is a directory: tiny-pitching.csv", 1}),
    [](const auto& paramInfo) { return paramInfo.param.name; });

}  // namespace
}  // namespace boxtally
