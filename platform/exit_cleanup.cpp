#include "platform/exit_cleanup.h"

#include <csignal>

#include "platform/temp_files.h"

namespace boxtally {

namespace {

// Set once at start-up, before any handler can run.
volatile RestoreHook restoreHook = nullptr;

extern "C" void onExitSignal(int signalNumber) {
    if (RestoreHook hook = restoreHook) hook();
    TempFiles::removeAll();
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

}  // namespace

void installExitCleanup(RestoreHook restore) {
    restoreHook = restore;
    struct sigaction action {};
    action.sa_handler = onExitSignal;
    sigemptyset(&action.sa_mask);
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) sigaction(signalNumber, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace boxtally
