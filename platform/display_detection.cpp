/*
 * Decides colour from the terminal's colour count and NO_COLOR: fewer than 8 colours, or NO_COLOR
 * set to anything non-empty, means monochrome.
 */
#include "platform/display_detection.h"

#include <cstdlib>

namespace boxtally {

bool isColorDisplay(const DisplayCapabilities& display) {
    return display.terminalColors >= 8 && !display.noColorRequested;
}

bool noColorRequested() {
    const char* value = std::getenv("NO_COLOR");
    return value != nullptr && *value != '\0';
}

}  // namespace boxtally
