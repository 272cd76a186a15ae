// The keyboard of a real console or terminal: a buffer of key codes in front of a
// backend that reads keys one at a time, shows the screen before every wait and may
// show it now and then during long runs. Every backend gets the same buffer rules.
#pragma once

#include <chrono>
#include <deque>
#include <optional>

#include "platform/keyboard.h"

namespace boxtally {

// Backend: present(), presentSoon(), readKey(timeoutMilliseconds) giving one key or
// nothing (a negative timeout waits for ever), and discardInput().
template <typename Backend> class BufferedKeyboard : public Keyboard {
public:
    explicit BufferedKeyboard(Backend& backend) : backend_(backend) {}

    int waitKey() override {
        while (buffer_.empty()) {
            backend_.present();
            if (std::optional<int> key = backend_.readKey(-1)) buffer_.push_back(*key);
        }
        return takeFront();
    }

    std::optional<int> pollKey() override {
        if (buffer_.empty()) {
            backend_.presentSoon();
            if (std::optional<int> key = backend_.readKey(0)) buffer_.push_back(*key);
        }
        if (buffer_.empty()) return std::nullopt;
        return takeFront();
    }

    bool waitForKey(std::chrono::milliseconds timeout) override {
        if (!buffer_.empty()) return true;
        backend_.present();
        if (std::optional<int> key = backend_.readKey(static_cast<int>(timeout.count())))
            buffer_.push_back(*key);
        return !buffer_.empty();
    }

    void flush() override {
        buffer_.clear();
        backend_.discardInput();
    }

private:
    int takeFront() {
        int key = buffer_.front();
        buffer_.pop_front();
        return key;
    }

    Backend& backend_;
    std::deque<int> buffer_;
};

}  // namespace boxtally
