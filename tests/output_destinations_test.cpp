// Where a batch run may write, and what each destination gives: a new file in place of
// the old one, the open descriptor as it is (appending where it appends), a refusal
// before the run where the output would be a statistics file or cannot be written, the
// report written in place where it cannot be renamed over, and one readable line for
// every fault. After every run the folder holds exactly what the case says.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "tests/test_support.h"

namespace fs = std::filesystem;
using namespace boxtally::testing;

namespace {

fs::path fixture(const std::string& name) {
    return sourceDir() / "tests" / "fixtures" / name;
}

// Stands for the tiny season's whole report in the expected contents.
const std::string report = "<the report>";

struct DestinationCase {
    std::string name;
    std::string setup;    // shell commands run first in the season's folder, as the tests' user
    bool unprivileged;    // the run is made as "nobody", in a folder it cannot write
    std::string command;  // a shell line calling `boxtally` (a fixed clock)
    int status;           // 0 done, 1 fault, 2 usage error, 141 ended by SIGPIPE
    std::string err;      // standard error; for status 2 its first line
    // The entries that change (report: the whole report; "<gone>": removed); all others
    // stay as they were.
    std::map<std::string, std::string> changes = {};
    std::string writtenInPlace = {};  // an entry that keeps its file (its inode)
};

void PrintTo(const DestinationCase& c, std::ostream* out) {
    *out << c.name;
}

ino_t inodeOf(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// A folder with the tiny season, a temporary folder, and `boxtally` on the PATH as a
// script that runs the program as the case wants it run.
struct Place {
    ScratchFolder folder, temporary, tools;
    std::string prefix;  // runs the program as nobody, when the case asks for it

    bool prepare(const DestinationCase& c) {
        copySeason(fixture("tiny"), folder.path());
        if (c.unprivileged) {
            std::optional<std::string> found = unprivilegedPrefix(folder.path());
            if (!found) return false;
            prefix = *found;
            for (const auto& entry : fs::directory_iterator(folder.path()))
                fs::permissions(entry.path(), fs::perms::others_read, fs::perm_options::add);
            fs::permissions(folder.path(), fs::perms::owner_all | fs::perms::group_read |
                                               fs::perms::group_exec | fs::perms::others_read |
                                               fs::perms::others_exec);
            fs::permissions(temporary.path(), fs::perms::all | fs::perms::sticky_bit);
            fs::permissions(tools.path(),
                            fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
        }
        const fs::path script = tools / "boxtally";
        writeFile(script, "#!/bin/sh\nexec " + prefix +
                              "env TMPDIR=" + quoted(temporary.path().string()) +
                              " SOURCE_DATE_EPOCH=1000000000 timeout 60 " +
                              quoted(boxtallyBinary()) + " \"$@\"\n");
        fs::permissions(script,
                        fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
        return true;
    }

    // The command may keep a file of its own in $TOOLS.
    CommandResult run(const std::string& command) {
        return runCommand("TOOLS=" + quoted(tools.path().string()) + "; PATH=$TOOLS:$PATH; " +
                              command,
                          folder.path());
    }
};

class OutputDestinations : public ::testing::TestWithParam<DestinationCase> {};

TEST_P(OutputDestinations, GiveWhatEachMustGive) {
    const DestinationCase& c = GetParam();
    Place place;
    if (!place.prepare(c)) GTEST_SKIP() << "running as the superuser and cannot run as nobody";
    if (!c.setup.empty()) {
        CommandResult setup = place.run(c.setup);
        if (setup.status == 77) GTEST_SKIP() << setup.err;
        ASSERT_EQ(setup.status, 0) << c.setup << ": " << setup.err;
    }
    auto expected = snapshot(place.folder.path());
    const ino_t inodeBefore =
        c.writtenInPlace.empty() ? 0 : inodeOf(place.folder / c.writtenInPlace);

    CommandResult run = place.run(c.command);
    EXPECT_EQ(run.status, c.status) << "124 is a hang: " << run.err;
    if (c.status == 2)
        EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), c.err);
    else
        EXPECT_EQ(run.err, c.err);

    const std::string tinyReport = readFile(fixture("tiny.full-full.PRN"));
    for (const auto& [name, value] : c.changes) {
        if (value == "<gone>")
            expected.erase(name);
        else
            expected[name] = value == report ? tinyReport : value;
    }
    EXPECT_EQ(snapshot(place.folder.path()), expected);
    EXPECT_EQ(place.temporary.listing(), "") << "nothing of the run is left";
    if (!c.writtenInPlace.empty()) {
        EXPECT_EQ(inodeOf(place.folder / c.writtenInPlace), inodeBefore) << "written in place";
    }
}

const std::string longFolder = std::string(250, 'a') + "/" + std::string(250, 'b') + "/" +
                               std::string(250, 'c') + "/" + std::string(250, 'd') + "/" +
                               std::string(250, 'e');

INSTANTIATE_TEST_SUITE_P(
    Cases, OutputDestinations,
    ::testing::Values(
        DestinationCase{"RegularFile",
                        "",
                        false,
                        "boxtally --batch tiny --output out.PRN",
                        0,
                        "",
                        {{"out.PRN", report}}},
        // The season's files are found whatever their letter case: a name that the lookup
        // would take for one of them is one of them.
        DestinationCase{"CaseTwinOfAnInput", "", false, "boxtally --batch TINY --output TINY.STB",
                        1, "boxtally: The report would overwrite an input file: TINY.STB\n"},
        DestinationCase{"CaseTwinOfAnInputForAnExport", "", false,
                        "boxtally --batch tiny --format json --output Tiny.Sts", 1,
                        "boxtally: The export would overwrite an input file: Tiny.Sts\n"},
        DestinationCase{"HardLinkOfAnInput", "ln tiny.stp linked.PRN", false,
                        "boxtally --batch tiny --output linked.PRN", 1,
                        "boxtally: The report would overwrite an input file: linked.PRN\n"},
        // Standard output that is a statistics file, for every format.
        DestinationCase{"StandardOutputAppendedToAnInput", "", false,
                        "boxtally --batch tiny --output - >> tiny.stb", 1,
                        "boxtally: Input file is output file: tiny.stb\n"},
        DestinationCase{"StandardOutputOfAnExportIsAnInput",
                        "",
                        false,
                        "boxtally --batch tiny --format html --output - > tiny.stp",
                        1,
                        "boxtally: Input file is output file: tiny.stp\n",
                        {{"tiny.stp", ""}}},
        DestinationCase{"DevStdoutOntoAnInput", "", false,
                        "boxtally --batch tiny --output /dev/stdout >> tiny.sts", 1,
                        "boxtally: Input file is output file: tiny.sts\n"},
        // The open descriptor itself: an appending one keeps what it holds.
        DestinationCase{"DevStdoutInAppendMode",
                        "printf 'earlier\\n' > log.txt",
                        false,
                        "boxtally --batch tiny --output /dev/stdout >> log.txt",
                        0,
                        "",
                        {{"log.txt", "earlier\n" + readFile(fixture("tiny.full-full.PRN"))}}},
        DestinationCase{"DevFdInAppendMode",
                        "printf 'earlier\\n' > log.txt",
                        false,
                        "boxtally --batch tiny --output /dev/fd/3 3>> log.txt",
                        0,
                        "",
                        {{"log.txt", "earlier\n" + readFile(fixture("tiny.full-full.PRN"))}}},
        DestinationCase{"DevStdoutWhoseReaderWentAway",
                        "cp " + quoted((sourceDir() / "samples/season1992/AL_NL92").string()) +
                            ".st? . && chmod 644 AL_NL92.st?",
                        false,
                        "(boxtally --batch AL_NL92 --output /dev/stdout; echo $? > $TOOLS/status)"
                        " | head -c 1 >/dev/null; exit $(cat $TOOLS/status)",
                        141, ""},
        DestinationCase{"FifoWhoseReaderQuits",
                        "cp " + quoted((sourceDir() / "samples/season1992/AL_NL92").string()) +
                            ".st? . && chmod 644 AL_NL92.st? && mkfifo pipe",
                        false,
                        // The reader waits in its open of the pipe when the run opens it.
                        "head -c 1 < pipe >/dev/null & sleep 0.2; "
                        "boxtally --batch AL_NL92 --output pipe",
                        1, "boxtally: The program reading the pipe stopped: pipe\n"},
        // Started without standard error: the progress lines go nowhere, not into the report.
        DestinationCase{"ClosedStandardDescriptors",
                        "",
                        false,
                        "boxtally --batch tiny --progress 2>&-",
                        0,
                        "",
                        {{"tiny.PRN", report}}},
        // Paths past the 1,024 bytes that the clean-up once took; past the system's limit,
        // a fault before the run (the missing games file is never looked for).
        DestinationCase{"LongPath",
                        "mkdir -p " + longFolder,
                        false,
                        "boxtally --batch tiny --output " + longFolder + "/r.PRN",
                        0,
                        "",
                        {{longFolder + "/r.PRN", report}}},
        DestinationCase{"PathPastTheSystemsLimit", "rm tiny.sts", false,
                        "boxtally --batch tiny --output " + std::string(4100, 'x') + "/r.PRN", 1,
                        "boxtally: File name too long: " + std::string(4100, 'x') + "\n"},
        // Every destination is checked before the first record is read.
        DestinationCase{"ReportFolderMissingBeforeTheRun", "rm tiny.sts", false,
                        "boxtally --batch tiny --output nothere/season.PRN", 1,
                        "boxtally: No such folder: nothere\n"},
        DestinationCase{"ExportFolderMissingBeforeTheRun", "rm tiny.stb", false,
                        "boxtally --batch tiny --format csv --output nothere", 1,
                        "boxtally: No such folder: nothere\n"},
        DestinationCase{"ExportFolderIsAFile", ": > plain", false,
                        "boxtally --batch tiny --format csv --output plain", 1,
                        "boxtally: Not a folder: plain\n"},
        DestinationCase{"EmptyOutputName", "", false, "boxtally --batch tiny --output ''", 2,
                        "boxtally: no file name given to --output\n"},
        DestinationCase{"EmptyTemporaryFolderName", "", false,
                        "boxtally --batch tiny --temp-dir ''", 2,
                        "boxtally: no folder name given to --temp-dir\n"},
        // Names in messages: C1 controls escaped like C0 ones, valid UTF-8 as it is.
        DestinationCase{"C1ControlsInAName", "", false,
                        "boxtally --batch \"$(printf 'x\\302\\233y\\233z')\"", 1,
                        "boxtally: File not found: xM-^[yM-^[z.sts\n"},
        DestinationCase{
            "Utf8Names", "", false,
            "boxtally --batch M\303\274ller || boxtally --batch \346\227\245\346\234\254", 1,
            "boxtally: File not found: M\303\274ller.sts\nboxtally: File not found: "
            "\346\227\245\346\234\254.sts\n"},
        // A report that cannot be renamed over but can be written is written in place.
        DestinationCase{"WritableReportInAFolderNotWritable",
                        "printf old > tiny.PRN && chown nobody tiny.PRN",
                        true,
                        "boxtally --batch tiny",
                        0,
                        "",
                        {{"tiny.PRN", report}},
                        "tiny.PRN"},
        DestinationCase{
            "OthersReportInAStickyFolder",
            "mkdir -m 1777 shared && printf old > shared/r.PRN && chmod 666 shared/r.PRN",
            true,
            "boxtally --batch tiny --output shared/r.PRN",
            0,
            "",
            {{"shared/r.PRN", report}},
            "shared/r.PRN"},
        // ... unless it has a second name or set-id bits, which writing in place would
        // not keep as a replaced report does.
        DestinationCase{"HardLinkedReportInAFolderNotWritable",
                        "mkdir data && cp tiny.st? data && printf old > data/tiny.PRN && "
                        "chown nobody data/tiny.PRN && ln data/tiny.PRN data/second.PRN",
                        true, "boxtally --batch data/tiny", 1,
                        "boxtally: Permission denied: data\n"},
        // A set is never written in place: refused before the run, every file as it was
        // (the first file is the user's own, the others are not).
        DestinationCase{"ExportSetInAStickyFolder",
                        "mkdir -m 1777 shared && for f in standings batting pitching; do printf "
                        "old > shared/tiny-$f.csv; chmod 666 shared/tiny-$f.csv; done && "
                        "chown nobody shared/tiny-standings.csv",
                        true, "boxtally --batch tiny --format csv --output shared", 1,
                        "boxtally: Permission denied: shared/tiny-batting.csv\n"},
        // A report mounted on its own (a bind mount) is written in place.
        DestinationCase{"BindMountedReport",
                        "[ $(id -u) = 0 ] && unshare -m true || exit 77; printf old > tiny.PRN && "
                        "printf other > other.txt",
                        false,
                        "unshare -m sh -c 'mount --bind other.txt tiny.PRN && exec \"$@\"' sh "
                        "boxtally --batch tiny",
                        0,
                        "",
                        {{"other.txt", report}},
                        "other.txt"}),
    [](const auto& paramInfo) { return paramInfo.param.name; });

}  // namespace

namespace {

// A copy in place that fails half-way (here the report is a file mounted from a full
// small disk that cannot reserve room ahead): the whole report is kept in the temporary
// folder, and the message names it.
TEST(ReportWrittenInPlace, KeepsTheWholeReportWhenTheCopyFails) {
    Place place;
    const DestinationCase asRoot{"", "", false, "", 0, ""};
    ASSERT_TRUE(place.prepare(asRoot));
    const std::string disk = "mount -o loop disk.img disk 2>/dev/null || exit 77; ";
    CommandResult setup = place.run(
        "[ $(id -u) = 0 ] || exit 77; truncate -s 1M disk.img && mkfs.ext2 -q -F disk.img && "
        "mkdir disk && printf old > tiny.PRN && unshare -m sh -c '" +
        disk + "true' || exit 77");
    if (setup.status == 77) GTEST_SKIP() << "no loop device or mount namespace here";
    ASSERT_EQ(setup.status, 0) << setup.err;

    CommandResult run = place.run("unshare -m sh -c '" + disk +
                                  "printf old > disk/r.PRN && head -c 2000000 /dev/zero > "
                                  "disk/full 2>/dev/null; mount --bind disk/r.PRN tiny.PRN && "
                                  "exec \"$@\"' sh boxtally --batch tiny");
    EXPECT_EQ(run.status, 1);
    const std::string said = "boxtally: Disk full: tiny.PRN; the report was kept in " +
                             place.temporary.path().string() + "/tiny.PRN.kept-";
    ASSERT_EQ(run.err.substr(0, said.size()), said) << run.err;
    const std::string kept = run.err.substr(said.size() - std::string("tiny.PRN.kept-").size());
    ASSERT_EQ(kept.size(), std::string("tiny.PRN.kept-XXXXXX\n").size()) << kept;
    EXPECT_EQ(place.temporary.listing() + "\n", kept);
    EXPECT_EQ(readFile(place.temporary / place.temporary.listing()),
              readFile(fixture("tiny.full-full.PRN")));
    EXPECT_EQ(readFile(place.folder / "tiny.PRN"), "old") << "the name's own file is untouched";
}

}  // namespace
