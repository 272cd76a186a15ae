#include "platform/print_spooler.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <sstream>
#include <vector>

#include "platform/exit_cleanup.h"
#include "platform/file_fault.h"
#include "platform/spooler_chatter.h"

namespace boxtally {

namespace {

// What the spooler said is kept up to this much; the rest is read and dropped.
constexpr std::size_t chatterKept = 2048;

std::vector<std::string> wordsOf(const std::string& command) {
    std::vector<std::string> words;
    std::istringstream text(command);
    for (std::string word; text >> word;) words.push_back(word);
    if (words.empty()) words.emplace_back("lp");
    return words;
}

// A pipe, both ends closed on every way out.
class Pipe {
public:
    explicit Pipe(const std::string& what) {
        if (::pipe2(ends_, O_CLOEXEC) != 0) throw FileFault::fromErrno(errno, what);
    }
    ~Pipe() {
        closeReadEnd();
        closeWriteEnd();
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    int readEnd() const { return ends_[0]; }
    int writeEnd() const { return ends_[1]; }
    void closeReadEnd() { closeEnd(0); }
    void closeWriteEnd() { closeEnd(1); }

private:
    void closeEnd(int which) {
        if (ends_[which] >= 0) ::close(ends_[which]);
        ends_[which] = -1;
    }
    int ends_[2] = {-1, -1};
};

// The spooler while it runs: a process group of its own, ended with all it started
// should the run leave before it ends.
class Spooler {
public:
    ~Spooler() {
        if (pid_ > 0) endChildProcessGroup(pid_);
        watchChildProcess(0);
    }
    Spooler() = default;
    Spooler(const Spooler&) = delete;
    Spooler& operator=(const Spooler&) = delete;

    // Starts it with the pipes as its standard input and output: 0, or the error number.
    int start(std::vector<std::string>& words, const Pipe& input, const Pipe& chatter);
    // Whether it ended (then its status is in `status`), without waiting.
    bool ended(int& status) {
        if (::waitpid(pid_, &status, WNOHANG) != pid_) return false;
        pid_ = -1;
        watchChildProcess(0);
        return true;
    }

private:
    pid_t pid_ = -1;
};

int Spooler::start(std::vector<std::string>& words, const Pipe& input, const Pipe& chatter) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input.readEnd(), STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, chatter.writeEnd(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, chatter.writeEnd(), STDERR_FILENO);
    // The spooler starts with the signals as a new process has them: none blocked,
    // and none ignored that this program ignores for itself; in a group of its own, so
    // that what it starts is ended with it.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, byDefault;
    sigemptyset(&none);
    sigemptyset(&byDefault);
    sigaddset(&byDefault, SIGPIPE);
    sigaddset(&byDefault, SIGXFSZ);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &byDefault);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF |
                                              POSIX_SPAWN_SETPGROUP);
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    // Started and watched before an exit signal can come in between: the signal
    // clean-up then ends the spooler too.
    sigset_t exitSignals = exitSignalSet();
    sigset_t previous;
    ::pthread_sigmask(SIG_BLOCK, &exitSignals, &previous);
    int failed = ::posix_spawnp(&pid_, argv[0], &actions, &attributes, argv.data(), environ);
    if (failed == 0) watchChildProcess(pid_);
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) pid_ = -1;
    return failed;
}

// The first bytes of what the spooler says, the rest read and dropped.
void keepChatter(int fd, std::string& said, bool& open) {
    char chunk[4096];
    for (int reads = 0; reads < 256; ++reads) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got == 0) open = false;
        if (got <= 0) return;
        const std::size_t room = chatterKept - std::min(chatterKept, said.size());
        said.append(chunk, std::min(static_cast<std::size_t>(got), room));
    }
}

void setNonBlocking(int fd) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// How far the spooler read: what went into its pipe less what is still in it.
struct Outcome {
    int status = 0;
    std::size_t read = 0;
    std::string said;
};

// Feeds the report to the spooler as it reads, keeps what it says, until it ends.
Outcome feed(std::string_view report, Spooler& spooler, Pipe& input, Pipe& chatter,
             const std::string& name) {
    setNonBlocking(input.writeEnd());
    setNonBlocking(chatter.readEnd());
    Outcome outcome;
    std::size_t written = 0;
    bool chatterOpen = true;
    if (report.empty()) input.closeWriteEnd();
    while (!spooler.ended(outcome.status)) {
        // A closed end is left out (a negative descriptor is not watched).
        pollfd watched[2] = {{chatterOpen ? chatter.readEnd() : -1, POLLIN, 0},
                             {input.writeEnd(), POLLOUT, 0}};
        if (::poll(watched, 2, 20) < 0 && errno != EINTR) throw FileFault::fromErrno(errno, name);
        if (watched[0].revents != 0) keepChatter(chatter.readEnd(), outcome.said, chatterOpen);
        if ((watched[1].revents & POLLOUT) != 0) {
            const ssize_t put = ::write(input.writeEnd(), report.data() + written,
                                        std::min<std::size_t>(report.size() - written, 1 << 16));
            if (put > 0) written += static_cast<std::size_t>(put);
            if (written == report.size()) input.closeWriteEnd();  // the end of the job
        }
    }
    keepChatter(chatter.readEnd(), outcome.said, chatterOpen);
    int unread = 0;
    if (::ioctl(input.readEnd(), FIONREAD, &unread) != 0) unread = 0;
    outcome.read = written - std::min(written, static_cast<std::size_t>(unread));
    return outcome;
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
    // The report goes through a pipe, whatever way the spooler reads it (its standard
    // input, /dev/stdin): what it did not read is still in the pipe when it ends, for
    // this end is kept open.
    Pipe input(name);
    Pipe chatter(name);
    Spooler spooler;
    if (int failed = spooler.start(words, input, chatter); failed != 0) {
        return std::string(failed == ENOENT ? "Printer not available (no such command)"
                                            : "Printer not available") +
               ": " + words.front();
    }
    chatter.closeWriteEnd();
    const Outcome outcome = feed(report, spooler, input, chatter, name);
    const int status = outcome.status;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        const std::string said = chatterAsOneLine(outcome.said);
        std::string how = WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                                            : "signal " + std::to_string(WTERMSIG(status));
        return "Printer fault: " + name + " failed (" + how + ")" +
               (said.empty() ? "" : ": " + said);
    }
    if (outcome.read < report.size()) {
        return "Printer fault: " + name + " read " + std::to_string(outcome.read) +
               " of the report's " + std::to_string(report.size()) + " bytes";
    }
    return std::nullopt;
}

}  // namespace boxtally
