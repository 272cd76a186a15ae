// The only code that talks to the Windows console, the counterpart of the ncurses
// backend (terminal_backend.h) with the same interface: it mirrors the TextScreen model
// into a screen buffer of its own (each cell a Unicode glyph and the PC's own colour
// attribute, which the console shares) and reads key events as PC key codes.
#pragma once

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "platform/buffered_keyboard.h"
#include "platform/display_detection.h"
#include "platform/terminal_backend.h"  // TerminalUnavailable, TerminalTooSmall
#include "platform/text_screen.h"

namespace boxtally {

class ConsoleBackend {
public:
    // Takes over the console of standard input and output: a screen buffer of 80x25 of
    // its own, key events without line editing or echo, Ctrl+C left to the console
    // control handler. A window smaller than 80x25 gets a message until it is large
    // enough (Esc: TerminalTooSmall). Not a console: TerminalUnavailable.
    explicit ConsoleBackend(TextScreen& screen);
    ~ConsoleBackend();
    ConsoleBackend(const ConsoleBackend&) = delete;
    ConsoleBackend& operator=(const ConsoleBackend&) = delete;

    // Gives the console back as it was: its screen, cursor and input mode. Safe to call
    // more than once.
    void restore() noexcept;
    // The same from the console control handler, which runs on a thread of its own: it
    // waits for a drawing or a key read under way, and the console is not touched again.
    static void restoreFromControlHandler() noexcept;

    DisplayCapabilities capabilities() const { return capabilities_; }

    // Draws the model when it changed, places the cursor, sounds the bell.
    void present();
    // present(), at most every few hundredths of a second (for long runs without waits).
    void presentSoon();

    // One key as a PC key code; nothing when the timeout passed (a negative timeout
    // waits for ever). Resizes are handled here.
    std::optional<int> readKey(int timeoutMilliseconds);
    // Drops the keys the console has queued.
    void discardInput();

private:
    void takeOver();
    void restoreLocked() noexcept;
    void presentLocked();
    void ensureLargeEnough();
    bool fitWindow();
    void showTooSmall(COORD window);
    bool nextInput(INPUT_RECORD& record, DWORD waitMilliseconds);
    bool isActive();

    TextScreen& screen_;
    DisplayCapabilities capabilities_;
    HANDLE input_ = INVALID_HANDLE_VALUE;
    HANDLE output_ = INVALID_HANDLE_VALUE;  // the console's screen buffer before us
    HANDLE buffer_ = INVALID_HANDLE_VALUE;  // ours
    bool active_ = false;

    // What restore() puts back.
    DWORD savedInputMode_ = 0;
    CONSOLE_SCREEN_BUFFER_INFO savedInfo_{};
    CONSOLE_CURSOR_INFO savedCursor_{};
    std::vector<CHAR_INFO> savedWindow_;

    CONSOLE_CURSOR_INFO cursor_{};
    std::uint64_t shownChange_ = 0;
    long shownBells_ = 0;
    bool shownValid_ = false;
    std::deque<int> pendingKeys_;  // the repeats of a held key
    std::chrono::steady_clock::time_point lastPresent_{};
};

using ConsoleKeyboard = BufferedKeyboard<ConsoleBackend>;

}  // namespace boxtally
