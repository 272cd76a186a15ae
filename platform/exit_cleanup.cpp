#include "platform/exit_cleanup.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>

#include "platform/temp_files.h"

namespace boxtally {

namespace {

constexpr int exitSignals[] = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT,   SIGUSR1,
                               SIGUSR2, SIGALRM, SIGXCPU, SIGVTALRM, SIGPROF};

// Set once at start-up, before any handler can run.
volatile RestoreHook restoreHook = nullptr;

static_assert(std::atomic<pid_t>::is_always_lock_free, "read in a signal handler");
std::atomic<pid_t> watchedChild{0};

// What every way out by a signal does before the process ends: the spooler's group is
// ended first, so that nothing the run started goes on without it.
void cleanUpForExit() noexcept {
    if (RestoreHook hook = restoreHook) hook();
    if (pid_t child = watchedChild.load(); child > 0) endChildProcessGroup(child);
    TempFiles::removeAllOnExit();
}

[[noreturn]] void endBySignal(int signalNumber) noexcept {
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    ::sigaction(signalNumber, &byDefault, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signalNumber);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signalNumber);
    ::_exit(128 + signalNumber);  // a signal whose default is not to end the process
}

extern "C" void onExitSignal(int signalNumber) {
    cleanUpForExit();
    endBySignal(signalNumber);
}

}  // namespace

sigset_t exitSignalSet() {
    sigset_t signals;
    sigemptyset(&signals);
    for (int signalNumber : exitSignals) sigaddset(&signals, signalNumber);
    return signals;
}

void installExitCleanup(RestoreHook restore) {
    restoreHook = restore;
    struct sigaction action {};
    action.sa_handler = onExitSignal;
    // While one handler cleans up, a second signal waits instead of cutting it short.
    action.sa_mask = exitSignalSet();
    for (int signalNumber : exitSignals) {
        // A signal the process was started to ignore (nohup ignores SIGHUP), or one that
        // a host of the program handles itself, is left as it is.
        struct sigaction current {};
        if (::sigaction(signalNumber, nullptr, &current) == 0 &&
            (current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_DFL)
            ::sigaction(signalNumber, &action, nullptr);
    }
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

void watchChildProcess(pid_t pid) noexcept {
    watchedChild.store(pid);
}

void endChildProcessGroup(pid_t pid) noexcept {
    const int savedErrno = errno;
    ::kill(-pid, SIGTERM);
    constexpr int graceSteps = 200;  // of 10 ms
    for (int step = 0; step < graceSteps; ++step) {
        ::waitpid(pid, nullptr, WNOHANG);  // a leader that ended leaves the group
        if (::kill(-pid, 0) != 0 && errno == ESRCH) break;
        timespec pause{0, 10000000};
        ::nanosleep(&pause, nullptr);
    }
    ::kill(-pid, SIGKILL);
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    errno = savedErrno;
}

void endByBrokenPipe() noexcept {
    sigset_t signals = exitSignalSet();
    ::pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    cleanUpForExit();
    endBySignal(SIGPIPE);
}

}  // namespace boxtally
