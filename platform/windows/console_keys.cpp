#include "platform/windows/console_keys.h"

#include "platform/code_page_437.h"
#include "platform/keyboard.h"

namespace boxtally {

namespace {

// Keys known by their virtual key: the extended keys (the console gives the same virtual
// key for the grey keys and the keypad's with Num Lock off, as the PC gave the same scan
// code), and Esc, which Wine's console sends without its character.
std::optional<int> keyOfVirtualCode(WORD virtualKey, DWORD controlKeys) {
    switch (virtualKey) {
    case VK_ESCAPE: return keys::esc;
    case VK_UP: return keys::up;
    case VK_DOWN: return keys::down;
    case VK_LEFT: return keys::left;
    case VK_RIGHT: return keys::right;
    case VK_PRIOR: return keys::pageUp;
    case VK_NEXT: return keys::pageDown;
    case VK_HOME: return keys::home;
    case VK_END: return keys::end;
    case VK_INSERT: return keys::insert;
    case VK_DELETE: return keys::del;
    case VK_CLEAR: return -76;  // the keypad's 5 with Num Lock off
    case VK_F11: return keys::f11;
    case VK_F12: return keys::f12;
    case VK_TAB: return (controlKeys & SHIFT_PRESSED) != 0 ? std::optional<int>(-15) : std::nullopt;
    default: break;
    }
    if (virtualKey >= VK_F1 && virtualKey <= VK_F10) return keys::f1 - (virtualKey - VK_F1);
    return std::nullopt;
}

}  // namespace

std::optional<int> pcKeyCode(const KEY_EVENT_RECORD& event) {
    if (!event.bKeyDown) return std::nullopt;
    if (auto key = keyOfVirtualCode(event.wVirtualKeyCode, event.dwControlKeyState)) return key;
    char32_t character = event.uChar.UnicodeChar;
    if (character == 0) return std::nullopt;
    if (character == 127) return keys::backspace;  // Ctrl+Backspace
    if (character < 128) return static_cast<int>(character);
    if (auto code = unicodeToCp437(character); code && *code >= 128) return static_cast<int>(*code);
    return std::nullopt;
}

}  // namespace boxtally
