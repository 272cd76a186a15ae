// The print spooler, fully contained: the report read whole by any way counts as
// printed, a short read by any way is a fault, what the spooler says is kept only in
// part however much it says, and when the run is ended by a signal the spooler goes with
// everything it started, even what ignores SIGTERM.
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

fs::path fixture(const std::string& name) {
    return sourceDir() / "tests" / "fixtures" / name;
}

struct SpoolerCase {
    std::string name;
    std::string script;  // the spooler, a shell script
    std::string limits;  // shell commands before the run
    std::string fault;   // the message after "boxtally: "; empty when the job is printed
};

void PrintTo(const SpoolerCase& c, std::ostream* out) {
    *out << c.name;
}

// A folder with the tiny season and the spooler script.
struct PrintPlace {
    ScratchFolder folder, temporary;
    explicit PrintPlace(const std::string& script) {
        copySeason(fixture("tiny"), folder.path());
        writeFile(folder / "spool.sh", "#!/bin/sh\n" + script);
        fs::permissions(folder / "spool.sh", fs::perms::owner_all);
    }
    std::vector<std::string> environment() const {
        return {"TMPDIR=" + temporary.path().string(), "SOURCE_DATE_EPOCH=1000000000",
                "BOXTALLY_PRINTER=./spool.sh"};
    }
};

class Spoolers : public ::testing::TestWithParam<SpoolerCase> {};

TEST_P(Spoolers, AreJudgedByWhatTheyReadAndSaid) {
    const SpoolerCase& c = GetParam();
    PrintPlace place(c.script);
    std::string command = c.limits + " env";
    for (const std::string& setting : place.environment()) command += " " + quoted(setting);
    const auto started = std::chrono::steady_clock::now();
    CommandResult run = runCommand(command + " timeout 60 " + quoted(boxtallyBinary()) +
                                       " --batch tiny --printer --quiet",
                                   place.folder.path());
    const auto took = std::chrono::steady_clock::now() - started;
    const std::string report = readFile(fixture("tiny.full-full.PRN"));
    if (c.fault.empty()) {
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(readFile(place.folder / "printed.txt"), report);
    } else {
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "boxtally: " + c.fault + "; the report was kept in tiny.PRN\n");
        EXPECT_EQ(readFile(place.folder / "tiny.PRN"), report);
    }
    EXPECT_LT(took, std::chrono::seconds(20));
    EXPECT_EQ(place.temporary.listing(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Spoolers,
    ::testing::Values(
        // Its standard input opened anew has a position of its own: what it read is what
        // is no longer in the pipe.
        SpoolerCase{"ReadsTheWholeReportThroughDevStdin", "cat /dev/stdin > printed.txt\n", "", ""},
        SpoolerCase{"ReadsPartThroughDevStdin", "head -c 100 /dev/stdin > /dev/null\n", "",
                    "Printer fault: printer (./spool.sh) read 100 of the report's 8744 bytes"},
        // 20 MB of chatter under a file size limit of 1 MB: kept in a file, it would
        // stop the spooler (exit 4); drained, only its first 2 KB are in the message.
        SpoolerCase{"SaysTwentyMegabytes",
                    "cat > /dev/null\nhead -c 20000000 /dev/zero | tr '\\0' x || exit 4\nexit 3\n",
                    "trap '' XFSZ; ulimit -f 2000;",
                    "Printer fault: printer (./spool.sh) failed (exit status 3): " +
                        std::string(2048, 'x')}),
    [](const auto& paramInfo) { return paramInfo.param.name; });

// Whether the process is gone: nothing answers to its number, or what answers is no
// longer the sleeping spooler's child.
bool gone(pid_t pid) {
    return ::kill(pid, 0) != 0 ||
           readFile("/proc/" + std::to_string(pid) + "/cmdline").find("sleep") == std::string::npos;
}

class SpoolerEndedWithTheRun : public ::testing::TestWithParam<SpoolerCase> {};

TEST_P(SpoolerEndedWithTheRun, TakesAllItStartedWithIt) {
    const SpoolerCase& c = GetParam();
    PrintPlace place(c.script);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        if (null < 0 || ::chdir(place.folder.path().c_str()) != 0) ::_exit(126);
        for (int fd = 0; fd <= 2; ++fd) ::dup2(null, fd);
        for (const std::string& setting : place.environment()) ::putenv(::strdup(setting.c_str()));
        ::execl(boxtallyBinary().c_str(), "boxtally", "--batch", "tiny", "--printer", nullptr);
        ::_exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (readFile(place.folder / "child.pid").empty() &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const std::string child = readFile(place.folder / "child.pid");
    ::kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_FALSE(child.empty()) << "the spooler did not start its child";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    // The run's end waited for the spooler's group; what the system still has to reap
    // goes within moments.
    const pid_t started = std::stoi(child);
    for (int tries = 0; tries < 100 && !gone(started); ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(gone(started)) << "the spooler's child " << started << " still runs";
    if (!gone(started)) ::kill(started, SIGKILL);
    EXPECT_EQ(place.temporary.listing(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpoolerEndedWithTheRun,
    ::testing::Values(
        SpoolerCase{"ChildWaitedFor", "cat > /dev/null\nsleep 45 &\necho $! > child.pid\nwait\n",
                    "", ""},
        SpoolerCase{"IgnoringSigterm",
                    "trap '' TERM\ncat > /dev/null\nsleep 45 &\necho $! > child.pid\nwait\n", "",
                    ""}),
    [](const auto& paramInfo) { return paramInfo.param.name; });

}  // namespace
