/*
 * Treats asking for a key in a run without a terminal as a logic error.
 */
#include "platform/keyboard.h"

#include <stdexcept>

namespace boxtally {

int NoKeyboard::waitKey() {
    throw std::logic_error("a key was asked for in a run without a keyboard");
}

}  // namespace boxtally
