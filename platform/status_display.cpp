/*
 * Formats console numbers and writes progress as log lines: each printed line loses its trailing
 * blanks, and the merge prints a line only when its percent reaches a new tenth.
 */
#include "platform/status_display.h"

#include <ostream>

namespace boxtally {

std::string consoleNumber(long long value) {
    std::string text = value < 0 ? "-" : " ";
    // Negating in unsigned arithmetic keeps the lowest long long value from overflowing.
    unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                             : static_cast<unsigned long long>(value);
    text += std::to_string(magnitude);
    text += ' ';
    return text;
}

void LogStatusDisplay::printLine(std::string_view text) {
    size_t end = text.find_last_not_of(' ');
    text = end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
    out_ << text << '\n' << std::flush;
}

void LogStatusDisplay::startProgress() {
    lastTenth_ = -1;
}

void LogStatusDisplay::showProgress(int /*barLength*/, int percent) {
    // 37% and 39% both give tenth 3, so only the first prints; after startProgress, the first
    // percent shown always prints.
    int tenth = percent / 10;
    if (tenth == lastTenth_) return;
    lastTenth_ = tenth;
    out_ << "Merged " << percent << "%\n" << std::flush;
}

void LogStatusDisplay::endProgress() {}

}  // namespace boxtally
