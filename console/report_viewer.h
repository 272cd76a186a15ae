// The report viewer: a text file loaded into a table of at most 819 lines
// of 80 characters, shown 24 lines at a time with a key bar on row 25.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"
#include "platform/text_screen.h"

namespace boxtally {

// The viewer's table of lines: the file's lines cut or padded to 80 characters, then
// "<End of File>" when the whole file fitted, or "<No More Room>" in the last entry when
// it did not. Lines end with LF or CR LF; neither is part of the line. An empty file
// gives "<End of File>" alone.
class ReportLineTable {
public:
    static constexpr int capacity = 819;
    static constexpr int width = 80;

    // Loads the file; throws FileFault when it cannot be opened or read.
    static ReportLineTable load(const std::string& fileName);
    // Loads from an open stream (read from its current position).
    static ReportLineTable load(std::FILE* file, const std::string& fileName);

    int lineCount() const { return static_cast<int>(entries_.size()); }
    // Entry n, 1 to lineCount: exactly 80 characters.
    const std::string& entry(int n) const { return entries_[static_cast<std::size_t>(n - 1)]; }
    // Whether the file had more lines than fit (the loader beeps for it).
    bool overflowed() const { return overflowed_; }

private:
    std::vector<std::string> entries_;
    bool overflowed_ = false;
};

// The page the viewer shows: entries topLine to topLine + 23 on rows 1 to 24.
void drawViewerPage(TextScreen& screen, const ReportLineTable& table, int topLine);

// Shows the file until Esc. A missing file gets the message "<name> not found in the
// current directory." at the cursor instead. Returns with light grey on black in force,
// the cursor hidden and the key bar still on row 25.
void viewReportFile(TextScreen& screen, Keyboard& keyboard, const std::string& fileName);

}  // namespace boxtally
