#include "platform/windows/console_control.h"

#include <atomic>

namespace boxtally {

namespace {

// Set before the handler is installed, read on the handler's thread.
std::atomic<ExitHook> restoreHook{nullptr};
std::atomic<ExitHook> cleanUpHook{nullptr};
std::atomic<bool> ending{false};

}  // namespace

BOOL WINAPI handleConsoleControl(DWORD) {
    if (ending.exchange(true)) {
        Sleep(INFINITE);  // the first event's clean-up ends the process
    }
    if (ExitHook restore = restoreHook.load()) restore();
    if (ExitHook cleanUp = cleanUpHook.load()) cleanUp();
    // Ended as by a signal on Linux: no destructor or exit handler runs on this thread
    // while the main thread is still at work.
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(STATUS_CONTROL_C_EXIT));
    return TRUE;
}

void installConsoleControlHandler(ExitHook restore, ExitHook cleanUp) {
    restoreHook.store(restore);
    cleanUpHook.store(cleanUp);
    SetConsoleCtrlHandler(handleConsoleControl, TRUE);
}

}  // namespace boxtally
