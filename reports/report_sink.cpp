#include "reports/report_sink.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sstream>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/file_fault.h"
#include "platform/path_lookup.h"

extern char** environ;

namespace boxtally {

void writeAll(int fd, std::string_view bytes, const std::string& what) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            throw FileFault::fromErrno(errno, what);
        }
        if (written == 0) throw FileFault::of("Disk full", what);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

namespace {

class FileSink : public ReportSink {
public:
    explicit FileSink(std::string path) : path_(std::move(path)) {}
    ~FileSink() override { abandon(); }

    void open(bool replace) override {
        // Opened without waiting: a named pipe with nobody reading it is a fault, not a hang.
        int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | (replace ? O_TRUNC : O_APPEND);
        fd_ = ::open(pathForNewFile(path_).c_str(), flags, 0666);
        if (fd_ < 0) {
            if (errno == ENXIO) throw FileFault::of("No program is reading the pipe", path_);
            throw FileFault::fromErrno(errno, path_);
        }
        ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    }
    void write(std::string_view bytes) override { writeAll(fd_, bytes, path_); }
    void close() override {
        int fd = fd_;
        fd_ = -1;
        if (fd >= 0 && ::close(fd) != 0) throw FileFault::fromErrno(errno, path_);
    }
    void finish() override {}
    void abandon() noexcept override {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    std::string path_;
    int fd_ = -1;
};

class StandardOutputSink : public ReportSink {
public:
    void open(bool) override {}
    void write(std::string_view bytes) override { writeAll(STDOUT_FILENO, bytes, "standard output"); }
    void close() override {}
    void finish() override {}
    void abandon() noexcept override {}
};

// The print spooler: the report is gathered in an anonymous in-memory file and handed
// to one spooler process, as its standard input, when the run finishes. However often
// the sections open and close the channel the report is one job, and a run that stops
// half-way sends nothing: a spooler fed while the report is made would have to be
// killed with its job half-made (CUPS then keeps that job queued, empty, for a quarter
// of an hour), and it would sit on an idle connection while the keeper answers the
// section questions. The spooler holds each job until it is complete anyway.
class PrinterSink : public ReportSink {
public:
    explicit PrinterSink(std::string command) : command_(std::move(command)) {
        std::istringstream words(command_);
        for (std::string word; words >> word;) arguments_.push_back(word);
        if (arguments_.empty()) arguments_.push_back("lp");
    }
    ~PrinterSink() override { abandon(); }

    void open(bool) override {
        if (report_ >= 0) return;
        // A missing spooler is named before the run does any work.
        if (int problem = commandProblem(); problem != 0) throw notAvailable(problem);
        report_ = ::memfd_create("boxtally-report", MFD_CLOEXEC);
        if (report_ < 0) throw FileFault::fromErrno(errno, name());
    }
    void write(std::string_view bytes) override { writeAll(report_, bytes, name()); }
    void close() override {}
    void finish() override {
        if (report_ < 0) return;
        start();
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        ::close(report_);
        report_ = -1;
        std::string said = readOutput();
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
        std::string how = WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                                            : "signal " + std::to_string(WTERMSIG(status));
        throw FileFault("Printer fault: " + name() + " failed (" + how + ")" +
                        (said.empty() ? "" : ": " + said));
    }
    void abandon() noexcept override {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
            }
        }
        pid_ = -1;
        if (report_ >= 0) ::close(report_);
        report_ = -1;
        if (output_ >= 0) ::close(output_);
        output_ = -1;
    }

private:
    std::string name() const { return "printer (" + arguments_.front() + ")"; }

    // Looks for the command as posix_spawnp will: 0 when it is there, else ENOENT (not
    // found) or EACCES (found, but not a program this user may run).
    int commandProblem() const {
        const std::string& command = arguments_.front();
        auto check = [](const std::string& candidate) {
            struct stat info {};
            if (::stat(candidate.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return ENOENT;
            return ::access(candidate.c_str(), X_OK) == 0 ? 0 : EACCES;
        };
        if (command.find('/') != std::string::npos) return check(command);
        const char* path = std::getenv("PATH");
        std::string folders = path ? path : "/bin:/usr/bin";
        int problem = ENOENT;
        for (std::size_t from = 0;;) {
            std::size_t colon = folders.find(':', from);
            std::string folder = folders.substr(from, colon == std::string::npos ? std::string::npos : colon - from);
            int found = check((folder.empty() ? "." : folder) + "/" + command);
            if (found == 0) return 0;
            if (found == EACCES) problem = EACCES;
            if (colon == std::string::npos) return problem;
            from = colon + 1;
        }
    }

    FileFault notAvailable(int problem) const {
        return FileFault::of(problem == ENOENT ? "Printer not available (no such command)" : "Printer not available",
                             arguments_.front());
    }

    void start() {
        // The spooler's own chatter ("request id is ...") must not reach the screen;
        // it is kept and shown only when the job fails.
        output_ = ::memfd_create("boxtally-spooler", MFD_CLOEXEC);
        if (output_ < 0) throw FileFault::fromErrno(errno, name());
        if (::lseek(report_, 0, SEEK_SET) != 0) throw FileFault::fromErrno(errno, name());
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, report_, STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output_, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output_, STDERR_FILENO);
        std::vector<char*> argv;
        for (std::string& word : arguments_) argv.push_back(word.data());
        argv.push_back(nullptr);
        pid_t pid = -1;
        int failed = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (failed != 0) throw notAvailable(failed);
        pid_ = pid;
    }

    std::string readOutput() {
        if (output_ < 0) return {};
        std::string text;
        char chunk[512];
        ::lseek(output_, 0, SEEK_SET);
        ssize_t got = 0;
        while (text.size() < 2048 && (got = ::read(output_, chunk, sizeof chunk)) > 0)
            text.append(chunk, static_cast<std::size_t>(got));
        ::close(output_);
        output_ = -1;
        // One line for the message: line ends become "; ", other controls are dropped.
        std::string line;
        for (char c : text) {
            if (c == '\n') {
                if (!line.empty() && line.back() != ' ') line += "; ";
            } else if (static_cast<unsigned char>(c) >= 32 && c != 127) {
                line += c;
            }
        }
        while (!line.empty() && (line.back() == ' ' || line.back() == ';')) line.pop_back();
        return line;
    }

    std::string command_;
    std::vector<std::string> arguments_;
    pid_t pid_ = -1;
    int report_ = -1;  // the report gathered so far
    int output_ = -1;  // what the spooler said
};

}  // namespace

std::unique_ptr<ReportSink> makeReportSink(const ReportDestination& destination) {
    switch (destination.kind) {
    case ReportDestination::Kind::file: return std::make_unique<FileSink>(destination.path);
    case ReportDestination::Kind::standardOutput: return std::make_unique<StandardOutputSink>();
    case ReportDestination::Kind::printer: return std::make_unique<PrinterSink>(destination.printerCommand);
    }
    return nullptr;
}

}  // namespace boxtally
