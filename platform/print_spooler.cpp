#include "platform/print_spooler.h"

#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <sstream>
#include <vector>

#include "platform/exit_cleanup.h"
#include "platform/file_fault.h"
#include "platform/file_io.h"
#include "platform/spooler_chatter.h"

namespace boxtally {

namespace {

std::vector<std::string> wordsOf(const std::string& command) {
    std::vector<std::string> words;
    std::istringstream text(command);
    for (std::string word; text >> word;) words.push_back(word);
    if (words.empty()) words.emplace_back("lp");
    return words;
}

// An anonymous in-memory file, closed on every way out.
class MemoryFile {
public:
    explicit MemoryFile(const char* name, const std::string& what)
        : fd_(::memfd_create(name, MFD_CLOEXEC)) {
        if (fd_ < 0) throw FileFault::fromErrno(errno, what);
    }
    ~MemoryFile() { ::close(fd_); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// What the spooler said (its first 2 KB), on one line.
std::string oneLine(const MemoryFile& output) {
    std::string text;
    char chunk[512];
    ::lseek(output.get(), 0, SEEK_SET);
    ssize_t got = 0;
    while (text.size() < 2048 && (got = ::read(output.get(), chunk, sizeof chunk)) > 0)
        text.append(chunk, static_cast<std::size_t>(got));
    return chatterAsOneLine(text);
}

// Starts the spooler with the report as its standard input and its output kept; the
// process, or the error number.
int start(std::vector<std::string>& words, const MemoryFile& report, const MemoryFile& output,
          pid_t& pid) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, report.get(), STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output.get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output.get(), STDERR_FILENO);
    // The spooler starts with the signals as a new process has them: none blocked,
    // and none ignored that this program ignores for itself.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, byDefault;
    sigemptyset(&none);
    sigemptyset(&byDefault);
    sigaddset(&byDefault, SIGPIPE);
    sigaddset(&byDefault, SIGXFSZ);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &byDefault);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    // Started and watched before an exit signal can come in between: the signal
    // clean-up then ends the spooler too.
    sigset_t exitSignals = exitSignalSet();
    sigset_t previous;
    ::pthread_sigmask(SIG_BLOCK, &exitSignals, &previous);
    int failed = ::posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    if (failed == 0) watchChildProcess(pid);
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return failed;
}

int waitFor(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    watchChildProcess(0);
    return status;
}

// How messages name the printer: "printer (lp)".
std::string printerName(const std::string& command) {
    return "printer (" + wordsOf(command).front() + ")";
}

}  // namespace

std::string_view printerHelp() {
    return "  --printer            hand the report to the print spooler (BOXTALLY_PRINTER, "
           "default\n"
           "                       lp); when the job fails it is kept in NAME.PRN\n";
}

std::optional<std::string> printReport(std::string_view report, const std::string& command) {
    std::vector<std::string> words = wordsOf(command);
    const std::string name = printerName(command);
    MemoryFile input("boxtally-report", name);
    writeAll(input.get(), report, name);
    if (::lseek(input.get(), 0, SEEK_SET) != 0) throw FileFault::fromErrno(errno, name);
    MemoryFile output("boxtally-spooler", name);
    pid_t pid = -1;
    if (int failed = start(words, input, output, pid); failed != 0) {
        return std::string(failed == ENOENT ? "Printer not available (no such command)"
                                            : "Printer not available") +
               ": " + words.front();
    }
    const int status = waitFor(pid);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        const std::string said = oneLine(output);
        std::string how = WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                                            : "signal " + std::to_string(WTERMSIG(status));
        return "Printer fault: " + name + " failed (" + how + ")" +
               (said.empty() ? "" : ": " + said);
    }
    // The report is the spooler's standard input, whose position shows how far it read.
    const off_t readTo = ::lseek(input.get(), 0, SEEK_CUR);
    if (readTo >= 0 && static_cast<std::size_t>(readTo) < report.size()) {
        return "Printer fault: " + name + " read " + std::to_string(readTo) + " of the report's " +
               std::to_string(report.size()) + " bytes";
    }
    return std::nullopt;
}

}  // namespace boxtally
