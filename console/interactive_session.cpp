// The interactive session wired to the real terminal: the mirror of the screen model,
// its keyboard, the exit handlers, and the terminal given back on every way out.
#include "console/interactive_session.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <new>
#include <optional>
#include <stdexcept>

#include "console/main_flow.h"
#include "console/run_settings.h"
#include "platform/clock.h"
#include "platform/exit_cleanup.h"
#include "platform/file_fault.h"
#include "platform/message_line.h"
#include "platform/session_terminal.h"
#include "platform/standard_streams.h"
#include "platform/temp_files.h"
#include "platform/text_screen.h"

namespace boxtally {

namespace {

int fail(const std::string& message, int status) {
    std::fprintf(stderr, "boxtally: %s\n", withVisibleControls(message).c_str());
    return status;
}

}  // namespace

int runInteractiveSession(const std::vector<std::string>& args,
                          std::optional<std::string> presetName) {
    if (!isTerminal(StandardStream::input) || !isTerminal(StandardStream::output)) {
        return fail("the interactive session needs a terminal on standard input and output; "
                    "use --batch to write a report without one (see boxtally --help)",
                    2);
    }
    // Settings from the environment are checked before the terminal is taken.
    std::int64_t sortMemory = 0;
    try {
        sourceDateEpoch();
        sortMemory = defaultSortMemory();
    } catch (const std::invalid_argument& error) {
        return fail(error.what(), 2);
    }
    // Installed first: the handlers give the terminal back only once it was taken.
    installExitCleanup(restoreSessionTerminalOnExit);
    TextScreen screen;
    std::optional<SessionTerminal> terminal;
    try {
        terminal.emplace(screen);
    } catch (const TerminalUnavailable& unavailable) {
        std::fprintf(stderr, "boxtally: %s; use --batch to write a report without a terminal\n",
                     unavailable.what());
        return 2;
    } catch (const TerminalTooSmall& tooSmall) {
        return fail(tooSmall.what(), 1);
    }

    SessionKeyboard keyboard(*terminal);
    ConsoleEnvironment console{screen, keyboard, terminal->capabilities(), sortMemory,
                               [&terminal] { terminal->presentSoon(); }};
    int status = 0;
    try {
        SessionOutcome outcome = runMainFlow(args, console, std::move(presetName));
        terminal->present();
        terminal->restore();
        // The alternate screen is gone with the terminal's restore: the session's last
        // line stays visible in the shell.
        std::printf("%s\n", outcome.lastLine.c_str());
        status = outcome.exitStatus;
    } catch (const FileFault& fault) {
        terminal->restore();
        status = fail(fault.what(), 1);
    } catch (const std::bad_alloc&) {
        terminal->restore();
        status = fail("Out of memory", 1);
    } catch (const std::exception& error) {
        terminal->restore();
        status = fail(error.what(), 1);
    } catch (...) {
        terminal->restore();
        status = fail("the session ended on an unexpected error", 1);
    }
    TempFiles::removeAll();
    std::fflush(stdout);
    return status;
}

}  // namespace boxtally
