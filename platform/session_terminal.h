// The terminal the interactive session takes over: the ncurses backend, or on Windows the
// console's own screen buffer and key events. Both mirror the same screen model and give
// PC key codes, so the session is the same code on both.
#pragma once

#include "platform/exit_cleanup.h"

#ifdef _WIN32
#include "platform/windows/console_backend.h"
#else
#include "platform/terminal_backend.h"
#endif

namespace boxtally {

#ifdef _WIN32
using SessionTerminal = ConsoleBackend;
using SessionKeyboard = ConsoleKeyboard;
// Gives the console back from the console control handler's thread.
inline constexpr RestoreHook restoreSessionTerminalOnExit =
    &ConsoleBackend::restoreFromControlHandler;
#else
using SessionTerminal = TerminalBackend;
using SessionKeyboard = TerminalKeyboard;
// Gives the terminal back from a signal handler.
inline constexpr RestoreHook restoreSessionTerminalOnExit = &TerminalBackend::restoreFromSignal;
#endif

}  // namespace boxtally
