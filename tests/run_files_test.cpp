// The run's own files: nothing of them outlives a run ended by SIGKILL where the file
// system has unnamed files; where it has none they are named, locked while the run
// lives, and a later run removes only the unlocked ones of its own pattern and user;
// the clean-up list takes paths of any length.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "platform/exit_cleanup.h"
#include "platform/output_file.h"
#include "platform/run_file.h"
#include "platform/temp_files.h"
#include "platform/work_file.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;
using namespace boxtally::testing;

namespace {

// A season of 200,000 batters each of their own: far more than the sort's memory holds
// at the figure 92000, so its players go to the work file.
void makeSeasonOfSingleRecordPlayers(const fs::path& folder) {
    std::string batting;
    batting.reserve(200000 * 56);
    for (int i = 0; i < 200000; ++i)
        batting +=
            batterRecord("Team" + std::to_string(i % 20), "Player" + std::to_string(i), {4, 1});
    writeFile(folder / "season.stb", batting);
    writeFile(folder / "season.sts", gameRecord({"Team0", 3, 7, 0}, {"Team1", 2, 5, 1}));
    writeFile(folder / "season.stp", pitcherRecord("Team0", "Pitcher", {27, 2, 2, 5, 1, 6}));
}

TEST(RunFiles, NothingOfARunKilledBySigkillIsLeft) {
    ScratchFolder folder, temporary;
    makeSeasonOfSingleRecordPlayers(folder.path());
    writeFile(folder / "season.PRN", "the earlier report\r\n");
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        if (null < 0 || ::chdir(folder.path().c_str()) != 0) ::_exit(126);
        for (int fd = 0; fd <= 2; ++fd) ::dup2(null, fd);
        ::setenv("TMPDIR", temporary.path().c_str(), 1);
        ::execl(boxtallyBinary().c_str(), "boxtally", "--batch", "season", "--sort-memory", "92000",
                "--quiet", nullptr);
        ::_exit(127);
    }
    // Killed once it holds both its new report and a work file.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int status = 0;
    bool running = true;
    while (running && (filesOpenBy(pid, temporary.path().string() + "/") == 0 ||
                       filesOpenBy(pid, folder.path().string() + "/") < 2)) {
        running =
            ::waitpid(pid, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < deadline;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(running) << "the run ended, or made no work file, before it was killed";
    EXPECT_EQ(temporary.listing(), "");
    EXPECT_EQ(folder.listing(), "season.PRN season.stb season.stp season.sts");
    EXPECT_EQ(readFile(folder / "season.PRN"), "the earlier report\r\n");
}

// Where the file system has no unnamed files: the named ones and what happens to them.
class NamedRunFiles : public ::testing::Test {
protected:
    void SetUp() override { boxtally::useNamedRunFilesOnly(true); }
    void TearDown() override { boxtally::useNamedRunFilesOnly(false); }
};

// Whether some process holds a lock on the file.
bool locked(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const bool free = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (fd >= 0) ::close(fd);
    return !free;
}

TEST_F(NamedRunFiles, AreLockedWhileInUseAndGoneAfter) {
    ScratchFolder folder(true);
    {
        boxtally::OutputFile report("r.PRN");
        report.write("whole");
        const std::string name = folder.listing();
        EXPECT_EQ(name.rfind(".r.PRN.boxtally-", 0), 0u) << name;
        EXPECT_EQ(name.size(), std::string(".r.PRN.boxtally-XXXXXX").size()) << name;
        EXPECT_TRUE(locked(folder / name));
        report.commit();
    }
    EXPECT_EQ(folder.listing(), "r.PRN");
    EXPECT_EQ(readFile(folder / "r.PRN"), "whole");
    boxtally::WorkFile work(folder.path().string(), "$$PASS");
    EXPECT_EQ(folder.listing(), "r.PRN") << "a work file's name goes at once";
}

TEST_F(NamedRunFiles, ALaterRunRemovesOnlyUnlockedLeftoversOfItsOwnPatternAndUser) {
    ScratchFolder folder(true);
    // A run ended by SIGKILL while it made its report.
    const pid_t pid = ::fork();
    if (pid == 0) {
        boxtally::OutputFile report("r.PRN");
        ::kill(::getpid(), SIGKILL);
    }
    ::waitpid(pid, nullptr, 0);
    const std::string leftover = folder.listing();
    ASSERT_EQ(leftover.rfind(".r.PRN.boxtally-", 0), 0u) << leftover;
    // Names a later run must leave: a live run's (locked), another user's, the user's
    // own files that only look alike, a folder.
    for (const char* name : {".live.boxtally-Abc123", ".theirs.boxtally-Abc123", ".r.PRN.Abc123",
                             "r.PRN.boxtally-Abc123", ".x.boxtally-Abc12"})
        writeFile(folder / name, "kept");
    fs::create_directory(folder / ".dir.boxtally-Abc123");
    const int live = ::open(".live.boxtally-Abc123", O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(live, LOCK_SH), 0);
    const bool otherUser =
        ::geteuid() == 0 && ::chown(".theirs.boxtally-Abc123", 65534, 65534) == 0;

    boxtally::OutputFile later("other.PRN");
    ::close(live);
    std::string expected =
        ".dir.boxtally-Abc123 .live.boxtally-Abc123 .r.PRN.Abc123 .theirs.boxtally-Abc123 "
        ".x.boxtally-Abc12 r.PRN.boxtally-Abc123";
    if (!otherUser) expected.replace(expected.find(".theirs.boxtally-Abc123 "), 24, "");
    // The later run's own file is among them until it commits.
    std::string listing = folder.listing();
    const std::size_t own = listing.find(".other.PRN.boxtally-");
    ASSERT_NE(own, std::string::npos) << listing;
    listing.erase(own, std::string(".other.PRN.boxtally-XXXXXX ").size());
    EXPECT_EQ(listing, expected);
}

// A path past the 1,024 bytes the list once took: removed at a fault and at a signal.
TEST(TempFiles, TakeAPathOfAnyLengthTheSystemTakes) {
    ScratchFolder folder;
    fs::path deep = folder.path();
    for (char c : std::string("abcde")) deep /= std::string(250, c);
    fs::create_directories(deep);
    const std::string file = (deep / "r.PRN.tmp").string();
    ASSERT_GT(file.size(), 1024u);

    writeFile(file, "part");
    boxtally::TempFiles::add(file);
    boxtally::TempFiles::removeAll();
    EXPECT_FALSE(fs::exists(file)) << "removed at a fault";

    writeFile(file, "part");
    const pid_t pid = ::fork();
    if (pid == 0) {
        boxtally::installExitCleanup();
        boxtally::TempFiles::add(file);
        ::raise(SIGTERM);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    EXPECT_FALSE(fs::exists(file)) << "removed at a signal";
}

}  // namespace
