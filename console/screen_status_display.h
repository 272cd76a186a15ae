// The progress lines of the sort and the sections, written on the TextScreen with the
// console rules, as the original program printed them.
#pragma once

#include <functional>

#include "platform/status_display.h"
#include "platform/text_screen.h"

namespace boxtally {

class ScreenStatusDisplay : public StatusDisplay {
public:
    // present is called after every change, so that a terminal mirror can show it
    // (it may throttle); it may be empty.
    explicit ScreenStatusDisplay(TextScreen& screen, std::function<void()> present = {})
        : screen_(screen), present_(std::move(present)) {}

    void printLine(std::string_view text) override;
    void startProgress() override;
    void showProgress(int barLength, int percent) override;
    void endProgress() override {}

private:
    void presentNow() {
        if (present_) present_();
    }

    TextScreen& screen_;
    std::function<void()> present_;
    int progressRow_ = 1;
};

}  // namespace boxtally
