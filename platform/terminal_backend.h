// The only code that talks to the terminal (ncursesw): it mirrors the TextScreen model
// on the real terminal, code page 437 glyphs as Unicode and the 16 PC colours mapped,
// and reads keys, mapping the terminal's key codes to PC key codes.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>

#include "platform/buffered_keyboard.h"
#include "platform/display_detection.h"
#include "platform/text_screen.h"

namespace boxtally {

// The terminal cannot be used: no terminal description, or not a terminal at all.
class TerminalUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The user left with Esc while the window was too small for the screen.
class TerminalTooSmall : public std::runtime_error {
public:
    TerminalTooSmall()
        : std::runtime_error("the terminal window is smaller than 80 columns by 25 rows") {}
};

class TerminalBackend {
public:
    // Takes over the terminal on standard input and output. A window smaller than
    // 80x25 gets a message until it is large enough (Esc: TerminalTooSmall).
    explicit TerminalBackend(TextScreen& screen);
    ~TerminalBackend();
    TerminalBackend(const TerminalBackend&) = delete;
    TerminalBackend& operator=(const TerminalBackend&) = delete;

    // Gives the terminal back as it was. Safe to call more than once.
    void restore() noexcept;
    // The same, from a signal handler: only async-signal-safe calls.
    static void restoreFromSignal() noexcept;

    DisplayCapabilities capabilities() const { return capabilities_; }

    // Draws what changed in the model, places the cursor, sounds the bell.
    void present();
    // present(), at most every few hundredths of a second (for long runs without waits).
    void presentSoon();

    // One key as a PC key code; nothing when the timeout passed (a negative timeout
    // waits for ever). Resizes are handled here.
    std::optional<int> readKey(int timeoutMilliseconds);
    // Drops the keys the terminal has queued.
    void discardInput();

private:
    void ensureLargeEnough();
    void drawCell(int row, int column, ScreenCell cell);
    int colorPairFor(std::uint8_t attribute);
    unsigned attributesFor(std::uint8_t attribute);

    TextScreen& screen_;
    DisplayCapabilities capabilities_;
    bool active_ = false;
    bool unicode_ = true;
    bool colors_ = false;
    std::uint64_t shownChange_ = ~std::uint64_t{0};
    long shownBells_ = 0;
    bool shownValid_ = false;
    ScreenCell shown_[TextScreen::rowCount][TextScreen::columnCount]{};
    short pairOf_[256]{};
    int nextPair_ = 1;
    std::chrono::steady_clock::time_point lastPresent_{};
};

// The keyboard of the real terminal: a buffer of key codes in front of the terminal's
// input. Every wait shows the screen first.
using TerminalKeyboard = BufferedKeyboard<TerminalBackend>;

}  // namespace boxtally
