// The run's temporary files that have a name (where the file system cannot make them
// without one), removed on every way out: the normal end, a fault, and a signal. The
// list is process-wide because a signal handler has to reach it; the handler walks it
// without allocating (each entry's storage is made when it is registered). Only what is
// registered is ever removed.
#pragma once

#include <string>

#ifndef _WIN32
#include <csignal>
#endif

namespace boxtally {

class TempFiles {
public:
    // Registers one file, the numbered family prefix + "1" .. prefix + count, or a
    // folder of the run (removed after the files, once empty). Any path the system
    // takes is registered; throws FileFault when the list is full (the run has not
    // begun: nothing is made before its name is registered).
    static void add(const std::string& path);
    static void addNumbered(const std::string& prefix, long count);
    static void addFolder(const std::string& path);
    // Forgets a registration (after the file was renamed away or removed).
    static void forget(const std::string& pathOrPrefix);
    // Removes every registered file, then every registered folder, and forgets them.
    // Safe in a signal handler.
    static void removeAll() noexcept;
    // The same on the way out of the process by a signal: from then on no thread makes
    // a temporary file, and those being made right now are waited for, then removed.
    static void removeAllOnExit() noexcept;
};

// Held while a thread does what an ending signal must not cut in two: makes a temporary
// file and registers it, or puts a set of files in place. The ending signals wait in
// this thread (on Windows the console's control handler waits for it, two seconds at
// most), and an exit clean-up on another thread waits until it is done.
class EndingSignalsHeld {
public:
    EndingSignalsHeld();
    // Lets the signals through again, unless keepUntilExit() was called.
    ~EndingSignalsHeld();
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

    // Whether an ending signal came in meanwhile that will end the process once let
    // through (one the process ignores does not count).
    bool endRequested() const;
    // Lets it through: the process ends by it, and this returns only if it did not.
    void endNow();
    // The run's work is done: a signal that comes from now on waits for the process to
    // end, which then ends as the run did.
    void keepUntilExit() { release_ = false; }

private:
    bool release_ = true;
#ifndef _WIN32
    sigset_t previousMask_;
#endif
};

// The same, while a temporary file is made and registered.
using TempFileCreation = EndingSignalsHeld;

}  // namespace boxtally
