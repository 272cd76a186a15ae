// A batch run disturbed while it sorts a large season in many passes: ended by any
// signal that ends a process, a statistics file cut short under it, other runs on the
// same season at the same time, a print spooler still running. The earlier report stays
// as it was or one whole report takes its place, and nothing of the run is left.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "tests/test_support.h"

namespace fs = std::filesystem;
using namespace boxtally::testing;

namespace {

const std::string earlierReport = "the earlier report\r\n";

// Starts the batch run in the folder with TMPDIR set to `temporary`, its progress lines
// going to `log`.
pid_t startBatch(const fs::path& folder, const fs::path& temporary, const fs::path& log,
                 const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment = {}) {
    std::vector<std::string> words{"/usr/bin/env", "TMPDIR=" + temporary.string(),
                                   "SOURCE_DATE_EPOCH=1000000000"};
    words.insert(words.end(), environment.begin(), environment.end());
    words.push_back(boxtallyBinary());
    words.insert(words.end(), arguments.begin(), arguments.end());
    pid_t pid = ::fork();
    if (pid != 0) return pid;
    int err = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int null = ::open("/dev/null", O_RDWR);
    if (err < 0 || null < 0 || ::chdir(folder.c_str()) != 0) ::_exit(126);
    ::dup2(null, STDIN_FILENO);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(err, STDERR_FILENO);
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

// Waits until the line shows in the log; false when the run ended first (its status
// in `status`) or took more than two minutes (it is then killed).
bool waitForLine(pid_t pid, const fs::path& log, const std::string& line, int& status) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (readFile(log).find(line) == std::string::npos) {
        if (::waitpid(pid, &status, WNOHANG) == pid) return false;
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Some 13,000 batting passes and 10,000 pitching passes at the memory figure 92000.
void makeLargeSeason(const fs::path& folder) {
    ASSERT_EQ(runCommand(quoted(sampleBinary()) +
                             " season --seed 9 --teams 16 --games 200 --batting-records 400000"
                             " --pitching-records 300000",
                         folder)
                  .status,
              0);
}

const std::vector<std::string> manyPasses{"--batch", "season", "--sort-memory", "92000",
                                          "--progress"};

struct SignalCase {
    std::string name;
    int signalNumber;
    std::string sentAfter;  // the progress line on standard error that triggers the signal
};

void PrintTo(const SignalCase& c, std::ostream* out) {
    *out << c.name;
}

class BatchSignals : public ::testing::TestWithParam<SignalCase> {};

TEST_P(BatchSignals, EndTheRunByTheSignalLeavingTheEarlierReportAndNoFiles) {
    const SignalCase& c = GetParam();
    ScratchFolder folder, temporary, logFolder;
    makeLargeSeason(folder.path());
    writeFile(folder / "season.PRN", earlierReport);
    const auto before = snapshot(folder.path());
    const fs::path log = logFolder / "progress.log";

    pid_t pid = startBatch(folder.path(), temporary.path(), log, manyPasses);
    ASSERT_GT(pid, 0);
    int status = 0;
    const bool running = waitForLine(pid, log, c.sentAfter, status);
    const int newReportsThen = running ? filesOpenBy(pid, folder.path().string() + "/#") : 0;
    if (running) {
        ::kill(pid, c.signalNumber);
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    }
    ASSERT_TRUE(running) << "the run ended or stalled before the signal, status " << status;
    EXPECT_EQ(newReportsThen, 1) << "the run was making its report then";
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), c.signalNumber);
    EXPECT_EQ(temporary.listing(), "");
    EXPECT_EQ(snapshot(folder.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, BatchSignals,
    ::testing::Values(
        SignalCase{"TermWhilePassesAreWritten", SIGTERM, "Loading pass number: 2000\n"},
        SignalCase{"IntWhilePassesAreWritten", SIGINT, "Loading pass number: 3000\n"},
        SignalCase{"TermWhileThePassesAreMerged", SIGTERM, "Merging Final Index File"},
        SignalCase{"HupWhileThePassesAreMerged", SIGHUP, "Merged 50%"},
        // The batting summation, or the pitching sort right after it.
        SignalCase{"IntAfterTheBattingSort", SIGINT, "Summarizing each batter"},
        SignalCase{"Quit", SIGQUIT, "Loading pass number: 1000\n"},
        SignalCase{"Usr1", SIGUSR1, "Loading pass number: 1000\n"},
        SignalCase{"Usr2", SIGUSR2, "Loading pass number: 1000\n"},
        SignalCase{"Alarm", SIGALRM, "Loading pass number: 1000\n"},
        SignalCase{"CpuTimeLimit", SIGXCPU, "Loading pass number: 1000\n"},
        SignalCase{"VirtualTimer", SIGVTALRM, "Loading pass number: 1000\n"},
        SignalCase{"ProfilingTimer", SIGPROF, "Loading pass number: 1000\n"}),
    [](const auto& paramInfo) { return paramInfo.param.name; });

// A signal the run was started to ignore (as nohup ignores SIGHUP) stays ignored: the run
// goes on to its whole report.
TEST(BatchSignals, ASignalIgnoredAtTheStartStaysIgnored) {
    ScratchFolder folder, temporary, logFolder;
    makeLargeSeason(folder.path());
    const fs::path log = logFolder / "progress.log";
    struct sigaction ignore {
    }, previous{};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(::sigaction(SIGHUP, &ignore, &previous), 0);  // the child starts with it ignored
    pid_t pid = startBatch(folder.path(), temporary.path(), log, manyPasses);
    ::sigaction(SIGHUP, &previous, nullptr);
    int status = 0;
    const bool running = waitForLine(pid, log, "Loading pass number: 1000\n", status);
    if (running) {
        ::kill(pid, SIGHUP);
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    }
    ASSERT_TRUE(running) << "the run ended or stalled before the signal, status " << status;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readFile(log);
    EXPECT_NE(readFile(folder / "season.PRN").find("End of Report\r\n"), std::string::npos);
    EXPECT_EQ(temporary.listing(), "");
}

// A statistics file cut short by another program while the sort reads it: a file fault
// with its message, not a crash, and nothing left.
TEST(BatchSignals, StatisticsFileCutShortDuringTheSortIsAFault) {
    ScratchFolder folder, temporary, logFolder;
    makeLargeSeason(folder.path());
    const fs::path log = logFolder / "progress.log";
    pid_t pid = startBatch(folder.path(), temporary.path(), log, manyPasses);
    ASSERT_GT(pid, 0);
    int status = 0;
    const bool running = waitForLine(pid, log, "Loading pass number: 500\n", status);
    fs::resize_file(folder / "season.stb", 10 * 56);
    if (running) {
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    }
    ASSERT_TRUE(running) << "the run ended or stalled before the file was cut, status " << status;
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string progress = readFile(log);
    EXPECT_EQ(progress.substr(progress.rfind('\n', progress.size() - 2) + 1),
              "boxtally: File cut short while it was read: season.stb\n");
    EXPECT_EQ(temporary.listing(), "");
    EXPECT_EQ(folder.listing(), "season.stb season.stp season.sts");
}

// Runs on the same season at the same time, from the same folder and from others,
// each end with the whole report: never one report written by two runs together.
TEST(BatchSignals, RunsAtTheSameTimeEachLeaveAWholeReport) {
    ScratchFolder season, elsewhere, temporary, logFolder;
    makeLargeSeason(season.path());
    const std::string path = (season / "season").string();
    CommandResult alone = runCommand("SOURCE_DATE_EPOCH=1000000000 " + quoted(boxtallyBinary()) +
                                         " --batch " + quoted(path) + " --quiet --output -",
                                     season.path());
    ASSERT_EQ(alone.status, 0) << alone.err;

    const fs::path slowLog = logFolder / "slow.log";
    pid_t slow = startBatch(elsewhere.path(), temporary.path(), slowLog,
                            {"--batch", path, "--sort-memory", "92000", "--progress"});
    int status = 0;
    const bool running = waitForLine(slow, slowLog, "Loading pass number: 500\n", status);
    // Two more while the first sorts: one from the season's folder, one from elsewhere.
    const fs::path quickLog = logFolder / "quick.log";
    pid_t here =
        startBatch(season.path(), temporary.path(), logFolder / "here.log", {"--batch", path});
    pid_t there = startBatch(elsewhere.path(), temporary.path(), quickLog, {"--batch", path});
    int hereStatus = 0, thereStatus = 0;
    ASSERT_EQ(::waitpid(here, &hereStatus, 0), here);
    ASSERT_EQ(::waitpid(there, &thereStatus, 0), there);
    EXPECT_TRUE(WIFEXITED(hereStatus) && WEXITSTATUS(hereStatus) == 0)
        << readFile(logFolder / "here.log");
    EXPECT_TRUE(WIFEXITED(thereStatus) && WEXITSTATUS(thereStatus) == 0) << readFile(quickLog);
    EXPECT_TRUE(readFile(season / "season.PRN") == alone.out) << "the later runs' report is whole";
    if (running) {
        ASSERT_EQ(::waitpid(slow, &status, 0), slow);
    }
    ASSERT_TRUE(running) << "the first run ended or stalled before the others began, status "
                         << status;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readFile(slowLog);
    EXPECT_TRUE(readFile(season / "season.PRN") == alone.out) << "the first run's report is whole";
    EXPECT_EQ(season.listing(), "season.PRN season.stb season.stp season.sts");
    EXPECT_EQ(temporary.listing(), "");
}

// A signal while the print spooler has the report: the spooler is ended too, not left
// running on its own with the job.
TEST(BatchSignals, TermWhileTheSpoolerRunsEndsTheSpooler) {
    ScratchFolder folder, temporary, logFolder;
    copySeason(sourceDir() / "tests" / "fixtures" / "tiny", folder.path());
    writeFile(folder / "spool.sh", "#!/bin/sh\necho $$ > spooler.pid\nexec sleep 60\n");
    fs::permissions(folder / "spool.sh", fs::perms::owner_all);
    pid_t pid = startBatch(folder.path(), temporary.path(), logFolder / "log",
                           {"--batch", "tiny", "--printer"}, {"BOXTALLY_PRINTER=./spool.sh"});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (readFile(folder / "spooler.pid").empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const std::string spoolerPid = readFile(folder / "spooler.pid");
    ASSERT_FALSE(spoolerPid.empty()) << "the spooler did not start";
    ::kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    const pid_t spooler = std::stoi(spoolerPid);
    bool gone = false;
    for (int tries = 0; tries < 500 && !gone; ++tries) {
        // The spooler is not this test's child: it is gone once nothing answers to its number
        // or what answers is no longer the sleeping spooler.
        gone = ::kill(spooler, 0) != 0 ||
               readFile("/proc/" + std::to_string(spooler) + "/cmdline").find("sleep") ==
                   std::string::npos;
        if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(gone) << "the spooler " << spooler << " still runs";
    EXPECT_EQ(temporary.listing(), "");
}

}  // namespace
