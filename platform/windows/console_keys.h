// Key events of the Windows console as PC key codes: the character code of a
// one-character key, or minus the PC scan code of an extended key (see keyboard.h).
#pragma once

#include <windows.h>

#include <optional>

namespace boxtally {

// The PC key code of one key event; nothing for a key release, a key of its own
// (Shift, Ctrl, Alt, Caps Lock) or a typed character that code page 437 lacks.
// A held key repeats: the event stands for wRepeatCount presses.
std::optional<int> pcKeyCode(const KEY_EVENT_RECORD& event);

}  // namespace boxtally
