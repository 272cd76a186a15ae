// Leaving the program cleanly on a signal: temporary files removed, the terminal
// restored (when a terminal is in use), then the signal's usual ending.
#pragma once

#include <pthread.h>

#include <csignal>
#include <thread>
#include <utility>

namespace boxtally {

// Starts a thread that never runs the exit handlers: they run on the main thread,
// from where the clean-up can wait for temporary files being made on the others.
template <typename Function>
std::thread startWorkerThread(Function&& function) {
    sigset_t signals, previous;
    sigemptyset(&signals);
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&signals, signalNumber);
    ::pthread_sigmask(SIG_BLOCK, &signals, &previous);
    std::thread worker;
    try {
        worker = std::thread(std::forward<Function>(function));
    } catch (...) {
        ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        throw;
    }
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return worker;
}

// A function that puts the terminal back; it must be safe to call from a signal handler.
using RestoreHook = void (*)() noexcept;

// Installs handlers for SIGINT, SIGTERM and SIGHUP that call the hook (when given),
// remove the temporary files and end the program as the signal would. SIGBUS (a
// statistics file cut short while it is read) does the same but ends with a message
// and exit status 1, as a file fault. SIGPIPE is ignored, so that a vanished spooler or
// reader shows up as a write fault instead.
void installExitCleanup(RestoreHook restore = nullptr);

}  // namespace boxtally
