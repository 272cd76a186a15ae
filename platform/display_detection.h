// Colour or monochrome: what the terminal can show decides, as the video BIOS did on
// the PC. A terminal without colours, or a user who set NO_COLOR, gets monochrome.
#pragma once

namespace boxtally {

struct DisplayCapabilities {
    int terminalColors = 0;  // the number of colours the terminal offers (0 or 1: none)
    bool noColorRequested = false;
};

// True for a colour display: the terminal has at least 8 colours and NO_COLOR is not set.
bool isColorDisplay(const DisplayCapabilities& display);

// Whether NO_COLOR is set in the environment to a non-empty value (no-color.org).
bool noColorRequested();

}  // namespace boxtally
