// Leaving the program cleanly on a signal: the terminal restored (when a terminal is in
// use), a print spooler started by the run ended, the run's temporary files removed,
// then the signal's usual ending.
#pragma once

#ifndef _WIN32
#include <sys/types.h>

#include <csignal>
#endif

namespace boxtally {

#ifndef _WIN32
// The signals that end a process and can be caught: INT, TERM, HUP, QUIT, USR1, USR2,
// ALRM, XCPU, VTALRM and PROF.
sigset_t exitSignalSet();
#endif

// A function that puts the terminal back; it must be safe to call from a signal handler.
using RestoreHook = void (*)() noexcept;

// Installs the handlers of the exit signals that would end the process (those it was
// started to ignore, as nohup ignores SIGHUP, stay ignored): each calls the hook (when
// given), ends the child process being watched, removes the temporary files and ends
// the program as the signal would. SIGPIPE is ignored, so that a
// reader that went away shows up as a failed write; SIGXFSZ too, so that a file grown
// past the size limit is the fault "File too large".
void installExitCleanup(RestoreHook restore = nullptr);

#ifndef _WIN32
// The child process (the print spooler), leader of a process group of its own, whose
// group an exit signal also ends; 0 for none.
void watchChildProcess(pid_t pid) noexcept;

// Ends the process group of the child: SIGTERM to the group, then SIGKILL to what is
// left of it after a grace of two seconds. The child itself is reaped. Safe in a signal
// handler.
void endChildProcessGroup(pid_t pid) noexcept;
#endif

// The reader of standard output went away (the rest of a pipeline stopped early): a
// normal end, as for other tools of a pipeline. Removes the temporary files, restores
// the terminal, and ends the process by SIGPIPE without a message.
[[noreturn]] void endByBrokenPipe() noexcept;

}  // namespace boxtally
