#include "reports/report_sink.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sstream>
#include <sys/mman.h>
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
        int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (replace ? O_TRUNC : O_APPEND);
        fd_ = ::open(pathForNewFile(path_).c_str(), flags, 0666);
        if (fd_ < 0) throw FileFault::fromErrno(errno, path_);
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

// The print spooler: one process for the whole report, fed through a pipe, so that
// however often the sections open and close the channel the report is one job.
class PrinterSink : public ReportSink {
public:
    explicit PrinterSink(std::string command) : command_(std::move(command)) {
        std::istringstream words(command_);
        for (std::string word; words >> word;) arguments_.push_back(word);
        if (arguments_.empty()) arguments_.push_back("lp");
    }
    ~PrinterSink() override { abandon(); }

    void open(bool) override {
        if (pid_ > 0) return;
        start();
    }
    void write(std::string_view bytes) override {
        try {
            writeAll(pipe_, bytes, name());
        } catch (const FileFault&) {
            // A pipe write fails only when the spooler has stopped reading.
            std::string said = stopAndCollect();
            throw FileFault("Printer not ready: " + name() + " stopped reading the report" +
                            (said.empty() ? "" : ": " + said));
        }
    }
    void close() override {}
    void finish() override {
        if (pid_ <= 0) return;
        ::close(pipe_);
        pipe_ = -1;
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        std::string said = readOutput();
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
        std::string how = WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                                            : "signal " + std::to_string(WTERMSIG(status));
        throw FileFault("Printer fault: " + name() + " failed (" + how + ")" +
                        (said.empty() ? "" : ": " + said));
    }
    void abandon() noexcept override {
        if (pipe_ >= 0) ::close(pipe_);
        pipe_ = -1;
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
            }
        }
        pid_ = -1;
        if (output_ >= 0) ::close(output_);
        output_ = -1;
    }

private:
    std::string name() const { return "printer (" + arguments_.front() + ")"; }

    void start() {
        // The spooler's own chatter ("request id is ...") must not reach the screen;
        // it is kept and shown only when the job fails.
        output_ = ::memfd_create("boxtally-spooler", MFD_CLOEXEC);
        if (output_ < 0) throw FileFault::fromErrno(errno, name());
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) throw FileFault::fromErrno(errno, name());
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output_, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output_, STDERR_FILENO);
        std::vector<char*> argv;
        for (std::string& word : arguments_) argv.push_back(word.data());
        argv.push_back(nullptr);
        pid_t pid = -1;
        int failed = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[0]);
        if (failed != 0) {
            ::close(fds[1]);
            throw FileFault::of(failed == ENOENT ? "Printer not available (no such command)"
                                                 : "Printer not available",
                                arguments_.front());
        }
        pid_ = pid;
        pipe_ = fds[1];
    }

    std::string stopAndCollect() {
        if (pipe_ >= 0) ::close(pipe_);
        pipe_ = -1;
        if (pid_ > 0) {
            int status = 0;
            while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
            }
        }
        pid_ = -1;
        return readOutput();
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
    int pipe_ = -1;
    int output_ = -1;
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
