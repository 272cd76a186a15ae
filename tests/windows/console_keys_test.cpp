// Windows console key events as PC key codes: the extended keys by their virtual key,
// characters by their code page 437 code, and the events that give no key.
#include <gtest/gtest.h>

#include <optional>

#include "platform/keyboard.h"
#include "platform/windows/console_keys.h"

using namespace boxtally;

namespace {

// Each case is a pressed key event and the code expected from it. An empty optional means the
// event gives no key.
struct KeyCase {
    const char* what;
    WORD virtualKey;
    wchar_t character;
    DWORD controlKeys;
    std::optional<int> expected;
};

// The event is always a key-down with a repeat count of 1. ReleasedKeysGiveNothing clears bKeyDown
// afterwards.
KEY_EVENT_RECORD pressed(const KeyCase& c) {
    KEY_EVENT_RECORD event{};
    event.bKeyDown = TRUE;
    event.wRepeatCount = 1;
    event.wVirtualKeyCode = c.virtualKey;
    event.uChar.UnicodeChar = c.character;
    event.dwControlKeyState = c.controlKeys;
    return event;
}

// Extended keys are matched by virtual key whatever the character or Ctrl state. Esc is found even
// with character 0. Other keys go by their character's code page 437 code, so e acute is 130 and
// no-break space is 255. A character outside code page 437, or a modifier or lock key alone, gives
// nothing.
const KeyCase keyCases[] = {
    {"Up", VK_UP, 0, 0, keys::up},
    {"Down", VK_DOWN, 0, 0, keys::down},
    {"Left", VK_LEFT, 0, 0, keys::left},
    {"Right", VK_RIGHT, 0, 0, keys::right},
    {"PgUp", VK_PRIOR, 0, 0, keys::pageUp},
    {"PgDn", VK_NEXT, 0, 0, keys::pageDown},
    {"Home", VK_HOME, 0, 0, keys::home},
    {"End", VK_END, 0, 0, keys::end},
    {"Ins", VK_INSERT, 0, 0, keys::insert},
    {"Del", VK_DELETE, 0, 0, keys::del},
    {"keypad 5 without Num Lock", VK_CLEAR, 0, 0, -76},
    {"F1", VK_F1, 0, 0, -59},
    {"F10", VK_F10, 0, 0, -68},
    {"F11", VK_F11, 0, 0, keys::f11},
    {"F12", VK_F12, 0, 0, keys::f12},
    {"Ctrl+Left is still Left", VK_LEFT, 0, LEFT_CTRL_PRESSED, keys::left},
    {"Enter", VK_RETURN, L'\r', 0, keys::enter},
    {"Backspace", VK_BACK, 8, 0, keys::backspace},
    {"Ctrl+Backspace", VK_BACK, 127, LEFT_CTRL_PRESSED, keys::backspace},
    {"Tab", VK_TAB, L'\t', 0, keys::tab},
    {"Shift+Tab", VK_TAB, L'\t', SHIFT_PRESSED, -15},
    {"Esc with its character", VK_ESCAPE, 27, 0, keys::esc},
    {"Esc without it (Wine)", VK_ESCAPE, 0, 0, keys::esc},
    {"a letter", 'A', L'a', 0, 'a'},
    {"a capital", 'A', L'A', SHIFT_PRESSED, 'A'},
    {"Ctrl+A", 'A', 1, LEFT_CTRL_PRESSED, 1},
    {"a digit on the keypad", VK_NUMPAD7, L'7', NUMLOCK_ON, '7'},
    {"e acute", 0, L'\u00E9', 0, 130},
    {"u umlaut", 0, L'\u00FC', 0, 129},
    {"no-break space", 0, L'\u00A0', 0, 255},
    {"a character code page 437 lacks", 0, L'\u20AC', 0, std::nullopt},
    {"Shift alone", VK_SHIFT, 0, SHIFT_PRESSED, std::nullopt},
    {"Caps Lock", VK_CAPITAL, 0, 0, std::nullopt},
};

}  // namespace

TEST(ConsoleKeys, PressedKeysGiveTheirPcKeyCodes) {
    for (const KeyCase& c : keyCases) {
        EXPECT_EQ(pcKeyCode(pressed(c)), c.expected) << c.what;
    }
}

// A key-up gives nothing even for keys whose press gives a code.
TEST(ConsoleKeys, ReleasedKeysGiveNothing) {
    const KeyCase released[] = {
        {"Up", VK_UP, 0, 0, {}}, {"Enter", VK_RETURN, L'\r', 0, {}}, {"a", 'A', L'a', 0, {}}};
    for (const KeyCase& c : released) {
        KEY_EVENT_RECORD event = pressed(c);
        event.bKeyDown = FALSE;
        EXPECT_EQ(pcKeyCode(event), std::nullopt) << c.what;
    }
}
