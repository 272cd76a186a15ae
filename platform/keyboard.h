// The keyboard as the program sees it: a buffer of key codes that waits until read
// or flushed. A key code is the character code of a one-character key, or minus the
// scan code of an extended key.
#pragma once

#include <chrono>
#include <optional>

namespace boxtally {

namespace keys {
inline constexpr int backspace = 8;
inline constexpr int tab = 9;
inline constexpr int enter = 13;
inline constexpr int esc = 27;
inline constexpr int up = -72;
inline constexpr int pageUp = -73;
inline constexpr int left = -75;
inline constexpr int right = -77;
inline constexpr int down = -80;
inline constexpr int pageDown = -81;
inline constexpr int home = -71;
inline constexpr int end = -79;
inline constexpr int insert = -82;
inline constexpr int del = -83;
inline constexpr int f1 = -59;  // F1 to F10 are -59 to -68
inline constexpr int f11 = -133;
inline constexpr int f12 = -134;
}  // namespace keys

class Keyboard {
public:
    virtual ~Keyboard() = default;
    // Waits for a key and takes it from the buffer.
    virtual int waitKey() = 0;
    // Takes a key when one is waiting; never waits.
    virtual std::optional<int> pollKey() = 0;
    // Waits until a key is waiting or the time is up; the key stays in the buffer.
    virtual bool waitForKey(std::chrono::milliseconds timeout) = 0;
    // Drops every key waiting in the buffer.
    virtual void flush() = 0;
};

// The keyboard of a run without a terminal: no key is ever typed.
class NoKeyboard : public Keyboard {
public:
    int waitKey() override;
    std::optional<int> pollKey() override { return std::nullopt; }
    bool waitForKey(std::chrono::milliseconds) override { return false; }
    void flush() override {}
};

}  // namespace boxtally
