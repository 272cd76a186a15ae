// A keyboard for tests: keys typed ahead into the buffer, and bursts of keys that a
// person types only once the program waits for them, on a clock the test drives, so
// that a whole session runs headless and a timed wait takes no real time.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"

namespace boxtally {

// Thrown when the program waits for a key and the script has none left.
class KeyScriptExhausted : public std::runtime_error {
public:
    KeyScriptExhausted()
        : std::runtime_error("the program waited for a key the script does not hold") {}
};

class ScriptedKeyboard : public Keyboard {
public:
    // Keys typed ahead: they are in the buffer now (polls and flushes see them).
    void type(std::string_view characters);
    void typeKeys(std::initializer_list<int> keyCodes);

    // A burst that arrives when the program next waits with an empty buffer, after the
    // given time on the clock; polls and flushes before that do not see it.
    void typeLater(std::string_view characters, std::chrono::milliseconds after = {});
    void typeKeysLater(std::initializer_list<int> keyCodes, std::chrono::milliseconds after = {});
    void typeKeysLater(const std::vector<int>& keyCodes, std::chrono::milliseconds after = {});

    // Called each time the program starts waiting (waitKey, or waitForKey), before a
    // burst is let in: tests look at the screen there.
    void onWait(std::function<void()> observer) { observer_ = std::move(observer); }

    // The driven clock: the time the waits have used up.
    std::chrono::milliseconds now() const { return now_; }
    int waitCount() const { return waitCount_; }
    std::size_t keysWaiting() const { return buffer_.size(); }
    std::size_t burstsLeft() const { return bursts_.size(); }
    int flushCount() const { return flushCount_; }

    int waitKey() override;
    std::optional<int> pollKey() override;
    bool waitForKey(std::chrono::milliseconds timeout) override;
    void flush() override;

private:
    struct Burst {
        std::vector<int> keys;
        std::chrono::milliseconds delay;
    };
    void release();

    std::deque<int> buffer_;
    std::deque<Burst> bursts_;
    std::function<void()> observer_;
    std::chrono::milliseconds now_{0};
    int waitCount_ = 0;
    int flushCount_ = 0;
};

// The key codes of a text: one per character (bytes 1 to 255); "\n" gives Enter (13).
std::vector<int> keyCodesOf(std::string_view characters);

}  // namespace boxtally
