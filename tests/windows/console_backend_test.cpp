// The Windows console backend on a real console: the model's cells, colours and cursor
// in the console's screen buffer, the console given back as it was, key events read as
// PC key codes through the keyboard's buffer, and the control handler's clean-up order.
// The tests that need a console skip without one, unless BOXTALLY_REQUIRE_CONSOLE is set
// (tests/windows/with_console.sh gives the tests a console under Wine and sets it).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/text_screen.h"
#include "platform/windows/console_backend.h"
#include "platform/windows/console_control.h"

using namespace boxtally;

namespace {

// The handle is invalid when the process has no console. The share flags let the backend open the
// same device alongside it.
HANDLE openConsole(const wchar_t* name) {
    return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, OPEN_EXISTING, 0, nullptr);
}

// The standard handles pointed somewhere else for one test, and back after it.
class StandardHandles {
public:
    // The previous standard handles are saved before being replaced, and the destructor puts them
    // back. It never closes either handle, so whoever opened them must close them after this
    // object is gone.
    StandardHandles(HANDLE input, HANDLE output)
        : input_(GetStdHandle(STD_INPUT_HANDLE)), output_(GetStdHandle(STD_OUTPUT_HANDLE)) {
        SetStdHandle(STD_INPUT_HANDLE, input);
        SetStdHandle(STD_OUTPUT_HANDLE, output);
    }
    ~StandardHandles() {
        SetStdHandle(STD_INPUT_HANDLE, input_);
        SetStdHandle(STD_OUTPUT_HANDLE, output_);
    }

private:
    HANDLE input_;
    HANDLE output_;
};

// SetUp proves there is a console by calling GetConsoleMode on its input. It then redirects the
// standard handles, which the backend under test reads, to the console. TearDown undoes this in
// reverse order.
class ConsoleBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        input_ = openConsole(L"CONIN$");
        output_ = openConsole(L"CONOUT$");
        DWORD mode = 0;
        // GetConsoleMode fails on a handle that is not console input, which covers input
        // redirected from a file or pipe.
        if (input_ == INVALID_HANDLE_VALUE || !GetConsoleMode(input_, &mode)) {
            // With this variable set, a missing console fails the test instead of skipping it, so
            // a console run can't pass by skipping everything.
            if (std::getenv("BOXTALLY_REQUIRE_CONSOLE") != nullptr)
                FAIL() << "the test has no console";
            GTEST_SKIP() << "no console (tests/windows/with_console.sh gives one)";
        }
        handles_ = std::make_unique<StandardHandles>(input_, output_);
        // Pending input is emptied so that events left by an earlier test are not read as keys.
        FlushConsoleInputBuffer(input_);
    }
    void TearDown() override {
        // The standard handles are put back before the handles they pointed to are closed.
        handles_.reset();
        if (input_ != INVALID_HANDLE_VALUE) CloseHandle(input_);
        if (output_ != INVALID_HANDLE_VALUE) CloseHandle(output_);
    }

    // The cell the console shows: row and column from 1, in the active screen buffer.
    static CHAR_INFO shownCell(int row, int column) {
        // CONOUT$ is opened fresh for each read because it names whichever screen buffer is active
        // now. That may be a buffer the backend made active, not output_.
        HANDLE active = openConsole(L"CONOUT$");
        CHAR_INFO cell{};
        // The console counts from 0, so row 2, column 15 becomes X 14, Y 1, in a one-cell
        // rectangle.
        SMALL_RECT region{static_cast<SHORT>(column - 1), static_cast<SHORT>(row - 1),
                          static_cast<SHORT>(column - 1), static_cast<SHORT>(row - 1)};
        ReadConsoleOutputW(active, &cell, COORD{1, 1}, COORD{0, 0}, &region);
        CloseHandle(active);
        return cell;
    }
    static CONSOLE_SCREEN_BUFFER_INFO shownBuffer() {
        HANDLE active = openConsole(L"CONOUT$");
        CONSOLE_SCREEN_BUFFER_INFO info{};
        GetConsoleScreenBufferInfo(active, &info);
        CloseHandle(active);
        return info;
    }
    static bool cursorShown() {
        HANDLE active = openConsole(L"CONOUT$");
        CONSOLE_CURSOR_INFO cursor{};
        GetConsoleCursorInfo(active, &cursor);
        CloseHandle(active);
        return cursor.bVisible != FALSE;
    }

    // Each key event is wrapped as an input record and pushed into the console's input queue as if
    // typed. The assertion fails if the queue took fewer than were written.
    void type(const std::vector<KEY_EVENT_RECORD>& events) {
        std::vector<INPUT_RECORD> records;
        for (const KEY_EVENT_RECORD& event : events) {
            INPUT_RECORD record{};
            record.EventType = KEY_EVENT;
            record.Event.KeyEvent = event;
            records.push_back(record);
        }
        DWORD written = 0;
        WriteConsoleInputW(input_, records.data(), static_cast<DWORD>(records.size()), &written);
        ASSERT_EQ(written, records.size());
    }

    HANDLE input_ = INVALID_HANDLE_VALUE;
    HANDLE output_ = INVALID_HANDLE_VALUE;
    std::unique_ptr<StandardHandles> handles_;
};

// The event has no control key state set. It is a press with a repeat count of 1 unless told
// otherwise.
KEY_EVENT_RECORD key(WORD virtualKey, wchar_t character, bool down = true, WORD repeats = 1) {
    KEY_EVENT_RECORD event{};
    event.bKeyDown = down ? TRUE : FALSE;
    event.wRepeatCount = repeats;
    event.wVirtualKeyCode = virtualKey;
    event.uChar.UnicodeChar = character;
    return event;
}

}  // namespace

TEST_F(ConsoleBackendTest, ShowsTheModelsCellsColoursAndCursor) {
    TextScreen screen;
    ConsoleBackend console(screen);
    screen.setColors(14, 3);
    screen.locate(2, 15);
    // The test expects these three bytes as box and shade glyphs (U+2554, U+2550, U+2592) in
    // attribute 0x3E: background 3 and foreground 14.
    screen.writeGlyphs("\xC9\xCD\xB1");
    screen.setColors(0, 7);
    screen.locate(25, 80);
    screen.write("Z");
    // Background 12 makes attribute 0xCF. Attributes is masked to its low byte below because the
    // console's word can carry flags above it.
    screen.setColors(15, 12);  // a bright background: the attribute's top bit
    screen.locate(3, 1);
    screen.write("!");
    screen.locate(12, 56);
    screen.setCursorVisible(true);
    // Nothing reaches the console before present(). All the checks below read the console, not the
    // model.
    console.present();

    CONSOLE_SCREEN_BUFFER_INFO info = shownBuffer();
    // The active buffer is sized to the model's 80 by 25.
    EXPECT_EQ(info.dwSize.X, 80);
    EXPECT_EQ(info.dwSize.Y, 25);
    struct Expected {
        int row, column;
        wchar_t glyph;
        WORD attribute;
    };
    for (Expected e : {Expected{2, 15, L'\u2554', 0x3E}, Expected{2, 16, L'\u2550', 0x3E},
                       Expected{2, 17, L'\u2592', 0x3E}, Expected{25, 80, L'Z', 0x70},
                       Expected{3, 1, L'!', 0xCF}, Expected{1, 1, L' ', 0x07}}) {
        CHAR_INFO cell = shownCell(e.row, e.column);
        EXPECT_EQ(cell.Char.UnicodeChar, e.glyph) << "row " << e.row << " column " << e.column;
        EXPECT_EQ(cell.Attributes & 0xFF, e.attribute) << "row " << e.row << " column " << e.column;
    }
    // The model's row 12, column 56 is the console's zero-based 55, 11.
    EXPECT_EQ(info.dwCursorPosition.X, 55);
    EXPECT_EQ(info.dwCursorPosition.Y, 11);
    EXPECT_TRUE(cursorShown());

    // Only a change is drawn again, and the cursor follows the model.
    screen.setCursorVisible(false);
    screen.setColors(15, 1);
    screen.locate(1, 1);
    screen.write("A");
    // Between the two calls to present() only cell 1,1 and the cursor changed.
    console.present();
    EXPECT_EQ(shownCell(1, 1).Char.UnicodeChar, L'A');
    EXPECT_EQ(shownCell(1, 1).Attributes & 0xFF, 0x1F);
    EXPECT_FALSE(cursorShown());
}

// The handles here name one buffer each, as on Windows. A program's own standard output
// under Wine follows the active buffer instead: console_demo.sh checks that case.
TEST_F(ConsoleBackendTest, GivesTheConsoleBackAsItWas) {
    DWORD written = 0;
    const wchar_t before[] = L"before the session";
    // The buffer that was active before the backend gets 18 known characters and a cursor at 3, 2.
    // The cooked input mode is also set here, so that restore() has something to give back.
    WriteConsoleOutputCharacterW(output_, before, 18, COORD{0, 0}, &written);
    SetConsoleCursorPosition(output_, COORD{3, 2});
    SetConsoleMode(input_, ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT);

    TextScreen screen;
    ConsoleBackend console(screen);
    screen.writeLine("during the session");
    console.present();
    EXPECT_EQ(shownCell(1, 1).Char.UnicodeChar, L'd');
    DWORD mode = 0;
    GetConsoleMode(input_, &mode);
    // While the backend lives, line input and echo are off, so keys come one at a time without
    // being printed.
    EXPECT_EQ(mode & (ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT), 0u);

    // restore() must make the old buffer active again. shownCell reads the active buffer, so it
    // sees the text only if that buffer is back.
    console.restore();
    console.restore();  // a second time changes nothing
    std::wstring shown;
    for (int column = 1; column <= 18; ++column) shown += shownCell(1, column).Char.UnicodeChar;
    EXPECT_EQ(shown, before);
    EXPECT_EQ(shownBuffer().dwCursorPosition.X, 3);
    EXPECT_EQ(shownBuffer().dwCursorPosition.Y, 2);
    GetConsoleMode(input_, &mode);
    EXPECT_EQ(mode & (ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT),
              DWORD{ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT});
}

TEST_F(ConsoleBackendTest, ReadsKeyEventsAsPcKeyCodes) {
    TextScreen screen;
    ConsoleBackend console(screen);
    ConsoleKeyboard keyboard(console);
    // Six events give six key codes. The released 'A' and Shift alone give nothing. Up with a
    // repeat count of 3 gives -72 three times. The e acute gives 130 in code page 437. Esc gives
    // 27 by its virtual key, without a character.
    type({key('A', L'a', false), key(VK_SHIFT, 0), key(VK_UP, 0, true, 3), key(0, L'\u00E9'),
          key(VK_ESCAPE, 0), key(VK_F1, 0)});
    std::vector<int> got;
    for (int n = 0; n < 6; ++n) got.push_back(keyboard.waitKey());
    EXPECT_EQ(got, (std::vector<int>{-72, -72, -72, 130, 27, -59}));
    // All six events have been used up. pollKey returns nothing rather than waiting.
    EXPECT_EQ(keyboard.pollKey(), std::nullopt);

    auto start = std::chrono::steady_clock::now();
    // This wait uses the real clock. The 90 ms lower bound allows for timer granularity below the
    // 100 ms asked for.
    EXPECT_FALSE(keyboard.waitForKey(std::chrono::milliseconds(100)));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(90));

    type({key('X', L'x')});
    // A successful timed wait leaves the key in the buffer, which the flush then removes.
    EXPECT_TRUE(keyboard.waitForKey(std::chrono::milliseconds(1000)));
    keyboard.flush();
    EXPECT_EQ(keyboard.pollKey(), std::nullopt);
}

TEST(ConsoleBackend, WithoutAConsoleTheConsoleIsUnavailable) {
    // The NUL device opens as a file but fails every console call, so it stands in for both
    // standard handles.
    HANDLE nothing =
        CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(nothing, INVALID_HANDLE_VALUE);
    {
        // The inner block restores the standard handles before NUL is closed.
        StandardHandles handles(nothing, nothing);
        TextScreen screen;
        EXPECT_THROW(ConsoleBackend console(screen), TerminalUnavailable);
    }
    CloseHandle(nothing);
}

namespace {

// The hooks leave their mark in a file: the death test's child writes it, the test reads it.
std::string hookLog() {
    // The forked child and the parent both compute the same path, so the file is how the child's
    // marks reach the parent.
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + "boxtally-control-hooks.txt";
}

void mark(const char* text) noexcept {
    // The file is opened in append mode, written and closed on each mark. Every mark is then on
    // disk before the child ends without unwinding.
    if (FILE* log = std::fopen(hookLog().c_str(), "ab")) {
        std::fputs(text, log);
        std::fclose(log);
    }
}

void markRestored() noexcept {
    mark("restored, ");
}
void markCleanedUp() noexcept {
    mark("cleaned up");
}

}  // namespace

TEST(ConsoleControl, RestoresThenCleansUpThenEndsAsCtrlCWould) {
    // The old log is removed first, so marks from an earlier run can't satisfy the check.
    std::remove(hookLog().c_str());
    // The child installs both hooks and simulates Ctrl+C. It must exit with the code Ctrl+C gives,
    // after the restore hook and then the clean-up hook.
    EXPECT_EXIT(
        {
            installConsoleControlHandler(&markRestored, &markCleanedUp);
            handleConsoleControl(CTRL_C_EVENT);
        },
        ::testing::ExitedWithCode(static_cast<int>(STATUS_CONTROL_C_EXIT)), "");
    std::ifstream log(hookLog());
    std::string marks;
    // The marks have no line break between them, so one getline reads both. Their order in the
    // line is the order the hooks ran.
    std::getline(log, marks);
    EXPECT_EQ(marks, "restored, cleaned up");
    log.close();
    std::remove(hookLog().c_str());
}
