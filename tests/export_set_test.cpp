// An export's files are one thing: after any run that does not end in success every file
// of the set is as it was, and after one that does every file is new. Runs of the CSV
// export are ended by the ending signals at random moments, the commit's included, and
// a name that refuses its new file half-way through the commit puts the others back.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <random>
#include <thread>

#include "platform/file_fault.h"
#include "platform/output_set.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;
using namespace boxtally::testing;

namespace {

fs::path fixture(const std::string& name) {
    return sourceDir() / "tests" / "fixtures" / name;
}

const std::vector<std::string> csvNames{"tiny-standings.csv", "tiny-batting.csv",
                                        "tiny-pitching.csv"};

// Starts the CSV export of the tiny season in the folder, the temporary folder beside.
pid_t startExport(const fs::path& folder, const fs::path& temporary) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    const int null = ::open("/dev/null", O_RDWR);
    if (null < 0 || ::chdir(folder.c_str()) != 0) ::_exit(126);
    for (int fd = 0; fd <= 2; ++fd) ::dup2(null, fd);
    const std::string tmpdir = "TMPDIR=" + temporary.string();
    ::execl("/usr/bin/env", "env", tmpdir.c_str(), "SOURCE_DATE_EPOCH=1000000000",
            boxtallyBinary().c_str(), "--batch", "tiny", "--format", "csv", "--quiet", nullptr);
    ::_exit(127);
}

// The status of a run left alone.
int runExport(const fs::path& folder, const fs::path& temporary) {
    int status = 0;
    ::waitpid(startExport(folder, temporary), &status, 0);
    return status;
}

TEST(ExportSet, AfterEverySignalledRunTheSetIsAllOldOrAllNew) {
    ScratchFolder folder, temporary;
    copySeason(fixture("tiny"), folder.path());
    std::vector<std::string> fresh;
    for (const std::string& name : csvNames)
        fresh.push_back(readFile(fixture("tiny.full-full-" + name.substr(5))));

    // How long a whole run takes here: the signals fall within it and a little after.
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i) ASSERT_EQ(runExport(folder.path(), temporary.path()), 0);
    const auto runTime = (std::chrono::steady_clock::now() - started) / 5;

    const int endingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM};
    std::mt19937 random(15);
    std::uniform_int_distribution<long long> delay(0, runTime.count() * 12 / 10);
    int whole = 0, stopped = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int run = 0; run < 2000 && std::chrono::steady_clock::now() < deadline; ++run) {
        const std::string old = "old " + std::to_string(run) + "\r\n";
        for (const std::string& name : csvNames) writeFile(folder / name, old);
        const pid_t pid = startExport(folder.path(), temporary.path());
        std::this_thread::sleep_for(std::chrono::steady_clock::duration(delay(random)));
        ::kill(pid, endingSignals[run % std::size(endingSignals)]);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        const bool success = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        (success ? whole : stopped) += 1;
        for (std::size_t i = 0; i < csvNames.size(); ++i) {
            ASSERT_EQ(readFile(folder / csvNames[i]), success ? fresh[i] : old)
                << csvNames[i] << " after run " << run << ", status " << status;
        }
        ASSERT_EQ(folder.listing(),
                  "tiny-batting.csv tiny-pitching.csv tiny-standings.csv tiny.stb tiny.stp "
                  "tiny.sts")
            << "after run " << run;
        ASSERT_EQ(temporary.listing(), "");
    }
    EXPECT_GT(whole, 0) << "some runs ended before the signal";
    EXPECT_GT(stopped, 0) << "some runs were ended by it";
}

// A name whose file cannot be replaced by the time the set is committed (here made
// immutable after the set was opened): the files already in place go back.
TEST(ExportSet, ANameRefusedDuringTheCommitPutsBackTheOthers) {
    ScratchFolder folder(true);
    for (const char* name : {"a.csv", "b.csv", "c.csv"})
        writeFile(name, std::string("old ") + name);
    boxtally::OutputSet set;
    for (const char* name : {"a.csv", "b.csv", "c.csv"})
        set.add(name).write(std::string("new ") + name);
    if (runCommand("chattr +i b.csv", folder.path()).status != 0)
        GTEST_SKIP() << "no immutable files here";
    std::string fault;
    try {
        set.commit();
    } catch (const boxtally::FileFault& error) {
        fault = error.what();
    }
    runCommand("chattr -i b.csv", folder.path());
    EXPECT_EQ(fault, "Permission denied: b.csv");
    for (const char* name : {"a.csv", "b.csv", "c.csv"})
        EXPECT_EQ(readFile(name), std::string("old ") + name);
    EXPECT_EQ(folder.listing(), "a.csv b.csv c.csv") << "no new file and no old one aside";
}

}  // namespace
