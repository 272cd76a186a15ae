// Whole interactive sessions, headless: scripted keys from the title screen to
// "BOXTALLY session completed.", the screen read at every wait, and the report
// compared with the one the batch command line writes for the same choices.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "console/main_flow.h"
#include "platform/file_fault.h"
#include "sample/season_files.h"
#include "tests/scripted_keyboard.h"
#include "tests/test_support.h"

using namespace boxtally;
using namespace boxtally::testing;
namespace fs = std::filesystem;

namespace {

// Set both in the session's environment and in the batch command's, so that both reports are made
// from the same fixed time.
constexpr const char* fixedEpoch = "1000000000";

std::string blanks(int count) {
    return std::string(static_cast<std::size_t>(count), ' ');
}

// Fixture files are read from tests/fixtures under the source folder.
fs::path fixture(const std::string& name) {
    return sourceDir() / "tests" / "fixtures" / name;
}

// The hand-made season "tiny" under the base name TINY, the name as the field shows
// it (it makes capitals), so that the batch report for TINY is the same report.
void copyTinyAs(const fs::path& folder, const std::string& base) {
    for (const char* extension : {".sts", ".stb", ".stp"}) {
        fs::copy_file(fixture(std::string("tiny") + extension), folder / (base + extension));
    }
}

// The report the batch command line writes for the same season and choices.
std::string batchReport(const std::string& base, const std::string& batting,
                        const std::string& pitching) {
    // The batch run works in a separate scratch folder holding copies of the season files, taken
    // from the current folder (the session's). Nothing it does can then show up in the session
    // folder's listing. "--output -" sends the report to standard output, which is what is
    // returned.
    ScratchFolder other;
    for (const char* extension : {".sts", ".stb", ".stp"}) {
        fs::copy_file(fs::current_path() / (base + extension), other / (base + extension));
    }
    CommandResult run =
        runCommand(std::string("SOURCE_DATE_EPOCH=") + fixedEpoch + " " + quoted(boxtallyBinary()) +
                       " --batch " + quoted(base) + " --quiet --batting " + batting +
                       " --pitching " + pitching + " --output -",
                   other.path());
    // A non-zero status reports the command's error output.
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out;
}

class MainFlowSession : public ::testing::Test {
protected:
    // Sets the fixed epoch and removes any printer command inherited from the environment. It
    // copies the season as TINY, then has every wait for a key record a copy of the screen as it
    // stood.
    void SetUp() override {
        ::setenv("SOURCE_DATE_EPOCH", fixedEpoch, 1);
        ::unsetenv("BOXTALLY_PRINTER");
        copyTinyAs(folder.path(), "TINY");
        keyboard.onWait([this] { waits.push_back(screen); });
    }
    void TearDown() override { ::unsetenv("SOURCE_DATE_EPOCH"); }

    // By default the display has 256 colours and false for the second capability. Every screen the
    // flow presents is also recorded, and the outcome is kept for tests that ignore the return
    // value.
    SessionOutcome run(const std::vector<std::string>& args = {},
                       DisplayCapabilities display = {256, false}) {
        ConsoleEnvironment console{screen, keyboard, display, sortMemory,
                                   [this] { presents.push_back(screen); }};
        outcome = runMainFlow(args, console);
        return outcome;
    }
    // The screen at the n-th wait for a key (from 0).
    const TextScreen& atWait(std::size_t n) const { return waits.at(n); }

    // true enters the folder, so the session names its files relatively.
    ScratchFolder folder{true};
    TextScreen screen;
    ScriptedKeyboard keyboard;
    std::int64_t sortMemory = 4'000'000;
    std::vector<TextScreen> waits;
    std::vector<TextScreen> presents;
    SessionOutcome outcome;
};

// Checks fixed cells of the title screen against character codes and the three attributes passed
// in. Columns 56 to 75 of row 12 are the 20-column input field in attribute 0x70; columns 55 and
// 76 on either side keep the normal attribute.
void expectTitleScreen(const TextScreen& screen, std::uint8_t normal, std::uint8_t box,
                       std::uint8_t shadow) {
    EXPECT_EQ(screen.trimmedRowText(1), "Rel 022393");
    EXPECT_EQ(screen.cell(1, 1).attribute, normal);
    EXPECT_EQ(screen.cell(2, 15).character, 201);
    EXPECT_EQ(screen.cell(2, 33).character, 181);
    EXPECT_EQ(screen.text(2, 34, 47), "** BOXTALLY **");
    EXPECT_EQ(screen.cell(8, 65).character, 188);
    EXPECT_EQ(screen.cell(2, 15).attribute, box);
    EXPECT_EQ(screen.text(4, 28, 45), "Valtoria Simulator");
    EXPECT_EQ(screen.cell(4, 28).attribute, box);
    EXPECT_EQ(screen.text(6, 28, 54), "Statistics Printing Program");
    EXPECT_EQ(screen.cell(9, 17).attribute, shadow);
    EXPECT_EQ(screen.cell(3, 67).attribute, shadow);
    EXPECT_EQ(screen.cell(10, 1).attribute, normal);
    EXPECT_EQ(screen.trimmedRowText(11), "Enter the file specification for your Statistics File.");
    EXPECT_EQ(screen.text(12, 1, 55), "(Don't type a file extension - No input will abort):   ");
    EXPECT_EQ(screen.cell(12, 55).attribute, normal);
    for (int column = 56; column <= 75; ++column)
        EXPECT_EQ(screen.cell(12, column).attribute, 0x70) << column;
    EXPECT_EQ(screen.cell(12, 76).attribute, normal);
}

}  // namespace

TEST(MainFlow, TheDisplayModeComesFromTheFirstSlashCOption) {
    struct Case {
        std::vector<std::string> args;
        char detected;
        char expected;
    };
    // The first argument containing "/C:" (in any case) decides the mode, even inside a longer
    // argument such as "name/c:mono". Its next character is taken in capitals, and an empty
    // remainder keeps the detected mode. Plain "/C" does not count.
    for (const Case& c : std::vector<Case>{
             {{}, 'C', 'C'},
             {{}, 'M', 'M'},
             {{"/C:M"}, 'C', 'M'},
             {{"/c:m"}, 'C', 'M'},
             {{"/C:C"}, 'M', 'C'},
             {{"/C:x"}, 'M', 'X'},
             {{"/C:"}, 'M', 'M'},
             {{"/C:"}, 'C', 'C'},
             {{"x", "/C:M", "/C:C"}, 'C', 'M'},
             {{"name/c:mono"}, 'C', 'M'},
             {{"/C:", "M"}, 'M', ' '},
             {{"/C"}, 'C', 'C'},
         }) {
        // The arguments are joined in brackets only for the failure message.
        std::string joined;
        for (const std::string& arg : c.args) joined += "[" + arg + "]";
        EXPECT_EQ(displayModeFromArguments(c.args, c.detected), c.expected) << joined;
    }
}

TEST(MainFlow, TheCommandFileGivesItsFirstLineWithoutTrailingBlanksAndIsDeleted) {
    ScratchFolder folder(true);
    // No command file gives an empty name.
    EXPECT_EQ(takeCommandFileName(), "");
    writeFile(folder / "BOXTALLY.CMD", "  team93   \r\nsecond line\r\n");
    // Only the first line is taken. Its trailing blanks and CR are dropped, while its leading
    // blanks stay.
    EXPECT_EQ(takeCommandFileName(), "  team93");
    EXPECT_FALSE(fs::exists(folder / "BOXTALLY.CMD"));
    writeFile(folder / "BOXTALLY.CMD", "data/TEAM93\n");
    EXPECT_EQ(takeCommandFileName(), "data/TEAM93");
    // A line without an ending is still taken.
    writeFile(folder / "BOXTALLY.CMD", "NOEND");
    EXPECT_EQ(takeCommandFileName(), "NOEND");
    writeFile(folder / "BOXTALLY.CMD", "");
    EXPECT_EQ(takeCommandFileName(), "");
    EXPECT_FALSE(fs::exists(folder / "BOXTALLY.CMD"));
    // A lower-case file name is found and deleted too.
    writeFile(folder / "boxtally.cmd", "lower\r\n");
    EXPECT_EQ(takeCommandFileName(), "lower");
    EXPECT_FALSE(fs::exists(folder / "boxtally.cmd"));
}

TEST_F(MainFlowSession, AFileReportFromTheTitleScreenToTheEnd) {
    // Five answers: the name, no printer, batting yes, pitching yes, and no to viewing. Hence five
    // waits.
    keyboard.typeLater("tiny\r");
    keyboard.typeLater("n");
    keyboard.typeLater("y");
    keyboard.typeLater("y");
    keyboard.typeLater("n");
    SessionOutcome result = run();
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.lastLine, "BOXTALLY session completed.");
    ASSERT_EQ(waits.size(), 5u);

    // The title screen, as the field waits for its first key.
    const TextScreen& title = atWait(0);
    expectTitleScreen(title, 0x1F, 0x3E, 0x08);
    EXPECT_EQ(title.cursorRow(), 12);
    EXPECT_EQ(title.cursorColumn(), 56);
    EXPECT_TRUE(title.cursorVisible());

    // The printer question with the typed name in the field.
    const TextScreen& printer = atWait(1);
    // The name was typed in lower case; the field shows capitals.
    EXPECT_EQ(printer.text(12, 56, 75), "TINY" + blanks(16));
    EXPECT_EQ(printer.trimmedRowText(13), "");
    EXPECT_EQ(printer.trimmedRowText(14),
              "Do you want to output the report directly to your printer?");
    EXPECT_EQ(printer.rowText(15),
              "  If NOT, output will go to a .PRN file which you " + blanks(30));
    // The default answer Y sits at column 35 in the field attribute.
    EXPECT_EQ(printer.text(16, 1, 35), "  may view or print later. [Y,n]  Y");
    EXPECT_EQ(printer.cell(16, 35).attribute, 0x70);
    EXPECT_EQ(printer.cell(16, 34).attribute, 0x1F);
    EXPECT_EQ(printer.cursorColumn(), 35);
    EXPECT_TRUE(printer.cursorVisible());

    // The section questions: rows 18 and 19 for a report file.
    const TextScreen& batting = atWait(2);
    // The N typed at the printer question has replaced the Y.
    EXPECT_EQ(batting.text(16, 35, 35), "N");
    EXPECT_EQ(batting.trimmedRowText(17), "");
    EXPECT_EQ(batting.rowText(18),
              "Do you want to output the Individual Batting Stats? [Y/n] Y" + blanks(21));
    EXPECT_EQ(batting.cursorRow(), 18);
    // The cursor is on the default Y after "[Y/n] ".
    EXPECT_EQ(batting.cursorColumn(), 59);
    const TextScreen& pitching = atWait(3);
    EXPECT_EQ(pitching.text(19, 1, 60),
              "Do you want to output the Pitching Individual Stats? [Y/n] Y");
    EXPECT_EQ(pitching.cursorRow(), 19);

    // The end notice, after the sections.
    const TextScreen& notice = atWait(4);
    EXPECT_EQ(notice.trimmedRowText(1), "");
    EXPECT_EQ(notice.trimmedRowText(2), "");
    EXPECT_EQ(notice.trimmedRowText(3), "-------------> TINY.PRN has been created. <-------------");
    EXPECT_EQ(notice.trimmedRowText(4), "");
    EXPECT_EQ(notice.trimmedRowText(5), "You may view this file, edit it later with a word");
    EXPECT_EQ(notice.trimmedRowText(6), "processor or text editor, and/or print it out later.");
    EXPECT_EQ(notice.trimmedRowText(7), "(One way to print text files: type ______.prn > lpt1 )");
    EXPECT_EQ(notice.trimmedRowText(8), "");
    EXPECT_EQ(notice.text(9, 1, 42), "Do you want to view this file now? [Y,n] Y");
    EXPECT_EQ(notice.cell(9, 42).attribute, 0x70);

    // The last screen.
    EXPECT_EQ(screen.text(9, 42, 42), "N");
    EXPECT_EQ(screen.trimmedRowText(10), "BOXTALLY session completed.");
    EXPECT_EQ(screen.cursorRow(), 11);
    EXPECT_FALSE(screen.cursorVisible());

    // Full batting and full pitching, the answers given above.
    EXPECT_EQ(readFile(folder / "TINY.PRN"), batchReport("TINY", "full", "full"));
    // Only the report is added; no temporary file is left in the folder.
    EXPECT_EQ(folder.listing(), "TINY.PRN TINY.stb TINY.stp TINY.sts");
}

TEST_F(MainFlowSession, TheSortAndSectionLinesShowOnTheClearedScreen) {
    sortMemory = 90000 + 64 * 5;  // 17 batters in 4 passes: the merge and its progress bar
    // No printer, batting yes, pitching no, pitching leaders no, and no to viewing. This gives
    // full batting and no pitching.
    keyboard.typeLater("TINY\r");
    keyboard.typeLater("n");
    keyboard.typeLater("y");
    keyboard.typeLater("n");
    keyboard.typeLater("n");
    keyboard.typeLater("n");
    run();
    ASSERT_FALSE(presents.empty());
    const TextScreen& first = presents.front();
    EXPECT_EQ(first.cell(5, 1).attribute, 0x1F);
    bool sawBar = false;
    bool sawCompleted = false;
    for (const TextScreen& shown : presents) {
        for (int row = 1; row <= 24; ++row) {
            std::string line = shown.trimmedRowText(row);
            if (line == "Batter sort completed") sawCompleted = true;
            // Seventy squares of code 254, two blanks, and the percentage right-aligned in three
            // places.
            if (line == std::string(70, static_cast<char>(254)) + blanks(2) + "100 %")
                sawBar = true;
        }
    }
    EXPECT_TRUE(sawBar);
    EXPECT_TRUE(sawCompleted);
    EXPECT_EQ(readFile(folder / "TINY.PRN"), batchReport("TINY", "full", "none"));
    EXPECT_EQ(folder.listing(), "TINY.PRN TINY.stb TINY.stp TINY.sts");
}

// Enter takes the default Y at the view question. Page Down and Esc then make two more waits,
// seven in all.
TEST_F(MainFlowSession, ViewingTheReportFileAtTheEnd) {
    keyboard.typeLater("tiny\r");
    keyboard.typeLater("n");
    keyboard.typeLater("y");
    keyboard.typeLater("y");
    keyboard.typeKeysLater({keys::enter});
    keyboard.typeKeysLater({keys::pageDown});
    keyboard.typeKeysLater({keys::esc});
    run();
    ASSERT_EQ(waits.size(), 7u);
    std::string report = readFile(folder / "TINY.PRN");
    const TextScreen& firstPage = atWait(5);
    EXPECT_EQ(firstPage.trimmedRowText(1), "");
    EXPECT_EQ(firstPage.trimmedRowText(2).substr(0, 12), "BOXTALLY 2.0");
    EXPECT_EQ(firstPage.trimmedRowText(4), blanks(63) + "File: TINY");
    EXPECT_EQ(firstPage.text(25, 1, 16), "Page Down = Next");
    const TextScreen& secondPage = atWait(6);
    std::size_t line25 = 0;
    // Skips 24 CRLF-ended lines to the start of the report's 25th line. The second page begins
    // there, because a page shows 24 report lines above the key bar on row 25.
    for (int n = 1; n < 25; ++n) line25 = report.find("\r\n", line25) + 2;
    std::string expected25 = report.substr(line25, report.find("\r\n", line25) - line25);
    EXPECT_EQ(secondPage.trimmedRowText(1),
              expected25.substr(0, expected25.find_last_not_of(' ') + 1));
    // After Esc the screen is cleared (row 25 keeps the key bar) and the session ends.
    EXPECT_EQ(screen.trimmedRowText(1), "");
    EXPECT_EQ(screen.trimmedRowText(2), "BOXTALLY session completed.");
    EXPECT_EQ(screen.cell(2, 1).attribute, 0x07);
    EXPECT_EQ(screen.text(25, 1, 16), "Page Down = Next");
}

TEST_F(MainFlowSession, ANameNotFoundBringsTheTitleScreenBackAfterTwoSeconds) {
    keyboard.typeLater("nope\r");
    // Typed 2500 ms in: the two-second pause has passed without a key, so these keys go to the
    // restored field.
    keyboard.typeLater("tiny.sts\r", std::chrono::milliseconds(2500));  // typed after the pause
    keyboard.typeLater("n");
    keyboard.typeLater("y");
    keyboard.typeLater("y");
    keyboard.typeLater("n");
    run();
    ASSERT_EQ(waits.size(), 7u);
    // Wait 1 is the pause itself; the title comes back at wait 2.
    const TextScreen& notFound = atWait(1);  // the timed wait
    EXPECT_EQ(notFound.text(12, 56, 75), "NOPE" + blanks(16));
    EXPECT_EQ(notFound.trimmedRowText(13), "Statistics file NOPE.sts not found.");
    EXPECT_EQ(notFound.trimmedRowText(14),
              "Please check to make sure the .sts file you want exists.");
    EXPECT_EQ(notFound.bellCount(), 1);
    // The keyboard clock ends at the last key's time, 2500 ms.
    EXPECT_EQ(keyboard.now(), std::chrono::milliseconds(2500));
    const TextScreen& again = atWait(2);
    expectTitleScreen(again, 0x1F, 0x3E, 0x08);
    EXPECT_EQ(again.text(12, 56, 75), blanks(20));
    EXPECT_EQ(again.trimmedRowText(13), "");
    EXPECT_EQ(readFile(folder / "TINY.PRN"), batchReport("TINY", "full", "full"));
}

TEST_F(MainFlowSession, AKeyPressedDuringThePauseIsTheFieldsFirstKey) {
    keyboard.typeLater("x\r");
    // Typed at 700 ms, inside the pause. The pause ends early and the key is kept for the field.
    keyboard.typeLater("t", std::chrono::milliseconds(700));
    keyboard.typeLater("iny\r");
    keyboard.typeLater("n");
    keyboard.typeLater("n");
    keyboard.typeLater("n");
    keyboard.typeLater("n");
    // Six no's: printer, batting, batting leaders, pitching, pitching leaders, and viewing. This
    // gives no sections.
    keyboard.typeLater("n");
    keyboard.typeLater("n");
    run();
    EXPECT_EQ(keyboard.now(), std::chrono::milliseconds(700));
    // The field shows T at its next wait, so the key was not lost.
    EXPECT_EQ(atWait(2).text(12, 56, 75), "T" + blanks(19));
    EXPECT_EQ(outcome.lastLine, "BOXTALLY session completed.");
    EXPECT_EQ(readFile(folder / "TINY.PRN"), batchReport("TINY", "none", "none"));
}

TEST_F(MainFlowSession, AnEmptyFieldAborts) {
    keyboard.typeLater("\r");
    SessionOutcome result = run();
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.lastLine, "Aborting");
    EXPECT_EQ(screen.trimmedRowText(13), "Aborting");
    EXPECT_EQ(screen.cell(13, 1).attribute, 0x1F);
    EXPECT_EQ(screen.cursorRow(), 14);
    // An aborted session writes no report.
    EXPECT_EQ(folder.listing(), "TINY.stb TINY.stp TINY.sts");
}

TEST_F(MainFlowSession, AFieldEmptiedWithBackspaceAborts) {
    keyboard.typeLater("AB");
    // The third backspace finds the field already empty.
    keyboard.typeKeysLater({keys::backspace, keys::backspace, keys::backspace, keys::enter});
    EXPECT_EQ(run().lastLine, "Aborting");
}

TEST_F(MainFlowSession, TheCommandFilePrefillsTheFieldOnceAndIsDeleted) {
    writeFile(folder / "BOXTALLY.CMD", "nothere   \r\n");
    // Enter accepts the prefilled "nothere", which is not found. After the pause, Enter on the
    // now-empty title field aborts.
    keyboard.typeLater("\r");
    keyboard.typeLater("\r", std::chrono::milliseconds(3000));
    run();
    EXPECT_EQ(atWait(0).text(12, 56, 75), "nothere" + blanks(13));
    EXPECT_EQ(atWait(1).trimmedRowText(13), "Statistics file nothere.sts not found.");
    // The name is not prefilled again; the file was read once and deleted.
    EXPECT_EQ(atWait(2).text(12, 56, 75), blanks(20));
    EXPECT_EQ(outcome.lastLine, "Aborting");
    EXPECT_FALSE(fs::exists(folder / "BOXTALLY.CMD"));
}

TEST_F(MainFlowSession, AnEmptyCommandFilePrefillsNothingAndIsDeleted) {
    writeFile(folder / "BOXTALLY.CMD", "");
    keyboard.typeLater("\r");
    run();
    EXPECT_EQ(atWait(0).text(12, 56, 75), blanks(20));
    EXPECT_FALSE(fs::exists(folder / "BOXTALLY.CMD"));
}

TEST_F(MainFlowSession, ACommandFileNameIsAcceptedWithEnter) {
    // Enter accepts the prefilled TINY. Then come no printer, no batting, batting leaders yes, no
    // pitching, no pitching leaders, and no viewing.
    writeFile(folder / "BOXTALLY.CMD", "TINY\r\n");
    keyboard.typeLater("\r");
    keyboard.typeLater("n");
    keyboard.typeLater("n");
    keyboard.typeLater("y");
    keyboard.typeLater("n");
    keyboard.typeLater("n");
    keyboard.typeLater("n");
    run();
    EXPECT_EQ(readFile(folder / "TINY.PRN"), batchReport("TINY", "leaders", "none"));
}

TEST_F(MainFlowSession, ANameWithAFolderAndAnExtension) {
    // The field turns letters into capitals; folders and files are found whatever
    // their letter case, and the report goes into the folder found.
    fs::create_directory(folder / "data");
    copyTinyAs(folder / "data", "t93");
    keyboard.typeLater("data/t93.sts\r");
    keyboard.typeLater("n");
    keyboard.typeLater("n");
    keyboard.typeLater("n");
    keyboard.typeLater("n");
    keyboard.typeLater("n");
    keyboard.typeKeysLater({keys::enter});
    keyboard.typeKeysLater({keys::esc});
    run();
    // Eight waits: the name, five no's, Enter to view, and Esc.
    ASSERT_EQ(waits.size(), 8u);
    EXPECT_EQ(atWait(1).text(12, 56, 75), "DATA/T93.STS" + blanks(8));
    EXPECT_EQ(atWait(6).trimmedRowText(3),
              "-------------> DATA/T93.PRN has been created. <-------------");
    // The report file is written in capitals in the folder found on disk, "data".
    EXPECT_TRUE(fs::exists(folder / "data" / "T93.PRN"));
    EXPECT_EQ(atWait(7).trimmedRowText(4), blanks(63) + "File: DATA/T93");
    EXPECT_EQ(screen.trimmedRowText(2), "BOXTALLY session completed.");
}

TEST_F(MainFlowSession, KeysTypedAheadOfASectionQuestionAreFlushed) {
    keyboard.typeLater("tiny\r");
    // Two flushes are counted, and the dropped NN changes no answer: the report is still full
    // batting and full pitching.
    keyboard.typeLater("nNN");  // the printer question takes n; the rest is dropped
    keyboard.typeLater("y");
    keyboard.typeLater("y");
    keyboard.typeLater("n");
    run();
    EXPECT_EQ(keyboard.flushCount(), 2);
    EXPECT_EQ(readFile(folder / "TINY.PRN"), batchReport("TINY", "full", "full"));
}

// The printer: any key but N at the printer question, a notice to wait for any key,
// the section questions from row 20, no end notice and no viewer.
struct PrinterCase {
    const char* name;
    // These are ints so that extended keys such as F1 fit.
    int printerKey, readyKey;
    std::vector<std::string> sectionKeys;
    std::vector<std::string> questions;  // rows 20 on, as each waits for its answer
    std::string batting, pitching;       // the batch modes
};

// Names each case in gtest's output by its name field.
void PrintTo(const PrinterCase& c, std::ostream* out) {
    *out << c.name;
}

class MainFlowPrinter : public MainFlowSession,
                        public ::testing::WithParamInterface<PrinterCase> {};

TEST_P(MainFlowPrinter, TheReportGoesToThePrinter) {
    const PrinterCase& c = GetParam();
    fs::path spool = folder / "spooled.txt";
    fs::path script = folder / "spool.sh";
    writeFile(script, "#!/bin/sh\ncat > \"$1\"\n");
    // The script must be executable for the command to run.
    fs::permissions(script, fs::perms::owner_all);
    ::setenv("BOXTALLY_PRINTER", (script.string() + " " + spool.string()).c_str(), 1);
    keyboard.typeLater("tiny\r");
    keyboard.typeKeysLater({c.printerKey});
    keyboard.typeKeysLater({c.readyKey});
    for (const std::string& key : c.sectionKeys) keyboard.typeLater(key);
    run();
    ::unsetenv("BOXTALLY_PRINTER");
    // The title, the printer question and the ready notice come first; then one wait for each
    // section question.
    ASSERT_EQ(waits.size(), 3 + c.questions.size());
    // Any key but N leaves the default Y standing.
    EXPECT_EQ(atWait(1).text(16, 35, 35), "Y");
    EXPECT_EQ(atWait(2).trimmedRowText(17),
              "Make sure your printer is ready...then hit any key to continue.");
    EXPECT_EQ(atWait(2).trimmedRowText(18), "");
    for (std::size_t n = 0; n < c.questions.size(); ++n) {
        const int row = 20 + static_cast<int>(n);
        EXPECT_EQ(atWait(3 + n).trimmedRowText(row), c.questions[n]);
        EXPECT_EQ(atWait(3 + n).cursorRow(), row) << c.questions[n];
    }
    EXPECT_EQ(screen.trimmedRowText(1), "");
    EXPECT_EQ(screen.trimmedRowText(2), "");
    EXPECT_EQ(screen.trimmedRowText(3), "BOXTALLY session completed.");
    EXPECT_EQ(readFile(spool), batchReport("TINY", c.batting, c.pitching));
    // No .PRN file is written when the report goes to the printer.
    EXPECT_EQ(folder.listing(), "TINY.stb TINY.stp TINY.sts spool.sh spooled.txt");
}

const std::string battingQuestion = "Do you want to output the Individual Batting Stats? [Y/n] Y";
const std::string battingLeadersQuestion =
    "Do you want to output just the Batting Leaders' Tables? [Y/n] Y";
const std::string pitchingQuestion = "Do you want to output the Pitching Individual Stats? [Y/n] Y";
const std::string pitchingLeadersQuestion =
    "Do you want to output just the Pitching Leaders' Tables? [Y/n] Y";

// The first case answers yes to batting (so there is no batting leaders question), no to pitching,
// and yes to the pitching leaders. The second answers no to all four.
INSTANTIATE_TEST_SUITE_P(Keys, MainFlowPrinter,
                         ::testing::Values(
                             // Enter at the question; an extended key is "any key" too.
                             PrinterCase{
                                 "EnterAndAnExtendedKey",
                                 keys::enter,
                                 keys::f1,
                                 {"y", "n", "y"},
                                 {battingQuestion, pitchingQuestion, pitchingLeadersQuestion},
                                 "full",
                                 "leaders"},
                             PrinterCase{"AnyKeyButN",
                                         ' ',
                                         'x',
                                         {"n", "n", "n", "n"},
                                         {battingQuestion, battingLeadersQuestion, pitchingQuestion,
                                          pitchingLeadersQuestion},
                                         "none",
                                         "none"}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// A second key for a section means the first was no and the leaders question was asked. Any key
// other than n or N counts as yes, as the Enter, blank, x and q cases show.
struct SectionOutcome {
    std::vector<std::string> battingKeys, pitchingKeys;
    std::string batting, pitching;  // the batch modes
};

class MainFlowSections : public MainFlowSession,
                         public ::testing::WithParamInterface<SectionOutcome> {};

TEST_P(MainFlowSections, EveryAnswerGivesTheBatchReport) {
    const SectionOutcome& c = GetParam();
    keyboard.typeLater("tiny\r");
    keyboard.typeLater("n");
    for (const std::string& key : c.battingKeys) keyboard.typeLater(key);
    for (const std::string& key : c.pitchingKeys) keyboard.typeLater(key);
    keyboard.typeLater("n");
    run();
    // Rows: batting from 18, pitching on the row after the last batting question; the
    // screen as the last question waits.
    const TextScreen& last = atWait(1 + c.battingKeys.size() + c.pitchingKeys.size());
    int row = 18;
    EXPECT_EQ(last.text(row, 1, 52), "Do you want to output the Individual Batting Stats? ");
    if (c.battingKeys.size() == 2) {
        ++row;
        EXPECT_EQ(last.text(row, 1, 56),
                  "Do you want to output just the Batting Leaders' Tables? ");
    }
    ++row;
    EXPECT_EQ(last.text(row, 1, 53), "Do you want to output the Pitching Individual Stats? ");
    if (c.pitchingKeys.size() == 2) {
        ++row;
        EXPECT_EQ(last.text(row, 1, 57),
                  "Do you want to output just the Pitching Leaders' Tables? ");
    }
    EXPECT_EQ(readFile(folder / "TINY.PRN"), batchReport("TINY", c.batting, c.pitching));
    EXPECT_EQ(folder.listing(), "TINY.PRN TINY.stb TINY.stp TINY.sts");
}

INSTANTIATE_TEST_SUITE_P(
    AllOutcomes, MainFlowSections,
    ::testing::Values(SectionOutcome{{"y"}, {"Y"}, "full", "full"},
                      SectionOutcome{{"\r"}, {"n", "y"}, "full", "leaders"},
                      SectionOutcome{{" "}, {"n", "N"}, "full", "none"},
                      SectionOutcome{{"n", "y"}, {"x"}, "leaders", "full"},
                      SectionOutcome{{"N", "\r"}, {"N", "q"}, "leaders", "leaders"},
                      SectionOutcome{{"n", " "}, {"n", "n"}, "leaders", "none"},
                      SectionOutcome{{"n", "n"}, {"y"}, "none", "full"},
                      SectionOutcome{{"N", "N"}, {"n", "Y"}, "none", "leaders"},
                      SectionOutcome{{"n", "n"}, {"n", "n"}, "none", "none"}),
    [](const auto& outcome) { return outcome.param.batting + "_" + outcome.param.pitching; });

// The colours of the title screen and of "Aborting" after the display mode: monochrome
// for "M", the colour scheme for every other mode.
struct DisplayCase {
    const char* name;
    std::vector<std::string> args;
    DisplayCapabilities display;
    std::uint8_t normal, box, shadow;
};

void PrintTo(const DisplayCase& c, std::ostream* out) {
    *out << c.name;
}

class MainFlowDisplay : public MainFlowSession,
                        public ::testing::WithParamInterface<DisplayCase> {};

TEST_P(MainFlowDisplay, TheTitleScreenInTheModesColours) {
    const DisplayCase& c = GetParam();
    keyboard.typeLater("\r");
    run(c.args, c.display);
    expectTitleScreen(atWait(0), c.normal, c.box, c.shadow);
    EXPECT_EQ(screen.trimmedRowText(13), "Aborting");
    EXPECT_EQ(screen.cell(13, 1).attribute, c.normal);
}

// Monochrome gives attributes 0x07/0x07/0x70, and colour gives 0x1F/0x3E/0x08. A display with zero
// colours falls to monochrome unless an argument picks another mode, as the last case does.
INSTANTIATE_TEST_SUITE_P(
    Modes, MainFlowDisplay,
    ::testing::Values(
        DisplayCase{"MonochromeFromTheCommandLine", {"/c:m"}, {256, false}, 0x07, 0x07, 0x70},
        DisplayCase{"MonochromeWhenTheTerminalHasNoColours", {}, {0, false}, 0x07, 0x07, 0x70},
        DisplayCase{
            "ColourOnAMonochromeDisplayWithSlashCC", {"/C:C"}, {256, true}, 0x1F, 0x3E, 0x08},
        // "/C:" then a blank: the mode is the blank, which is not "M".
        DisplayCase{"ColourForAModeOtherThanM", {"/C:", "M"}, {0, false}, 0x1F, 0x3E, 0x08}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(MainFlowSession, AMissingBattingFileStopsTheRunWithAFault) {
    fs::remove(folder / "TINY.stb");
    keyboard.typeLater("tiny\r");
    keyboard.typeLater("n");
    keyboard.typeLater("y");
    keyboard.typeLater("y");
    // The fault escapes runMainFlow rather than ending the session with a message.
    EXPECT_THROW(run(), FileFault);
    // No temporary file is left after the fault.
    EXPECT_FALSE(fs::exists(folder / "stbndx.tmp"));
}

TEST_F(MainFlowSession, ALargerSampleSeasonSortedInSeveralPasses) {
    sample::SeasonOptions options;
    options.seed = 1;
    options.teams = 6;
    options.games = 90;
    options.battingRecords = 900;
    options.pitchingRecords = 700;
    sample::writeSampleSeason((folder / "SAMPLE").string(), options);
    // A smaller sort memory, so the 900 batting records need a merge with a visible progress line.
    sortMemory = 90000 + 64 * 300;
    // No printer, batting yes, pitching no, pitching leaders yes, and no to viewing. This gives
    // full batting and pitching leaders.
    keyboard.typeLater("sample\r");
    keyboard.typeLater("n");
    keyboard.typeLater("y");
    keyboard.typeLater("n");
    keyboard.typeLater("y");
    keyboard.typeLater("n");
    run();
    // The merge's progress line at 256 of 900 entries: 20 squares, 28 %.
    bool sawPartialBar = false;
    for (const TextScreen& shown : presents) {
        for (int row = 1; row <= 24; ++row) {
            // 70 × 256 / 900 ≈ 19.9 squares, and 100 × 256 / 900 ≈ 28.4 %. Squares plus blanks
            // fill the bar's 70 columns and two more.
            if (shown.trimmedRowText(row) ==
                std::string(20, static_cast<char>(254)) + blanks(51) + " 28 %")
                sawPartialBar = true;
        }
    }
    EXPECT_TRUE(sawPartialBar);
    EXPECT_EQ(readFile(folder / "SAMPLE.PRN"), batchReport("SAMPLE", "full", "leaders"));
}
