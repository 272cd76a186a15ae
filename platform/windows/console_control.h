// Ctrl+C, Ctrl+Break and the console window closed: the Windows counterpart of the exit
// signals. The system runs the handler on a thread of its own while the main thread goes
// on, so the clean-up takes the same locks as the work it must not cut in half.
#pragma once

#include <windows.h>

namespace boxtally {

using ExitHook = void (*)() noexcept;

// Installs the handler. On Ctrl+C, Ctrl+Break, the window closed, logoff or shutdown
// it calls restore (the console given back: ConsoleBackend::restoreFromControlHandler
// waits for a drawing under way and stops the ones after), then cleanUp (the temporary
// files: their exit clean-up waits for files being made and stops new ones), and ends
// the process with STATUS_CONTROL_C_EXIT, as Ctrl+C ends a console program by default.
// Either hook may be null. An event that comes while one is handled waits for that end.
void installConsoleControlHandler(ExitHook restore, ExitHook cleanUp);

// What the handler does, for the tests: the system calls it with the event.
BOOL WINAPI handleConsoleControl(DWORD event);

}  // namespace boxtally
