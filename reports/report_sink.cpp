#include "reports/report_sink.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/exit_cleanup.h"
#include "platform/file_fault.h"
#include "platform/file_io.h"
#include "platform/output_file.h"

extern char** environ;

namespace boxtally {

namespace {

// A report file: made whole in a temporary file and renamed over the name only when the
// run finishes (or written directly to a device), so a run that stops leaves the earlier
// report as it was. However often the sections open and close the channel, the bytes go
// to the one file made when the report was created.
class FileSink : public ReportSink {
public:
    explicit FileSink(std::string path) : path_(std::move(path)) {}

    void open(bool replace) override {
        if (replace || !file_) file_.emplace(path_);
    }
    void write(std::string_view bytes) override { file_->write(bytes); }
    void close() override {}
    void finish() override {
        if (!file_) return;
        file_->commit();
        file_.reset();
    }
    void abandon() noexcept override { file_.reset(); }

private:
    std::string path_;
    std::optional<OutputFile> file_;
};

// Standard output, written as the report is made. A reader that went away is the normal
// end of a pipeline such as `| head`, not a fault.
class StandardOutputSink : public ReportSink {
public:
    void open(bool) override {}
    void write(std::string_view bytes) override {
        try {
            writeAll(STDOUT_FILENO, bytes, "standard output");
        } catch (const FileFault& fault) {
            if (fault.errorNumber() == EPIPE) endByBrokenPipe();
            throw;
        }
    }
    void close() override {}
    void finish() override {}
    void abandon() noexcept override {}
};

// A report kept nowhere.
class NoSink : public ReportSink {
public:
    void open(bool) override {}
    void write(std::string_view) override {}
    void close() override {}
    void finish() override {}
    void abandon() noexcept override {}
};

// Copies a whole open file into another; the source is read from its first byte.
void copyInto(int source, OutputFile& into, const std::string& sourceName) {
    if (::lseek(source, 0, SEEK_SET) != 0) throw FileFault::fromErrno(errno, sourceName);
    char block[1 << 16];
    for (;;) {
        ssize_t got = ::read(source, block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw FileFault::fromErrno(errno, sourceName);
        if (got == 0) return;
        into.write({block, static_cast<std::size_t>(got)});
    }
}

// The print spooler: the report is gathered in an anonymous in-memory file and handed
// to one spooler process, as its standard input, when the run finishes. However often
// the sections open and close the channel the report is one job, and a run that stops
// half-way sends nothing: a spooler fed while the report is made would have to be
// killed with its job half-made (CUPS then keeps that job queued, empty, for a quarter
// of an hour), and it would sit on an idle connection while the keeper answers the
// section questions. When the job fails, the finished report is kept in a file.
class PrinterSink : public ReportSink {
public:
    PrinterSink(std::string command, std::string keepPath)
        : command_(std::move(command)), keepPath_(std::move(keepPath)) {
        std::istringstream words(command_);
        for (std::string word; words >> word;) arguments_.push_back(word);
        if (arguments_.empty()) arguments_.push_back("lp");
    }
    ~PrinterSink() override { abandon(); }

    void open(bool) override {
        if (report_ >= 0) return;
        report_ = ::memfd_create("boxtally-report", MFD_CLOEXEC);
        if (report_ < 0) throw FileFault::fromErrno(errno, name());
    }
    void write(std::string_view bytes) override { writeAll(report_, bytes, name()); }
    void close() override {}
    void finish() override {
        if (report_ < 0) return;
        std::optional<std::string> failure = print();
        if (failure) throw FileFault(*failure + keepReport());
        abandon();
    }
    void abandon() noexcept override {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            waitForSpooler();
        }
        if (report_ >= 0) ::close(report_);
        report_ = -1;
        if (output_ >= 0) ::close(output_);
        output_ = -1;
    }

private:
    std::string name() const { return "printer (" + arguments_.front() + ")"; }

    // Runs the spooler on the report; what went wrong, or nothing when the job was taken.
    std::optional<std::string> print() {
        if (int failed = start(); failed != 0) {
            std::string fault = failed == ENOENT ? "Printer not available (no such command)"
                                                 : "Printer not available";
            return fault + ": " + arguments_.front();
        }
        const int status = waitForSpooler();
        std::string said = readOutput();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::string how = WIFEXITED(status)
                                  ? "exit status " + std::to_string(WEXITSTATUS(status))
                                  : "signal " + std::to_string(WTERMSIG(status));
            return "Printer fault: " + name() + " failed (" + how + ")" +
                   (said.empty() ? "" : ": " + said);
        }
        // The report is the spooler's standard input, whose position shows how far it read.
        struct stat info {};
        const off_t readTo = ::lseek(report_, 0, SEEK_CUR);
        if (::fstat(report_, &info) == 0 && readTo >= 0 && readTo < info.st_size) {
            return "Printer fault: " + name() + " read " + std::to_string(readTo) +
                   " of the report's " + std::to_string(info.st_size) + " bytes";
        }
        return std::nullopt;
    }

    // After a failed job: the report kept in its file, and the end of the message.
    std::string keepReport() {
        if (NameKind kind = nameKind(keepPath_);
            kind != NameKind::regularFile && kind != NameKind::missing)
            return "; the report could not be kept: " + keepPath_ + " is not a regular file";
        try {
            OutputFile kept(keepPath_);
            copyInto(report_, kept, name());
            kept.commit();
        } catch (const FileFault& fault) {
            return std::string("; the report could not be kept: ") + fault.what();
        }
        return "; the report was kept in " + keepPath_;
    }

    // Starts the spooler with the report as its standard input; 0, or the error number.
    int start() {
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
        for (std::string& word : arguments_) argv.push_back(word.data());
        argv.push_back(nullptr);
        // Started and watched before an exit signal can come in between: the signal
        // clean-up then ends the spooler too.
        sigset_t exitSignals = exitSignalSet();
        sigset_t previous;
        ::pthread_sigmask(SIG_BLOCK, &exitSignals, &previous);
        pid_t pid = -1;
        int failed = ::posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
        if (failed == 0) {
            pid_ = pid;
            watchChildProcess(pid);
        }
        ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        return failed;
    }

    int waitForSpooler() noexcept {
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        watchChildProcess(0);
        pid_ = -1;
        return status;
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
    std::string keepPath_;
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
    case ReportDestination::Kind::printer:
        return std::make_unique<PrinterSink>(destination.printerCommand, destination.path);
    case ReportDestination::Kind::none: return std::make_unique<NoSink>();
    }
    return nullptr;
}

}  // namespace boxtally
