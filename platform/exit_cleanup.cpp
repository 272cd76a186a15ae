#include "platform/exit_cleanup.h"

#include <csignal>
#include <unistd.h>

#include "platform/temp_files.h"

namespace boxtally {

namespace {

// Set once at start-up, before any handler can run.
volatile RestoreHook restoreHook = nullptr;

extern "C" void onExitSignal(int signalNumber) {
    if (RestoreHook hook = restoreHook) hook();
    TempFiles::removeAllOnExit();
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

// The statistics files are read through memory mappings: a file cut short by another
// program while the run reads it, or a disk that fails under it, shows up as SIGBUS at
// the first byte that is gone. That is a file fault like any other, not a crash.
extern "C" void onBusError(int) {
    if (RestoreHook hook = restoreHook) hook();
    TempFiles::removeAllOnExit();
    static constexpr char message[] =
        "boxtally: A statistics file was cut short or could not be read during the run\n";
    [[maybe_unused]] ssize_t written = ::write(STDERR_FILENO, message, sizeof message - 1);
    ::_exit(1);
}

}  // namespace

void installExitCleanup(RestoreHook restore) {
    restoreHook = restore;
    struct sigaction action {};
    action.sa_handler = onExitSignal;
    sigemptyset(&action.sa_mask);
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) sigaction(signalNumber, &action, nullptr);
    struct sigaction busError {};
    busError.sa_handler = onBusError;
    sigfillset(&busError.sa_mask);  // no other handler runs while this one does
    sigaction(SIGBUS, &busError, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace boxtally
