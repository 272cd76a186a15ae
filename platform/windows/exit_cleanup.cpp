#include "platform/exit_cleanup.h"

#include <windows.h>

#include "platform/temp_files.h"
#include "platform/windows/console_control.h"

namespace boxtally {

namespace {

// The status a Linux shell shows for a process ended by SIGPIPE: scripts see the same
// end of a pipeline on both systems.
constexpr UINT brokenPipeStatus = 141;

void removeTemporaryFiles() noexcept {
    TempFiles::removeAllOnExit();
}

}  // namespace

// Ctrl+C, Ctrl+Break and the closed window play the exit signals' part; their handler
// runs on a thread of its own, and the clean-up waits for files being made.
void installExitCleanup(RestoreHook restore) {
    installConsoleControlHandler(restore, &removeTemporaryFiles);
}

void endByBrokenPipe() noexcept {
    TempFiles::removeAllOnExit();
    // As the control handler ends the process: no destructor runs after the clean-up.
    TerminateProcess(GetCurrentProcess(), brokenPipeStatus);
    for (;;) Sleep(INFINITE);
}

}  // namespace boxtally
