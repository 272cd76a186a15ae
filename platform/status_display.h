// Where the sort and the report sections show their progress: the screen in an
// interactive run, a log on standard error in a batch run, or nowhere.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace boxtally {

class StatusDisplay {
public:
    virtual ~StatusDisplay() = default;
    // Writes the text at the cursor and ends the line.
    virtual void printLine(std::string_view text) = 0;
    // Starts the merge progress line (19 blanks on the screen); its row is remembered.
    virtual void startProgress() = 0;
    // Redraws the progress line: a bar of barLength squares and the whole percent.
    virtual void showProgress(int barLength, int percent) = 0;
    // Ends the progress line (the empty line that follows the merge).
    virtual void endProgress() = 0;
};

// The console number format: a minus sign or a blank, the digits, one blank.
std::string consoleNumber(long long value);

// Progress as log lines: trailing blanks dropped, the bar replaced by a line per tenth.
class LogStatusDisplay : public StatusDisplay {
public:
    explicit LogStatusDisplay(std::ostream& out) : out_(out) {}
    void printLine(std::string_view text) override;
    void startProgress() override;
    void showProgress(int barLength, int percent) override;
    void endProgress() override;

private:
    std::ostream& out_;
    int lastTenth_ = -1;
};

class SilentStatusDisplay : public StatusDisplay {
public:
    void printLine(std::string_view) override {}
    void startProgress() override {}
    void showProgress(int, int) override {}
    void endProgress() override {}
};

}  // namespace boxtally
