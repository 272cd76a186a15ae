/*
 * Writes status lines and a progress bar on the TextScreen and calls the present hook after each
 * change. startProgress records the cursor's row, and showProgress then redraws the bar from
 * column 1 and the percentage at column 72 on that row.
 */
#include "console/screen_status_display.h"

#include <string>

namespace boxtally {

namespace {
constexpr char progressSquare = static_cast<char>(254);
}

void ScreenStatusDisplay::printLine(std::string_view text) {
    screen_.writeLine(text);
    presentNow();
}

void ScreenStatusDisplay::startProgress() {
    screen_.write(std::string(19, ' '));
    progressRow_ = screen_.cursorRow();
    presentNow();
}

void ScreenStatusDisplay::showProgress(int barLength, int percent) {
    screen_.locate(progressRow_, 1);
    screen_.write(
        std::string(static_cast<std::size_t>(barLength > 0 ? barLength : 0), progressSquare));
    screen_.locate(progressRow_, 72);
    screen_.write(consoleNumber(percent) + "%");
    presentNow();
}

}  // namespace boxtally
