// The user's files under faults, links and names planted where the run works: a run
// leaves either the earlier report or one whole, correct report; it neither follows,
// nor waits on, nor removes names it did not make; the statistics files never change;
// nothing of the run is left in the temporary folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

#include "tests/test_support.h"

namespace fs = std::filesystem;
using namespace boxtally::testing;

namespace {

fs::path fixture(const std::string& name) {
    return sourceDir() / "tests" / "fixtures" / name;
}

const std::string earlierReport = "the earlier report\r\n";

std::string tinyReport() {
    return readFile(fixture("tiny.full-full.PRN"));
}

unsigned permissionsOf(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<unsigned>(info.st_mode & 07777) : 0;
}

// A folder with the tiny season and a temporary folder of the run's own, so that what
// the run leaves there shows.
struct Workplace {
    ScratchFolder folder;
    ScratchFolder temporary;
    Workplace() { copySeason(fixture("tiny"), folder.path()); }

    CommandResult run(const std::string& prefix, const std::string& arguments) {
        return runCommand(prefix + " env TMPDIR=" + quoted(temporary.path().string()) +
                              " SOURCE_DATE_EPOCH=1000000000 timeout 60 " +
                              quoted(boxtallyBinary()) + " --batch " + arguments + " --quiet",
                          folder.path());
    }
};

struct SafetyCase {
    std::string name;
    std::string setup;      // shell commands run first in the folder
    std::string prefix;     // shell commands before the program's command line
    std::string arguments;  // after --batch
    std::string fault;      // the message after "boxtally: "; empty: the run completes
    // What the folder holds afterwards, given what it held before.
    std::function<void(const fs::path& folder, std::map<std::string, std::string> before)> check;
};

void PrintTo(const SafetyCase& c, std::ostream* out) {
    *out << c.name;
}

// Every entry of the folder as it was but the ones named, which hold the values given.
auto changedOnly(std::map<std::string, std::string> changes) {
    return [changes](const fs::path& folder, std::map<std::string, std::string> before) {
        for (const auto& [name, value] : changes) before[name] = value;
        for (auto entry = before.begin(); entry != before.end();) {
            entry = entry->second == "<gone>" ? before.erase(entry) : std::next(entry);
        }
        EXPECT_EQ(snapshot(folder), before);
    };
}

auto unchanged() {
    return changedOnly({});
}

class ReportSafety : public ::testing::TestWithParam<SafetyCase> {};

TEST_P(ReportSafety, LeavesTheEarlierReportOrAWholeOneAndTouchesNothingElse) {
    const SafetyCase& c = GetParam();
    Workplace place;
    writeFile(place.folder / "victim.txt", "not the program's\n");
    if (!c.setup.empty()) {
        ASSERT_EQ(runCommand(c.setup, place.folder.path()).status, 0) << c.setup;
    }
    const auto before = snapshot(place.folder.path());

    CommandResult run = place.run(c.prefix, c.arguments);
    if (c.fault.empty()) {
        EXPECT_EQ(run.status, 0) << "124 is a hang, above 128 a crash: " << run.err;
        EXPECT_EQ(run.err, "");
    } else {
        EXPECT_EQ(run.status, 1) << "124 is a hang, above 128 a crash: " << run.err;
        EXPECT_EQ(run.err, "boxtally: " + c.fault + "\n");
    }
    c.check(place.folder.path(), before);
    EXPECT_EQ(place.temporary.listing(), "") << "the run's work folder is gone";
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ReportSafety,
    ::testing::Values(
        // A run that stops keeps the earlier report byte for byte, or makes none.
        SafetyCase{"MissingBattingFileKeepsTheEarlierReport",
                   "rm tiny.stb && printf 'the earlier report\\r\\n' > tiny.PRN", "", "tiny",
                   "File not found: tiny.stb", unchanged()},
        SafetyCase{"EmptyPitchingFileKeepsTheEarlierReport",
                   ": > tiny.stp && printf 'the earlier report\\r\\n' > tiny.PRN", "", "tiny",
                   "tiny.stp holds no records", unchanged()},
        SafetyCase{"FailedRunWhereNoReportWasMakesNone", "rm tiny.stp", "", "tiny",
                   "File not found: tiny.stp", unchanged()},
        // A report that grows past the file size limit (as on a full disk).
        SafetyCase{"FileTooLargeKeepsTheEarlierReport",
                   "printf 'the earlier report\\r\\n' > tiny.PRN", "ulimit -f 4;", "tiny",
                   "File too large: tiny.PRN", unchanged()},
        SafetyCase{"ReplacedReportKeepsItsPermissions",
                   "printf 'old' > tiny.PRN && chmod 0604 tiny.PRN", "", "tiny", "",
                   [](const fs::path& f, std::map<std::string, std::string> before) {
                       changedOnly({{"tiny.PRN", tinyReport()}})(f, before);
                       EXPECT_EQ(permissionsOf(f / "tiny.PRN"), 0604u);
                   }},
        SafetyCase{"NewReportTakesTheUmask", "", "umask 027;", "tiny", "",
                   [](const fs::path& f, std::map<std::string, std::string> before) {
                       changedOnly({{"tiny.PRN", tinyReport()}})(f, before);
                       EXPECT_EQ(permissionsOf(f / "tiny.PRN"), 0640u);
                   }},
        // A link in the report's place is replaced, never written through.
        SafetyCase{"ReportLinkIsReplacedNotFollowed", "ln -s victim.txt tiny.PRN", "", "tiny", "",
                   changedOnly({{"tiny.PRN", tinyReport()}})},
        SafetyCase{"DanglingReportLinkIsReplaced", "ln -s nowhere/report tiny.PRN", "", "tiny", "",
                   changedOnly({{"tiny.PRN", tinyReport()}})},
        // A device is written directly: nothing is ever put in its place.
        SafetyCase{"ReportToDevNull", "", "", "tiny --output /dev/null", "",
                   [](const fs::path& f, std::map<std::string, std::string> before) {
                       unchanged()(f, before);
                       EXPECT_TRUE(fs::is_character_file("/dev/null"));
                   }},
        SafetyCase{"ReportLinkToDevNullStaysALink", "ln -s /dev/null out.PRN", "",
                   "tiny --output out.PRN", "", unchanged()},
        SafetyCase{"ReportLinkToAFullDevice", "ln -s /dev/full full.PRN", "",
                   "tiny --output full.PRN", "Disk full: full.PRN", unchanged()},
        // Names of the sort's files planted in the current folder are nobody's business
        // of the run: the sort works in a folder of its own, in one pass and in many.
        SafetyCase{"PlantedPassLinkToAnotherFile",
                   "ln -s victim.txt '$$PASS.1' && ln -s victim.txt stbndx.tmp", "",
                   "tiny --sort-memory 90192", "", changedOnly({{"tiny.PRN", tinyReport()}})},
        SafetyCase{"PlantedPassLinkToTheBattingFile",
                   "ln -s tiny.stb '$$PASS.1' && ln -s tiny.stp '$$PASS.2'", "",
                   "tiny --sort-memory 90192", "", changedOnly({{"tiny.PRN", tinyReport()}})},
        SafetyCase{"PlantedPassFifo", "mkfifo '$$PASS.1' stbndx.tmp", "",
                   "tiny --sort-memory 90192", "", changedOnly({{"tiny.PRN", tinyReport()}})},
        SafetyCase{
            "UsersOwnDollarFilesStay",
            "echo mine > '$$pass.txt' && echo theirs > '$$PASS.7' && echo index > stpndx.tmp", "",
            "tiny --sort-memory 90192", "", changedOnly({{"tiny.PRN", tinyReport()}})},
        SafetyCase{"ReportNamedLikeTheSortsFiles", "", "",
                   "tiny --output '$$PASS.1' --sort-memory 90192", "",
                   changedOnly({{"$$PASS.1", tinyReport()}})},
        SafetyCase{"SeasonNamedLikeThePassFiles",
                   "for e in sts stb stp; do mv tiny.$e '$$PASS.'$e; done", "",
                   "'$$PASS' --sort-memory 90192", "",
                   [](const fs::path& f, std::map<std::string, std::string> before) {
                       const std::string report = readFile(f / "$$PASS.PRN");
                       EXPECT_NE(report.find("File: $$PASS\r\n"), std::string::npos);
                       EXPECT_NE(report.find("End of Report\r\n"), std::string::npos);
                       changedOnly({{"$$PASS.PRN", report}})(f, before);
                   }},
        // A name that holds control characters cannot forge a second message line.
        SafetyCase{"ControlCharactersInAMessageAreShownInCaretNotation", "", "",
                   "\"$(printf 'x\\nboxtally: forged\\033[2J')\"",
                   "File not found: x^Jboxtally: forged^[[2J.sts", unchanged()}),
    [](const auto& paramInfo) { return paramInfo.param.name; });

// The print job: a spooler that fails, or takes the job without reading the whole
// report, is a fault, and the finished report is kept in NAME.PRN.
struct PrinterCase {
    std::string name;
    std::string spooler;  // the script's body, or a command line for BOXTALLY_PRINTER
    std::string fault;    // what the message says before "; the report ..."
};

void PrintTo(const PrinterCase& c, std::ostream* out) {
    *out << c.name;
}

class FailedPrintJob : public ::testing::TestWithParam<PrinterCase> {};

TEST_P(FailedPrintJob, KeepsTheFinishedReportInItsFile) {
    const PrinterCase& c = GetParam();
    Workplace place;
    std::string command = c.spooler;
    if (c.spooler.rfind("#!", 0) == 0) {
        writeFile(place.folder / "spool.sh", c.spooler);
        fs::permissions(place.folder / "spool.sh", fs::perms::owner_all);
        command = "./spool.sh";
    }
    writeFile(place.folder / "tiny.PRN", earlierReport);
    CommandResult run =
        place.run("BOXTALLY_PRINTER=" + boxtally::testing::quoted(command), "tiny --printer");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "boxtally: " + c.fault + "; the report was kept in tiny.PRN\n");
    EXPECT_EQ(readFile(place.folder / "tiny.PRN"), tinyReport());
    EXPECT_EQ(place.temporary.listing(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Spoolers, FailedPrintJob,
    ::testing::Values(
        PrinterCase{"RefusesTheJob", "#!/bin/sh\ncat >/dev/null\necho queue is down >&2\nexit 3\n",
                    "Printer fault: printer (./spool.sh) failed (exit status 3): queue is down"},
        PrinterCase{"ReadsNothing", "true",
                    "Printer fault: printer (true) read 0 of the report's 8744 bytes"},
        PrinterCase{"ReadsPartOfTheReport", "head -c 100",
                    "Printer fault: printer (head) read 100 of the report's 8744 bytes"},
        PrinterCase{"IsKilled", "#!/bin/sh\nkill -9 $$\n",
                    "Printer fault: printer (./spool.sh) failed (signal 9)"},
        PrinterCase{"IsMissing", "no-such-spooler -d office",
                    "Printer not available (no such command): no-such-spooler"}),
    [](const auto& paramInfo) { return paramInfo.param.name; });

TEST(FailedPrintJob, SaysSoWhenTheReportCannotBeKeptEither) {
    Workplace place;
    fs::create_symlink("/dev/null", place.folder / "tiny.PRN");
    CommandResult run = place.run("BOXTALLY_PRINTER=false", "tiny --printer");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(
        run.err,
        "boxtally: Printer fault: printer (false) failed (exit status 1); the report could not "
        "be kept: tiny.PRN is not a regular file\n");

    // A season in a folder the user may only read: the report cannot be kept beside it.
    ScratchFolder data;
    std::optional<std::string> prefix = unprivilegedPrefix(data.path());
    if (!prefix) GTEST_SKIP() << "running as the superuser and cannot run the program as nobody";
    copySeason(fixture("tiny"), data.path());
    for (const char* name : {"tiny.sts", "tiny.stb", "tiny.stp"})
        fs::permissions(data / name, fs::perms::others_read, fs::perm_options::add);
    fs::permissions(place.temporary.path(), fs::perms::all);
    fs::permissions(data.path(), fs::perms::owner_read | fs::perms::owner_exec |
                                     fs::perms::others_read | fs::perms::others_exec |
                                     fs::perms::group_read | fs::perms::group_exec);
    CommandResult readOnly = place.run("BOXTALLY_PRINTER=false " + *prefix,
                                       quoted((data.path() / "tiny").string()) + " --printer");
    EXPECT_EQ(readOnly.status, 1);
    EXPECT_EQ(readOnly.err,
              "boxtally: Printer fault: printer (false) failed (exit status 1); the report could "
              "not be kept: Permission denied: " +
                  data.path().string() + "\n");
    EXPECT_EQ(data.listing(), "tiny.stb tiny.stp tiny.sts");
}

TEST(PrintJob, TheSpoolerStartsWithTheSignalsOfANewProcess) {
    // The program ignores SIGPIPE for itself; the spooler must not inherit that.
    Workplace place;
    writeFile(place.folder / "spool.sh",
              "#!/bin/sh\ngrep SigIgn /proc/$$/status > ignored.txt\ncat >/dev/null\n");
    fs::permissions(place.folder / "spool.sh", fs::perms::owner_all);
    CommandResult run = place.run("BOXTALLY_PRINTER=./spool.sh", "tiny --printer");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string ignored = readFile(place.folder / "ignored.txt");
    ASSERT_EQ(ignored.rfind("SigIgn:\t", 0), 0u) << ignored;
    const unsigned long mask = std::stoul(ignored.substr(8), nullptr, 16);
    EXPECT_EQ(mask & (1ul << (SIGPIPE - 1)), 0u) << ignored;
    EXPECT_EQ(mask & (1ul << (SIGXFSZ - 1)), 0u) << ignored;
}

}  // namespace
