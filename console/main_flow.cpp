/*
 * Drives the interactive session from the title screen to its last line. MainFlow holds the
 * screen, keyboard, display mode, colour scheme and the RunSettings that the questions fill in.
 * run asks for a statistics base name until a matching .sts file exists, asks for printer or .PRN
 * file output, and hands the settings to runReport, which calls askSections back when it is ready
 * for them. For file output it then offers to show the report. The free functions pick the display
 * mode from a "/C:" argument and take a one-shot name from the command file.
 */
#include "console/main_flow.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <utility>

#include "console/field_editor.h"
#include "console/report_run.h"
#include "console/report_viewer.h"
#include "console/run_settings.h"
#include "console/screen_kit.h"
#include "console/screen_status_display.h"
#include "platform/file_fault.h"
#include "platform/path_lookup.h"
#include "platform/read_only_stream.h"
#include "reports/report_channel.h"

namespace boxtally {

namespace {

// Width of the name field; an abort is detected by comparing the field with this many spaces.
constexpr int fieldWidth = 20;
constexpr auto notFoundPause = std::chrono::seconds(2);

// "ab  " becomes "ab", and an all-blank line becomes "".
std::string withoutTrailingBlanks(std::string text) {
    std::size_t end = text.find_last_not_of(' ');
    text.resize(end == std::string::npos ? 0 : end + 1);
    return text;
}

// The session's state: the settings of the whole run and the screen it talks to.
class MainFlow {
public:
    MainFlow(const std::vector<std::string>& args, ConsoleEnvironment& console,
             std::optional<std::string> commandLineName)
        : screen_(console.screen), keyboard_(console.keyboard), console_(console),
          commandLineName_(std::move(commandLineName)) {
        // The detected colour display only sets the default mode; a "/C:" argument overrides it,
        // and the scheme follows the final mode.
        int colorDisplay = 0;
        detectColorDisplay(colorDisplay, console.display);
        displayMode_ = displayModeFromArguments(args, colorDisplay != 0 ? 'C' : 'M');
        scheme_ = colorSchemeFor(displayMode_);
        settings_.sortMemory = console.sortMemory;
    }

    SessionOutcome run();

private:
    void normalColors() { screen_.setColors(scheme_.normalFg, scheme_.normalBg); }
    std::string ask() {
        return askYesNo(screen_, keyboard_, scheme_.highlightFg, scheme_.highlightBg,
                        scheme_.normalFg, scheme_.normalBg, "Y");
    }
    // The title screen until a game results file is found; nothing when
    // the field was left empty.
    std::optional<std::string> askStatsBaseName();
    void showTitleScreen();
    // The one or two questions of a section: set skip and individual.
    void askSection(std::string_view question, std::string_view leadersQuestion, bool& skip,
                    bool& individual);
    // The section questions, once the standings are made; the screen is cleared after.
    void askSections();
    void endNotice();

    TextScreen& screen_;
    Keyboard& keyboard_;
    ConsoleEnvironment& console_;
    // Emptied by std::exchange on the first title screen, so a name that was not found is not
    // offered again.
    std::optional<std::string> commandLineName_;  // fills the field once
    char displayMode_ = 'C';
    ColorScheme scheme_ = colorScheme;
    RunSettings settings_;
};

void MainFlow::showTitleScreen() {
    normalColors();
    screen_.clear();
    screen_.locate(1, 1);
    screen_.write("Rel 022393");
    drawBox(screen_, 2, 15, 8, 65, scheme_.boxFg, scheme_.boxBg, "** BOXTALLY **", "", 1,
            displayMode_);
    screen_.locate(4, 28);
    screen_.write("Valtoria Simulator");
    screen_.locate(6, 28);
    screen_.write("Statistics Printing Program");
}

std::optional<std::string> MainFlow::askStatsBaseName() {
    for (;;) {
        showTitleScreen();
        // The command file is removed when read, so it can fill the field on the first pass only.
        // A command-line name takes its place when both exist.
        std::string presetName = takeCommandFileName();
        if (commandLineName_) presetName = *std::exchange(commandLineName_, std::nullopt);
        normalColors();
        screen_.locate(11, 1);
        screen_.setCursorVisible(true);
        screen_.writeLine("Enter the file specification for your Statistics File. ");
        screen_.write("(Don't type a file extension - No input will abort): ");
        // Code "X " makes no field invalid, blank included, and the limits 0, 0 are never used.
        // The field starts two columns to the right of the prompt's end.
        std::string typed = editField(screen_, keyboard_, scheme_.highlightFg, scheme_.highlightBg,
                                      screen_.cursorRow(), screen_.cursorColumn() + 2, fieldWidth,
                                      "X ", 0, 0, presetName);
        normalColors();
        if (typed == std::string(fieldWidth, ' ')) {
            screen_.endLine();
            screen_.writeLine("Aborting");
            return std::nullopt;
        }
        std::string baseName = deriveStatsBaseName(typed);
        if (fileExists(baseName + ".sts")) return baseName;
        screen_.beep();
        screen_.endLine();
        screen_.writeLine("Statistics file " + baseName + ".sts not found.");
        screen_.writeLine("Please check to make sure the .sts file you want exists.");
        // Waits for a key or two seconds, whichever comes first, then redraws the title screen and
        // asks again.
        keyboard_.waitForKey(notFoundPause);
    }
}

void MainFlow::askSection(std::string_view question, std::string_view leadersQuestion, bool& skip,
                          bool& individual) {
    // Defaults to full individual output. A first "N" leads to the leaders question, where "N"
    // skips the section and any other answer sets leaders only. Any answer other than "N" to the
    // first question keeps individual output.
    skip = false;
    individual = true;
    screen_.write(question);
    // Keys typed before the question appears are discarded, so they cannot answer it.
    flushKeyboard(keyboard_);
    if (ask() != "N") return;
    screen_.write(leadersQuestion);
    flushKeyboard(keyboard_);
    if (ask() == "N") {
        skip = true;
    } else {
        individual = false;
    }
}

void MainFlow::askSections() {
    screen_.endLine();
    screen_.endLine();
    askSection("Do you want to output the Individual Batting Stats? [Y/n] ",
               "Do you want to output just the Batting Leaders' Tables? [Y/n] ",
               settings_.skipBatting, settings_.battingIndividual);
    screen_.endLine();
    askSection("Do you want to output the Pitching Individual Stats? [Y/n] ",
               "Do you want to output just the Pitching Leaders' Tables? [Y/n] ",
               settings_.skipPitching, settings_.pitchingIndividual);
    screen_.clear();
}

void MainFlow::endNotice() {
    const std::string& reportFile = settings_.destination.path;
    screen_.endLine();
    screen_.writeLine("-------------> " + reportFile + " has been created. <-------------");
    screen_.endLine();
    screen_.writeLine("You may view this file, edit it later with a word");
    screen_.writeLine("processor or text editor, and/or print it out later.");
    screen_.writeLine("(One way to print text files: type ______.prn > lpt1 )");
    screen_.endLine();
    screen_.write("Do you want to view this file now? [Y,n] ");
    if (ask() != "N") {
        viewReportFile(screen_, keyboard_, reportFile);
        screen_.clear();
    }
}

SessionOutcome MainFlow::run() {
    std::optional<std::string> baseName = askStatsBaseName();
    // Leaving the field empty ends the session with status 0 and "Aborting" as its last line.
    if (!baseName) return SessionOutcome{0, "Aborting"};
    settings_.statsBaseName = *baseName;

    screen_.endLine();
    screen_.endLine();
    screen_.writeLine("Do you want to output the report directly to your printer?");
    screen_.writeLine("  If NOT, output will go to a .PRN file which you ");
    screen_.write("  may view or print later. [Y,n]  ");
    // Only "Y" chooses the printer. The printer destination also gets the .PRN name.
    if (ask() == "Y") {
        screen_.endLine();
        screen_.writeLine("Make sure your printer is ready...then hit any key to continue. ");
        keyboard_.waitKey();
        settings_.destination = ReportDestination::printer(printerCommandFromEnvironment(),
                                                           settings_.statsBaseName + ".PRN");
    } else {
        settings_.destination = ReportDestination::file(settings_.statsBaseName + ".PRN");
    }

    ScreenStatusDisplay display(screen_, console_.present);
    // The callback ignores its argument and fills settings_ through this.
    runReport(settings_, display, keyboard_, [this](RunSettings&) { askSections(); });
    screen_.clear();
    screen_.endLine();
    // The notice and viewing offer concern a report file, so they are skipped for printer output.
    if (settings_.destination.kind != ReportDestination::Kind::printer) endNotice();
    screen_.endLine();
    screen_.writeLine("BOXTALLY session completed.");
    return SessionOutcome{0, "BOXTALLY session completed."};
}

}  // namespace

const ColorScheme& colorSchemeFor(char displayMode) {
    // Any mode other than 'M', including an unknown letter from "/C:", gets the colour scheme.
    return displayMode == 'M' ? monochromeScheme : colorScheme;
}

// Joins the arguments with spaces and uppercases them before searching, so {"/c:m"} gives "/C:M"
// and returns 'M'. Whatever character follows "/C:" is returned; when nothing follows,
// detectedMode is kept.
char displayModeFromArguments(const std::vector<std::string>& args, char detectedMode) {
    std::string tail;
    for (const std::string& arg : args) {
        if (!tail.empty()) tail += ' ';
        tail += arg;
    }
    std::size_t start = tail.find_first_not_of(' ');
    tail.erase(0, start == std::string::npos ? tail.size() : start);
    for (char& character : tail) {
        if (character >= 'a' && character <= 'z')
            character = static_cast<char>(character - 'a' + 'A');
    }
    std::size_t option = tail.find("/C:");
    if (option == std::string::npos || option + 3 >= tail.size()) return detectedMode;
    return tail[option + 3];
}

std::string takeCommandFileName() {
    if (!fileExists(commandFileName)) return {};
    // fileExists matches names as DOS did, letter case ignored: "boxtally.cmd" counts too.
    std::string line;
    std::string path;
    {
        ReadOnlyStream file(commandFileName);
        line = file.readLine();
        path = file.path();
    }
    // Only the first line is used; its trailing carriage return and blanks are removed.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    removeFile(path);
    return withoutTrailingBlanks(line);
}

SessionOutcome runMainFlow(const std::vector<std::string>& args, ConsoleEnvironment& console,
                           std::optional<std::string> commandLineName) {
    MainFlow flow(args, console, std::move(commandLineName));
    return flow.run();
}

}  // namespace boxtally
