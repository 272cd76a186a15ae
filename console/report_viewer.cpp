/*
 * Loads a text file into a ReportLineTable of 80-character entries and pages through it on the
 * TextScreen. load reads one line at a time with readLine and checks atEnd after each line, so
 * that it knows whether the end marker or the overflow marker belongs at the end. drawViewerPage
 * paints up to 24 entries from topLine. viewReportFile draws the key bar once, then redraws the
 * page after each key that is not refused. A read error at any point becomes a FileFault built
 * from errno and the file name.
 */
#include "console/report_viewer.h"

#include <cerrno>

#include "platform/file_fault.h"
#include "platform/path_lookup.h"
#include "platform/read_only_stream.h"

namespace boxtally {

namespace {

// Rows 1 to 24 hold the page, and row 25 is kept for the key bar.
constexpr int pageRows = 24;

std::string padded(std::string line) {
    // resize pads short text with blanks and cuts long text, so every entry, the markers included,
    // is exactly width characters.
    line.resize(ReportLineTable::width, ' ');
    return line;
}

// Reads one line (without its LF or CR LF), cut to 80 characters. Returns false
// when the file was already at its end.
bool readLine(std::FILE* file, const std::string& fileName, std::string& line) {
    line.clear();
    std::size_t rawLength = 0;
    int code = std::getc(file);
    // An EOF on the first read means no line is left, but if the stream's error flag is set it is
    // a fault and not an end.
    if (code == EOF) {
        if (std::ferror(file)) throw FileFault::fromErrno(errno, fileName);
        return false;
    }
    // One character beyond the width is kept, to see a CR right before the LF.
    while (code != EOF && code != '\n') {
        // Up to width + 1 characters are kept while rawLength counts them all, so the CR test
        // below can tell whether anything was dropped.
        if (line.size() <= ReportLineTable::width) line += static_cast<char>(code);
        ++rawLength;
        code = std::getc(file);
    }
    if (code == EOF && std::ferror(file)) throw FileFault::fromErrno(errno, fileName);
    // The CR goes only when nothing was dropped, so line.back() really is the character before the
    // LF: 80 characters plus CR give rawLength 81 and size 81, and the CR is removed to leave 80.
    if (code == '\n' && rawLength == line.size() && !line.empty() && line.back() == '\r')
        line.pop_back();
    // Removes the one extra character kept for the CR test.
    if (line.size() > ReportLineTable::width) line.resize(ReportLineTable::width);
    return true;
}

// Peeks at one character and pushes it back, so the next readLine still reads it.
bool atEnd(std::FILE* file, const std::string& fileName) {
    int code = std::getc(file);
    if (code == EOF) {
        if (std::ferror(file)) throw FileFault::fromErrno(errno, fileName);
        return true;
    }
    std::ungetc(code, file);
    return false;
}

}  // namespace

ReportLineTable ReportLineTable::load(const std::string& fileName) {
    // Folders of a typed name are found whatever their letter case, as fileExists finds them.
    ReadOnlyStream file(fileName);
    return load(file.get(), fileName);
}

ReportLineTable ReportLineTable::load(std::FILE* file, const std::string& fileName) {
    ReportLineTable table;
    // An empty stream gives the single entry "<End of File>".
    if (atEnd(file, fileName)) {
        table.entries_.push_back(padded("<End of File>"));
        return table;
    }
    std::string line;
    for (;;) {
        // When the table is full and the stream still has data, the last entry read is replaced by
        // "<No More Room>", so the table never grows past capacity.
        if (table.lineCount() < capacity) {
            // The result is not needed: atEnd has just shown that a character is waiting.
            readLine(file, fileName, line);
            table.entries_.push_back(padded(line));
            if (atEnd(file, fileName)) break;
        } else {
            table.overflowed_ = true;
            table.entries_.back() = padded("<No More Room>");
            return table;
        }
    }
    // The end marker is added only while a slot is left.
    if (table.lineCount() < capacity) table.entries_.push_back(padded("<End of File>"));
    return table;
}

void drawViewerPage(TextScreen& screen, const ReportLineTable& table, int topLine) {
    screen.clear();
    // Drawing stops at the last entry: with 30 entries and topLine 25, rows 1 to 6 show entries 25
    // to 30.
    for (int n = topLine; n <= topLine + pageRows - 1 && n <= table.lineCount(); ++n) {
        screen.locate(n - topLine + 1, 1);
        const std::string& entry = table.entry(n);
        // An entry that starts with a form feed shows as "<New Page>" instead of its text.
        if (entry[0] == '\f') {
            screen.write("<New Page>");
        } else {
            screen.writeGlyphs(entry);
        }
    }
}

void viewReportFile(TextScreen& screen, Keyboard& keyboard, const std::string& fileName) {
    // A missing file gets only the message, with no colour change and no key bar.
    if (!fileExists(fileName)) {
        screen.writeLine(fileName + " not found in the current directory.");
        return;
    }
    ReportLineTable table = ReportLineTable::load(fileName);
    if (table.overflowed()) screen.beep();

    screen.setColors(0, 7);
    screen.locate(25, 1);
    screen.setCursorVisible(false);
    screen.write(std::string(TextScreen::columnCount, ' '));
    screen.locate(25, 1);
    screen.write("Page Down = Next     Page Up = Back     ");
    screen.write(std::string{static_cast<char>(25), ' ', static_cast<char>(24)});
    screen.write("     Esc = Exit");
    // Light grey on black is set before any page is drawn and is still in force on return.
    screen.setColors(7, 0);

    int topLine = 1;
    const int lineCount = table.lineCount();
    for (;;) {
        drawViewerPage(screen, table, topLine);
        for (;;) {
            int key = keyboard.waitKey();
            if (key == keys::esc) return;
            if (key == keys::pageDown) {
                // With 30 entries, Page Down from topLine 1 moves to 25, but from 25 it beeps,
                // because 49 is past the last entry.
                if (topLine + pageRows > lineCount) {
                    screen.beep();
                    continue;
                }
                topLine += pageRows;
            } else if (key == keys::pageUp) {
                if (topLine == 1) {
                    screen.beep();
                    continue;
                }
                topLine = topLine > pageRows ? topLine - pageRows : 1;
            } else if (key == keys::down) {
                // Down can scroll until the last entry alone is at the top.
                if (topLine + 1 > lineCount) {
                    screen.beep();
                    continue;
                }
                ++topLine;
            } else if (key == keys::up) {
                if (topLine <= 1) {
                    screen.beep();
                    continue;
                }
                --topLine;
            }
            // A refused key beeps and waits again without a redraw; any other key, listed or not,
            // leaves the loop and redraws.
            break;
        }
    }
}

}  // namespace boxtally
