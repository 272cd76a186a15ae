// The whole batch run: golden reports of hand-made seasons, the real season, the
// printer, and the faults that stop a run.
#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace fs = std::filesystem;
using namespace boxtally::testing;

namespace {

// Putting SOURCE_DATE_EPOCH in front of every run fixes the clock that the report header prints,
// so a report can match a checked-in golden file byte for byte. The trailing space keeps the
// assignment apart from the binary path.
const std::string fixedClock = "SOURCE_DATE_EPOCH=1000000000 ";

// Builds a shell command line: the clock assignment, then the binary path quoted so it stays one
// word, then the arguments as given. The shell splits the arguments itself, so a case may use
// shell quoting and substitution in them, as the usage cases do.
std::string batch(const std::string& arguments) {
    return fixedClock + quoted(boxtallyBinary()) + " " + arguments;
}

fs::path fixture(const std::string& name) {
    return sourceDir() / "tests" / "fixtures" / name;
}
fs::path realSeason(const std::string& base) {
    return sourceDir() / "samples" / "season1992" / base;
}

// A case names a fixture season and its two modes. The golden file joins them, so season tiny with
// batting full and pitching none reads tiny.full-none.PRN.
struct GoldenCase {
    std::string season, batting, pitching;
};

class GoldenReport : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenReport, MatchesTheCheckedReportByteForByte) {
    const GoldenCase& c = GetParam();
    ScratchFolder folder;
    // The season is copied into a scratch folder because the run writes its report beside its
    // inputs.
    copySeason(fixture(c.season), folder.path());
    CommandResult run = runCommand(batch("--batch " + c.season + " --quiet --batting " + c.batting +
                                         " --pitching " + c.pitching),
                                   folder.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    std::string expected =
        readFile(fixture(c.season + "." + c.batting + "-" + c.pitching + ".PRN"));
    // An empty golden file would let an empty report pass, so it is refused first.
    ASSERT_FALSE(expected.empty());
    // With no --output, the report goes beside the season as NAME.PRN.
    EXPECT_EQ(readFile(folder / (c.season + ".PRN")), expected);
    // Only the inputs and the report remain: no index or pass file.
    EXPECT_EQ(folder.listing(),
              c.season + ".PRN " + c.season + ".stb " + c.season + ".stp " + c.season + ".sts");
}

// The name generator joins season and modes, so the second case is tiny_leaders_leaders. It stays
// within letters, digits and underscores because the season and mode names hold only letters.
INSTANTIATE_TEST_SUITE_P(HandMadeSeasons, GoldenReport,
                         ::testing::Values(GoldenCase{"tiny", "full", "full"},
                                           GoldenCase{"tiny", "leaders", "leaders"},
                                           GoldenCase{"tiny", "none", "none"},
                                           GoldenCase{"tiny", "full", "none"},
                                           GoldenCase{"ties", "full", "full"}),
                         [](const auto& paramInfo) {
                             return paramInfo.param.season + "_" + paramInfo.param.batting + "_" +
                                    paramInfo.param.pitching;
                         });

TEST(BatchReport, ModesComposeFromTheSameSections) {
    // A report's sections do not depend on each other's mode: leaders-only batting
    // followed by full pitching is the leaders-only batting part and the full
    // pitching part of the golden reports.
    ScratchFolder folder;
    copySeason(fixture("tiny"), folder.path());
    CommandResult run =
        runCommand(batch("--batch tiny --quiet --batting leaders --output -"), folder.path());
    ASSERT_EQ(run.status, 0) << run.err;
    std::string full = readFile(fixture("tiny.full-full.PRN"));
    std::string leaders = readFile(fixture("tiny.leaders-leaders.PRN"));
    // The cut starts at the CRLF before the pitching heading. The batting part, which ends just
    // before the CRLF of its own pitching heading, then joins it with one line break, neither lost
    // nor doubled.
    std::string pitchingPart =
        full.substr(full.find("\r\n                             Individual Pitching"));
    std::string battingLeadersPart =
        leaders.substr(0, leaders.find("\r\n                             Pitching Leaders"));
    EXPECT_EQ(run.out, battingLeadersPart + pitchingPart);
    // "End of Report\r\n" is 15 bytes, so rfind gives size minus 15 only when that line closes the
    // file.
    EXPECT_EQ(full.rfind("End of Report\r\n"), full.size() - 15);
    // With pitching none there is no closing line, so the closing line goes with the pitching
    // section, which is why the expected output ends with pitchingPart.
    EXPECT_EQ(readFile(fixture("tiny.full-none.PRN")).find("End of Report"), std::string::npos);
}

TEST(BatchReport, HeaderLinesHaveTheirColumns) {
    std::string report = readFile(fixture("tiny.full-full.PRN"));
    std::vector<std::string> lines;
    // Splits on CRLF and drops any text after the last CRLF; "\r\nA\r\n" gives "" and "A". This is
    // why lines[0] is the empty first line.
    for (std::size_t start = 0, end; (end = report.find("\r\n", start)) != std::string::npos;
         start = end + 2)
        lines.push_back(report.substr(start, end - start));
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], "");
    // The first header line is 79 columns wide, with the program name at column 0, the title at 26
    // and the date at 63. The lines below put Time and File under Date by 63 spaces.
    EXPECT_EQ(lines[1].size(), 79u);
    EXPECT_EQ(lines[1].substr(0, 12), "BOXTALLY 2.0");
    EXPECT_EQ(lines[1].substr(26, 19), "Valtoria Statistics");
    EXPECT_EQ(lines[1].substr(63), "Date: 09-09-2001");
    EXPECT_EQ(lines[2], std::string(63, ' ') + "Time: 01:46:40");
    EXPECT_EQ(lines[3], std::string(63, ' ') + "File: tiny");
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines[5], "Team            W    L   Pct Runs Hits Errors");
}

class RealSeason : public ::testing::TestWithParam<std::string> {};

TEST_P(RealSeason, EveryModeCompletesAndSeveralPassesGiveTheSameReport) {
    const std::string base = GetParam();
    ScratchFolder folder;
    copySeason(realSeason(base), folder.path());
    std::string inputsBefore =
        readFile(folder / (base + ".stb")) + readFile(folder / (base + ".stp"));
    // Each mode writes to its own file, so the full report stays for the multi-pass comparison
    // below.
    for (const std::string mode : {"full", "leaders", "none"}) {
        CommandResult run = runCommand(batch("--batch " + base + " --quiet --batting " + mode +
                                             " --pitching " + mode + " --output " + mode + ".PRN"),
                                       folder.path());
        ASSERT_EQ(run.status, 0) << mode << ": " << run.err;
    }
    // Room for a few hundred records per pass: the sort merges many passes.
    CommandResult multi =
        runCommand(batch("--batch " + base + " --sort-memory 120000 --progress --output multi.PRN"),
                   folder.path());
    ASSERT_EQ(multi.status, 0) << multi.err;
    EXPECT_NE(multi.err.find("Merging multiple passes..."), std::string::npos);
    std::string full = readFile(folder / "full.PRN");
    // No mode options are given here, yet the report equals full.PRN, so the number of sort passes
    // must not change a byte of the report.
    EXPECT_EQ(readFile(folder / "multi.PRN"), full);
    EXPECT_NE(full.find("Batting Avg (Based on 450 AB)"), std::string::npos);
    EXPECT_NE(full.find("ERA (Based on 120 Inn)"), std::string::npos);
    // The batch run only reads the statistics files; both are compared whole with their bytes from
    // before the four runs.
    EXPECT_EQ(readFile(folder / (base + ".stb")) + readFile(folder / (base + ".stp")),
              inputsBefore);
    // The listing shows only the inputs and the four reports: no index, pass or work file is left
    // behind.
    EXPECT_EQ(folder.listing(), base + ".stb " + base + ".stp " + base +
                                    ".sts full.PRN leaders.PRN multi.PRN none.PRN");
}

// AL_NL92B's batting file holds more than 32,767 records.
INSTANTIATE_TEST_SUITE_P(Season1992, RealSeason, ::testing::Values("AL_NL92", "AL_NL92B"));

TEST(BatchReport, BothSeasonsOf1992GiveTheSameBattingLines) {
    // The two batting files split the same season lines into different records.
    ScratchFolder folder;
    copySeason(realSeason("AL_NL92"), folder.path());
    copySeason(realSeason("AL_NL92B"), folder.path());
    CommandResult a =
        runCommand(batch("--batch AL_NL92 --quiet --pitching none --output -"), folder.path());
    CommandResult b =
        runCommand(batch("--batch AL_NL92B --quiet --pitching none --output -"), folder.path());
    ASSERT_EQ(a.status, 0);
    ASSERT_EQ(b.status, 0);
    // The body starts at the first "Team  " line, which skips the header whose File: line differs
    // between the two seasons.
    auto body = [](const std::string& report) { return report.substr(report.find("Team  ")); };
    EXPECT_EQ(body(a.out), body(b.out));
}

TEST(BatchReport, PrinterGetsTheReportAsOneJobWithItsBytesUnchanged) {
    ScratchFolder folder;
    copySeason(fixture("tiny"), folder.path());
    // The spooler script appends its input to the file named by its argument, adds one line per
    // call to a .jobs file, and prints a request-id line to its standard output.
    writeFile(folder / "spool.sh",
              "#!/bin/sh\ncat >> \"$1\"\necho job >> \"$1.jobs\"\necho request id is x\n");
    fs::permissions(folder / "spool.sh", fs::perms::owner_all);
    CommandResult run =
        runCommand("BOXTALLY_PRINTER=\"./spool.sh printed.out\" " + batch("--batch tiny --printer"),
                   folder.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");  // the spooler's chatter stays off the output
    EXPECT_EQ(readFile(folder / "printed.out"), readFile(fixture("tiny.full-full.PRN")));
    // A single "job" line means the spooler was started exactly once, with the whole report on its
    // input.
    EXPECT_EQ(readFile(folder / "printed.out.jobs"), "job\n");
    // Printing replaces the report file: none is written.
    EXPECT_FALSE(fs::exists(folder / "tiny.PRN"));
}

struct FaultCase {
    std::string name;
    std::string setup;        // shell commands run first in the folder
    std::string environment;  // assignments before the command
    std::string arguments;    // after the binary
    std::string message;      // expected on standard error
};

class BatchFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(BatchFault, StopsWithExitOneAndTheMessageAndLeavesNothingBehind) {
    const FaultCase& c = GetParam();
    ScratchFolder folder;
    copySeason(fixture("tiny"), folder.path());
    // A failing setup would make the fault case meaningless, so it stops the case.
    if (!c.setup.empty()) {
        ASSERT_EQ(runCommand(c.setup, folder.path()).status, 0);
    }
    // The snapshot is taken after setup, so whatever setup made is the state the run must leave
    // untouched.
    const auto before = snapshot(folder.path());
    CommandResult run = runCommand(c.environment + " " + batch(c.arguments), folder.path());
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.err, "boxtally: " + c.message + "\n");
    // No temporary file, no half-made report, the inputs as they were.
    EXPECT_EQ(snapshot(folder.path()), before);
}

// The full-disk case links the report to /dev/full, where every write fails for lack of space. The
// last case reaches an input through a symlink and is refused under the link's own name.
INSTANTIATE_TEST_SUITE_P(
    Faults, BatchFault,
    ::testing::Values(FaultCase{"MissingBattingFile", "rm tiny.stb", "", "--batch tiny --quiet",
                                "File not found: tiny.stb"},
                      FaultCase{"MissingGameFile", "rm tiny.sts", "", "--batch tiny --quiet",
                                "File not found: tiny.sts"},
                      FaultCase{"EmptyPitchingFile", ": > tiny.stp", "", "--batch tiny --quiet",
                                "tiny.stp holds no records"},
                      FaultCase{"ReportIsAFolder", "mkdir out", "",
                                "--batch tiny --quiet --output out", "Is a directory: out"},
                      FaultCase{"ReportOnAFullDisk", "ln -s /dev/full full.PRN", "",
                                "--batch tiny --quiet --output full.PRN", "Disk full: full.PRN"},
                      FaultCase{"ReportIsAPipeNobodyReads", "mkfifo out.PRN", "",
                                "--batch tiny --quiet --output out.PRN",
                                "No program is reading the pipe: out.PRN"},
                      FaultCase{"ReportWouldReplaceAnInput", "", "",
                                "--batch tiny --quiet --output tiny.stb",
                                "The report would overwrite an input file: tiny.stb"},
                      FaultCase{"ReportLinkToAnInput", "ln -s tiny.stp report.PRN", "",
                                "--batch tiny --quiet --output report.PRN",
                                "The report would overwrite an input file: report.PRN"}),
    [](const auto& paramInfo) { return paramInfo.param.name; });

struct UsageCase {
    std::string name, arguments, message;
};

class BatchUsage : public ::testing::TestWithParam<UsageCase> {};

// A usage error exits with 2, prints exactly two lines on standard error, prints nothing on
// standard output, and leaves the folder as copied.
TEST_P(BatchUsage, IsOneLineInOurWordsThenWhereToLookAndExitTwo) {
    ScratchFolder folder;
    copySeason(fixture("tiny"), folder.path());
    CommandResult run = runCommand(batch(GetParam().arguments), folder.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "boxtally: " + GetParam().message +
                           "\nTry 'boxtally --help' for more information.\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(folder.listing(), "tiny.stb tiny.stp tiny.sts");
}

// In the last case the shell's $(printf ...) puts a real newline inside one argument, and the
// message must show it as ^J. The negative figure uses the = form so that -5 is taken as the
// value.
INSTANTIATE_TEST_SUITE_P(
    Usage, BatchUsage,
    ::testing::Values(
        UsageCase{"UnknownMode", "--batch tiny --batting most",
                  "--batting takes full, leaders or none, not 'most'"},
        UsageCase{"OutputAndPrinter", "--batch tiny --output a --printer",
                  "--output and --printer cannot be used together"},
        UsageCase{"OptionWithoutBatch", "--quiet", "--quiet needs --batch NAME"},
        UsageCase{"MissingValue", "--batch", "--batch needs a value: --batch NAME"},
        UsageCase{"ValueOfAFlag", "--batch tiny --quiet=yes", "--quiet takes no value"},
        UsageCase{"OptionTwice", "--batch tiny --output a --output b", "--output is given twice"},
        UsageCase{"BadMemoryFigure", "--batch tiny --sort-memory lots",
                  "--sort-memory must be a whole number of bytes, 0 or more: lots"},
        UsageCase{"NegativeMemoryFigure", "--batch tiny --sort-memory=-5",
                  "--sort-memory must be a whole number of bytes, 0 or more: -5"},
        UsageCase{"UnknownOption", "--batch tiny --colour", "unknown option '--colour'"},
        UsageCase{"ShortOptionBundle", "-qh", "unknown option '-qh'"},
        UsageCase{"ExtraWordInABatchRun", "--batch tiny more", "unexpected argument 'more'"},
        UsageCase{"OptionsEndedBeforeAnOption", "--batch tiny -- --quiet",
                  "unexpected argument '--quiet'"},
        UsageCase{"EmptyName", "--batch ''", "--batch needs the base name of a season"},
        UsageCase{"TwoNamesForTheSession", "one two", "one NAME only: 'two' is one too many"},
        UsageCase{"ControlCharactersShownInCaretNotation", "\"--$(printf 'x\\ny')\"",
                  "unknown option '--x^Jy'"}),
    [](const auto& paramInfo) { return paramInfo.param.name; });

// No season is copied. Status 2 rather than a missing-file fault shows that these settings are
// checked before the season is looked for.
TEST(BatchUsage, BadEnvironmentSettingsAreUsageErrors) {
    ScratchFolder folder;
    CommandResult clock = runCommand(
        "SOURCE_DATE_EPOCH=soon " + quoted(boxtallyBinary()) + " --batch x", folder.path());
    EXPECT_EQ(clock.status, 2);
    EXPECT_NE(clock.err.find("SOURCE_DATE_EPOCH"), std::string::npos);
    // The last value is the largest signed 64-bit number, and " 5" has a leading space. Each must
    // be refused as a usage error.
    for (const char* value : {"253402300800", " 5", "9223372036854775807"}) {
        CommandResult late = runCommand("SOURCE_DATE_EPOCH='" + std::string(value) + "' " +
                                            quoted(boxtallyBinary()) + " --batch x",
                                        folder.path());
        EXPECT_EQ(late.status, 2) << value;
    }
    CommandResult memory =
        runCommand("BOXTALLY_SORT_MEMORY=1k " + batch("--batch x"), folder.path());
    EXPECT_EQ(memory.status, 2);
    EXPECT_NE(memory.err.find("BOXTALLY_SORT_MEMORY"), std::string::npos);
}

TEST(BatchUsage, HelpAndVersion) {
    ScratchFolder folder;
    CommandResult version = runCommand(quoted(boxtallyBinary()) + " --version", folder.path());
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "boxtally 2.0\n");
    CommandResult help = runCommand(quoted(boxtallyBinary()) + " --help", folder.path());
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("boxtally --batch NAME [--format FORMAT] [--output PATH | --printer]"),
              std::string::npos);
    // --version answers even when --batch is also given, and prints nothing else.
    EXPECT_EQ(runCommand(quoted(boxtallyBinary()) + " --version --batch x", folder.path()).out,
              "boxtally 2.0\n");
}

// The display option of the session is accepted, and ignored, beside --batch; "--"
// ends the options, so a season whose name begins with "-" can be named.
TEST(BatchReport, SessionOptionsAndEndOfOptions) {
    ScratchFolder folder;
    copySeason(fixture("tiny"), folder.path());
    for (const char* extension : {".sts", ".stb", ".stp"})
        fs::rename(folder / ("tiny" + std::string(extension)),
                   folder / ("-tiny" + std::string(extension)));
    CommandResult run =
        runCommand(batch("/c:m --quiet --output - --batch -- /C:M -tiny"), folder.path());
    EXPECT_EQ(run.status, 2) << "--batch takes the next word as its NAME, here \"--\"";
    // The = form binds "-tiny" to --batch, so it is not read as an option. /c:m and /C:M are
    // accepted before and after "--".
    run = runCommand(batch("/c:m --quiet --output - --batch=-tiny -- /C:M"), folder.path());
    ASSERT_EQ(run.status, 0) << run.err;
    // The header names the season exactly as it was typed.
    EXPECT_NE(run.out.find("File: -tiny\r\n"), std::string::npos);
}

// Progress lines show only on a terminal, unless asked for; --quiet wins.
TEST(BatchReport, ProgressLinesOnATerminalOrWhenAskedFor) {
    ScratchFolder folder;
    copySeason(fixture("tiny"), folder.path());
    struct Case {
        std::string options;
        bool lines;
    };
    for (const Case& c : {Case{"", false}, Case{"--progress", true}, Case{"--quiet", false},
                          Case{"--quiet --progress", false}}) {
        CommandResult run =
            runCommand(batch("--batch tiny --output - " + c.options), folder.path());
        ASSERT_EQ(run.status, 0) << run.err;
        // runCommand captures standard error, so it is not a terminal here; only --progress
        // without --quiet shows the lines.
        EXPECT_EQ(run.err.find("Loading pass number: 1") != std::string::npos, c.lines)
            << c.options << run.err;
    }
    // On a terminal they show by default.
    CommandResult onTerminal =
        runCommand("script -qec " + quoted(batch("--batch tiny --output /dev/null")) + " /dev/null",
                   folder.path());
    ASSERT_EQ(onTerminal.status, 0) << onTerminal.err;
    EXPECT_NE(onTerminal.out.find("Loading pass number: 1"), std::string::npos) << onTerminal.out;
}

// A reader of standard output that stops early ends the run as it ends the other tools
// of a pipeline: by SIGPIPE, without a message, and without leaving files.
TEST(BatchReport, AReaderThatStopsEarlyEndsTheRunBySigpipe) {
    ScratchFolder folder, temporary;
    copySeason(realSeason("AL_NL92"), folder.path());
    // bash is needed for PIPESTATUS, which reports the status of the batch run, not of head.
    // TMPDIR points at a scratch folder so any leftover work file can be seen.
    CommandResult run =
        runCommand("bash -c " + quoted("TMPDIR=" + quoted(temporary.path().string()) + " " +
                                       batch("--batch AL_NL92 --output - | head -c 10 >/dev/null;"
                                             " echo ${PIPESTATUS[0]}")),
                   folder.path());
    // 141 is 128 plus SIGPIPE's number 13, the status the shell gives a process ended by that
    // signal.
    EXPECT_EQ(run.out, "141\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(temporary.listing(), "");
    EXPECT_EQ(folder.listing(), "AL_NL92.stb AL_NL92.stp AL_NL92.sts");
}

TEST(BatchReport, NameIsTakenAsTypedInTheField) {
    // An extension and a path are allowed; the report and the header use the base name.
    ScratchFolder folder;
    fs::create_directory(folder / "data");
    copySeason(fixture("tiny"), folder / "data");
    // The name carries a folder and an upper-case extension.
    CommandResult run = runCommand(batch("--batch data/tiny.STS --quiet"), folder.path());
    ASSERT_EQ(run.status, 0) << run.err;
    // The report lands beside the inputs in data/, not in the folder the run started from.
    std::string report = readFile(folder / "data" / "tiny.PRN");
    EXPECT_NE(report.find("File: data/tiny\r\n"), std::string::npos);
    std::string golden = readFile(fixture("tiny.full-full.PRN"));
    // Apart from the header, the report equals the golden one.
    EXPECT_EQ(report.substr(report.find("Team ")), golden.substr(golden.find("Team ")));
}

}  // namespace
