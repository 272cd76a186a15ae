/*
 * Feeds keys to the program from a test script. Typed-ahead keys go straight into a buffer, while
 * bursts wait in a queue until a wait finds the buffer empty. They are then released in order, and
 * their delays are added to the driven clock. waitKey releases bursts until a key arrives and
 * throws KeyScriptExhausted when none are left. waitForKey releases at most one burst, and only if
 * its delay fits the timeout. Polls and flushes touch only the buffer.
 */
#include "tests/scripted_keyboard.h"

namespace boxtally {

std::vector<int> keyCodesOf(std::string_view characters) {
    std::vector<int> codes;
    for (char character : characters) {
        // The cast keeps bytes above 127 positive, so every code lies in 0..255 even where char is
        // signed.
        auto code = static_cast<unsigned char>(character);
        codes.push_back(code == '\n' ? keys::enter : code);
    }
    return codes;
}

void ScriptedKeyboard::type(std::string_view characters) {
    for (int code : keyCodesOf(characters)) buffer_.push_back(code);
}

void ScriptedKeyboard::typeKeys(std::initializer_list<int> keyCodes) {
    buffer_.insert(buffer_.end(), keyCodes.begin(), keyCodes.end());
}

void ScriptedKeyboard::typeLater(std::string_view characters, std::chrono::milliseconds after) {
    bursts_.push_back(Burst{keyCodesOf(characters), after});
}

void ScriptedKeyboard::typeKeysLater(std::initializer_list<int> keyCodes,
                                     std::chrono::milliseconds after) {
    bursts_.push_back(Burst{std::vector<int>(keyCodes), after});
}

void ScriptedKeyboard::typeKeysLater(const std::vector<int>& keyCodes,
                                     std::chrono::milliseconds after) {
    bursts_.push_back(Burst{keyCodes, after});
}

// Both callers check that bursts_ is non-empty first. The clock advances by the burst's remaining
// delay, which waitForKey may already have shortened.
void ScriptedKeyboard::release() {
    Burst burst = std::move(bursts_.front());
    bursts_.pop_front();
    now_ += burst.delay;
    buffer_.insert(buffer_.end(), burst.keys.begin(), burst.keys.end());
}

int ScriptedKeyboard::waitKey() {
    if (buffer_.empty()) {
        ++waitCount_;
        // The observer runs before any burst is let in, so it sees the screen as the program left
        // it before waiting.
        if (observer_) observer_();
        // The loop also steps past bursts with no keys; each still adds its delay to the clock.
        while (buffer_.empty()) {
            if (bursts_.empty()) throw KeyScriptExhausted();
            release();
        }
    }
    int code = buffer_.front();
    buffer_.pop_front();
    return code;
}

std::optional<int> ScriptedKeyboard::pollKey() {
    if (buffer_.empty()) return std::nullopt;
    int code = buffer_.front();
    buffer_.pop_front();
    return code;
}

bool ScriptedKeyboard::waitForKey(std::chrono::milliseconds timeout) {
    // A typed-ahead key answers at once: no wait is counted and the clock stays put.
    if (!buffer_.empty()) return true;
    ++waitCount_;
    if (observer_) observer_();
    if (bursts_.empty()) {
        now_ += timeout;
        return false;
    }
    Burst& next = bursts_.front();
    // Example: a burst due after 300 ms, waited on with 100 ms timeouts. The first two calls each
    // cut its delay by 100, add 100 to the clock and return false. The third releases it and adds
    // the last 100.
    if (next.delay <= timeout) {
        release();
        // A burst with no keys is released but still reports that no key came.
        return !buffer_.empty();
    }
    next.delay -= timeout;
    now_ += timeout;
    return false;
}

void ScriptedKeyboard::flush() {
    // Only typed-ahead keys are dropped; queued bursts survive a flush.
    buffer_.clear();
    ++flushCount_;
}

}  // namespace boxtally
