// A batch run disturbed while it sorts a large season in many passes: stopped by
// SIGTERM, SIGINT or SIGHUP, a statistics file cut short under it, a second run started
// in the same folder. No temporary file is left, and no run spoils another's files.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "tests/test_support.h"

namespace fs = std::filesystem;
using namespace boxtally::testing;

namespace {

struct SignalCase {
    std::string name;
    int signalNumber;
    std::string sentAfter;  // the progress line on standard error that triggers the signal
    bool temporaryFilesThen;  // the moment always has temporary files on disk
};

void PrintTo(const SignalCase& c, std::ostream* out) { *out << c.name; }

bool isTemporary(const std::string& name) {
    return name.rfind("$$PASS.", 0) == 0 || name == "stbndx.tmp" || name == "stpndx.tmp";
}

std::vector<std::string> temporaryFiles(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (isTemporary(name)) found.push_back(name);
    }
    return found;
}

// Starts the batch run in the folder, its progress lines going to `log`.
pid_t startBatch(const fs::path& folder, const fs::path& log, const std::vector<std::string>& arguments) {
    std::vector<std::string> words{boxtallyBinary()};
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

class BatchSignals : public ::testing::TestWithParam<SignalCase> {};

TEST_P(BatchSignals, EndTheRunByTheSignalWithoutTemporaryFiles) {
    const SignalCase& c = GetParam();
    ScratchFolder folder;
    ScratchFolder logFolder;
    makeLargeSeason(folder.path());
    const std::string battingBefore = readFile(folder / "season.stb");
    const std::string pitchingBefore = readFile(folder / "season.stp");
    const fs::path log = logFolder / "progress.log";

    pid_t pid = startBatch(folder.path(), log, {"--batch", "season", "--sort-memory", "92000"});
    ASSERT_GT(pid, 0);
    int status = 0;
    const bool running = waitForLine(pid, log, c.sentAfter, status);
    const std::vector<std::string> then = temporaryFiles(folder.path());
    if (running) {
        ::kill(pid, c.signalNumber);
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    }
    ASSERT_TRUE(running) << "the run ended or stalled before the signal, status " << status;
    if (c.temporaryFilesThen) {
        EXPECT_FALSE(then.empty()) << "the signal came when no temporary file was there";
    }
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), c.signalNumber);

    EXPECT_EQ(temporaryFiles(folder.path()), std::vector<std::string>{});
    EXPECT_EQ(folder.listing(), "season.PRN season.stb season.stp season.sts");
    EXPECT_TRUE(readFile(folder / "season.stb") == battingBefore);
    EXPECT_TRUE(readFile(folder / "season.stp") == pitchingBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, BatchSignals,
    ::testing::Values(SignalCase{"TermWhilePassesAreWritten", SIGTERM, "Loading pass number: 2000\n", true},
                      SignalCase{"IntWhilePassesAreWritten", SIGINT, "Loading pass number: 3000\n", true},
                      SignalCase{"TermWhileThePassesAreMerged", SIGTERM, "Merging Final Index File", true},
                      SignalCase{"HupWhileThePassesAreMerged", SIGHUP, "Merged 50%", true},
                      // The batting summation, or the pitching sort right after it.
                      SignalCase{"IntAfterTheBattingSort", SIGINT, "Summarizing each batter", false}),
    [](const auto& paramInfo) { return paramInfo.param.name; });

// A statistics file cut short by another program while the sort reads it: a file fault
// with its message, not a crash, and no temporary file left.
TEST(BatchSignals, StatisticsFileCutShortDuringTheSortIsAFault) {
    ScratchFolder folder;
    ScratchFolder logFolder;
    makeLargeSeason(folder.path());
    const fs::path log = logFolder / "progress.log";
    pid_t pid = startBatch(folder.path(), log, {"--batch", "season", "--sort-memory", "92000"});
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
              "boxtally: A statistics file was cut short or could not be read during the run\n");
    EXPECT_EQ(temporaryFiles(folder.path()), std::vector<std::string>{});
    EXPECT_EQ(folder.listing(), "season.PRN season.stb season.stp season.sts");
}

// A second run in the same folder would write over the first run's temporary files and
// remove them: it stops before it makes its report, and the first run ends as if alone.
TEST(BatchSignals, SecondRunInTheSameFolderStopsAndTheFirstEndsAsIfAlone) {
    ScratchFolder folder;
    ScratchFolder logFolder;
    makeLargeSeason(folder.path());
    copySeason(sourceDir() / "tests" / "fixtures" / "tiny", folder.path());
    ::setenv("SOURCE_DATE_EPOCH", "1000000000", 1);
    const fs::path log = logFolder / "progress.log";
    pid_t pid = startBatch(folder.path(), log,
                           {"--batch", "season", "--sort-memory", "92000", "--output", "first.PRN"});
    ASSERT_GT(pid, 0);
    int status = 0;
    const bool running = waitForLine(pid, log, "Loading pass number: 500\n", status);
    CommandResult second = runCommand(quoted(boxtallyBinary()) + " --batch tiny --quiet", folder.path());
    if (running) {
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    }
    ASSERT_TRUE(running) << "the first run ended or stalled before the second began, status " << status;
    EXPECT_EQ(second.status, 1);
    EXPECT_EQ(second.err, "boxtally: Another boxtally run is using the temporary files of the folder: " +
                              fs::canonical(folder.path()).string() + "\n");
    EXPECT_FALSE(fs::exists(folder / "tiny.PRN"));
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readFile(log);
    CommandResult alone =
        runCommand(quoted(boxtallyBinary()) + " --batch season --quiet --output -", folder.path());
    ASSERT_EQ(alone.status, 0) << alone.err;
    EXPECT_TRUE(readFile(folder / "first.PRN") == alone.out);
    EXPECT_EQ(temporaryFiles(folder.path()), std::vector<std::string>{});
}

}  // namespace
