#include "platform/windows/console_backend.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <string>

#include "platform/code_page_437.h"
#include "platform/windows/console_keys.h"

namespace boxtally {

namespace {

constexpr SHORT screenRows = TextScreen::rowCount;
constexpr SHORT screenColumns = TextScreen::columnCount;
constexpr auto presentInterval = std::chrono::milliseconds(40);
constexpr DWORD tooSmallRecheckMilliseconds = 250;

// Held by every call that touches the console, on the main thread and on the control
// handler's: the handler's restore never lands in the middle of a drawing, and once it
// is done the main thread draws no more.
std::mutex consoleLock;
ConsoleBackend* activeBackend = nullptr;

// No line editing, no echo, resize events; Ctrl+C stays a control event. Quick edit is
// left out (ENABLE_EXTENDED_FLAGS without it): a click would freeze the program.
constexpr DWORD sessionInputMode =
    ENABLE_PROCESSED_INPUT | ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS;

COORD windowSize(const CONSOLE_SCREEN_BUFFER_INFO& info) {
    return {static_cast<SHORT>(info.srWindow.Right - info.srWindow.Left + 1),
            static_cast<SHORT>(info.srWindow.Bottom - info.srWindow.Top + 1)};
}

void writeCells(HANDLE buffer, const CHAR_INFO* cells, COORD size, SMALL_RECT where) {
    WriteConsoleOutputW(buffer, cells, size, COORD{0, 0}, &where);
}

}  // namespace

ConsoleBackend::ConsoleBackend(TextScreen& screen) : screen_(screen) {
    input_ = GetStdHandle(STD_INPUT_HANDLE);
    output_ = GetStdHandle(STD_OUTPUT_HANDLE);
    if (!GetConsoleMode(input_, &savedInputMode_) ||
        !GetConsoleScreenBufferInfo(output_, &savedInfo_)) {
        throw TerminalUnavailable("standard input and output are not a console");
    }
    capabilities_.terminalColors = 16;
    capabilities_.noColorRequested = noColorRequested();
    {
        std::lock_guard lock(consoleLock);
        takeOver();
    }
    try {
        ensureLargeEnough();
    } catch (...) {
        restore();
        throw;
    }
}

ConsoleBackend::~ConsoleBackend() {
    restore();
}

void ConsoleBackend::takeOver() {
    GetConsoleCursorInfo(output_, &savedCursor_);
    COORD size = windowSize(savedInfo_);
    savedWindow_.resize(static_cast<std::size_t>(size.X) * static_cast<std::size_t>(size.Y));
    SMALL_RECT window = savedInfo_.srWindow;
    if (!ReadConsoleOutputW(output_, savedWindow_.data(), size, COORD{0, 0}, &window))
        savedWindow_.clear();

    buffer_ =
        CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
    if (buffer_ == INVALID_HANDLE_VALUE)
        throw TerminalUnavailable("the console gave no screen buffer");
    if (!SetConsoleActiveScreenBuffer(buffer_)) {
        CloseHandle(buffer_);
        buffer_ = INVALID_HANDLE_VALUE;
        throw TerminalUnavailable("the console's screen buffer could not be shown");
    }
    GetConsoleCursorInfo(buffer_, &cursor_);
    SetConsoleMode(input_, sessionInputMode);
    active_ = true;
    activeBackend = this;
}

void ConsoleBackend::restore() noexcept {
    std::lock_guard lock(consoleLock);
    restoreLocked();
}

void ConsoleBackend::restoreFromControlHandler() noexcept {
    std::lock_guard lock(consoleLock);
    if (activeBackend != nullptr) activeBackend->restoreLocked();
}

void ConsoleBackend::restoreLocked() noexcept {
    if (!active_) return;
    active_ = false;
    activeBackend = nullptr;
    SetConsoleActiveScreenBuffer(output_);
    // Wine's console shows the active buffer through every output handle, so there the
    // old screen does not come back with its buffer: its window is written back as well
    // (on Windows the cells are there already and stay as they are).
    if (!savedWindow_.empty())
        writeCells(output_, savedWindow_.data(), windowSize(savedInfo_), savedInfo_.srWindow);
    SetConsoleCursorPosition(output_, savedInfo_.dwCursorPosition);
    SetConsoleCursorInfo(output_, &savedCursor_);
    SetConsoleMode(input_, savedInputMode_);
    CloseHandle(buffer_);
    buffer_ = INVALID_HANDLE_VALUE;
}

// The buffer 80x25 and the window showing all of it, where the console lets a program
// set its size; a terminal that sets the size itself keeps its own. Only what differs is
// set: every change of the buffer's size comes back as a resize event.
bool ConsoleBackend::fitWindow() {
    shownValid_ = false;
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(buffer_, &info);
    COORD window = windowSize(info);
    if (window.X > screenColumns || window.Y > screenRows) {
        SMALL_RECT smaller{0, 0, static_cast<SHORT>(std::min(window.X, screenColumns) - 1),
                           static_cast<SHORT>(std::min(window.Y, screenRows) - 1)};
        SetConsoleWindowInfo(buffer_, TRUE, &smaller);
        GetConsoleScreenBufferInfo(buffer_, &info);
        window = windowSize(info);
    }
    COORD size{std::max(window.X, screenColumns), std::max(window.Y, screenRows)};
    if (info.dwSize.X != size.X || info.dwSize.Y != size.Y)
        SetConsoleScreenBufferSize(buffer_, size);
    SMALL_RECT full{0, 0, screenColumns - 1, screenRows - 1};
    if (info.srWindow.Left != 0 || info.srWindow.Top != 0 || window.X < screenColumns ||
        window.Y < screenRows) {
        SetConsoleWindowInfo(buffer_, TRUE, &full);
    }
    GetConsoleScreenBufferInfo(buffer_, &info);
    window = windowSize(info);
    // A console in a terminal (Wine's, and likely Windows Terminal's) takes a window
    // larger than the terminal; the largest window it names is the terminal's size.
    COORD largest = GetLargestConsoleWindowSize(output_);
    if (largest.X > 0 && largest.Y > 0)
        window = {std::min(window.X, largest.X), std::min(window.Y, largest.Y)};
    bool largeEnough = window.X >= screenColumns && window.Y >= screenRows;
    if (!largeEnough) showTooSmall(window);
    return largeEnough;
}

void ConsoleBackend::showTooSmall(COORD window) {
    const std::wstring size = L"This one is " + std::to_wstring(window.X) + L" columns by " +
                              std::to_wstring(window.Y) + L" rows.";
    const std::array<std::wstring, 5> lines = {
        L"BOXTALLY needs a console window", L"of at least 80 columns and 25 rows.", size,
        L"Please make the window larger,", L"or press Esc to end the session."};
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(buffer_, &info);
    DWORD written = 0;
    DWORD cellCount = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
    FillConsoleOutputCharacterW(buffer_, L' ', cellCount, COORD{0, 0}, &written);
    FillConsoleOutputAttribute(buffer_, 0x07, cellCount, COORD{0, 0}, &written);
    SHORT row = info.srWindow.Top;
    for (const std::wstring& line : lines) {
        DWORD length = static_cast<DWORD>(
            std::min<std::size_t>(line.size(), static_cast<std::size_t>(window.X)));
        WriteConsoleOutputCharacterW(buffer_, line.c_str(), length,
                                     COORD{info.srWindow.Left, row++}, &written);
    }
    CONSOLE_CURSOR_INFO hidden = cursor_;
    hidden.bVisible = FALSE;
    SetConsoleCursorInfo(buffer_, &hidden);
}

void ConsoleBackend::ensureLargeEnough() {
    for (;;) {
        {
            std::lock_guard lock(consoleLock);
            if (!active_ || fitWindow()) return;
        }
        // Checked again now and then too: Wine sends no resize event when its terminal
        // changes size.
        INPUT_RECORD record{};
        if (!nextInput(record, tooSmallRecheckMilliseconds)) continue;
        if (record.EventType == KEY_EVENT && pcKeyCode(record.Event.KeyEvent) == keys::esc)
            throw TerminalTooSmall();
    }
}

void ConsoleBackend::present() {
    std::lock_guard lock(consoleLock);
    presentLocked();
}

void ConsoleBackend::presentLocked() {
    if (!active_) return;
    lastPresent_ = std::chrono::steady_clock::now();
    if (shownValid_ && shownChange_ == screen_.changeCount() && shownBells_ == screen_.bellCount())
        return;
    std::array<CHAR_INFO, screenRows * screenColumns> cells{};
    for (int row = 1; row <= screenRows; ++row) {
        for (int column = 1; column <= screenColumns; ++column) {
            ScreenCell cell = screen_.cell(row, column);
            CHAR_INFO& shown =
                cells[static_cast<std::size_t>((row - 1) * screenColumns + column - 1)];
            shown.Char.UnicodeChar = static_cast<WCHAR>(cp437ToUnicode(cell.character));
            shown.Attributes = cell.attribute;  // the console's attribute bits are the PC's
        }
    }
    writeCells(buffer_, cells.data(), COORD{screenColumns, screenRows},
               SMALL_RECT{0, 0, screenColumns - 1, screenRows - 1});
    shownValid_ = true;
    shownChange_ = screen_.changeCount();
    if (screen_.bellCount() != shownBells_) {
        shownBells_ = screen_.bellCount();
        DWORD written = 0;
        WriteConsoleW(buffer_, L"\a", 1, &written, nullptr);
    }
    CONSOLE_CURSOR_INFO cursor = cursor_;
    cursor.bVisible = screen_.cursorVisible() ? TRUE : FALSE;
    SetConsoleCursorInfo(buffer_, &cursor);
    SHORT column = static_cast<SHORT>(std::min(screen_.cursorColumn(), int{screenColumns}) - 1);
    SetConsoleCursorPosition(buffer_, COORD{column, static_cast<SHORT>(screen_.cursorRow() - 1)});
}

void ConsoleBackend::presentSoon() {
    if (std::chrono::steady_clock::now() - lastPresent_ >= presentInterval) present();
}

// Waits for an input record without holding the lock (the control handler may need it
// meanwhile), then takes the record. False when the time is up or the console was given
// back.
bool ConsoleBackend::nextInput(INPUT_RECORD& record, DWORD waitMilliseconds) {
    DWORD waited = WaitForSingleObject(input_, waitMilliseconds);
    if (waited == WAIT_TIMEOUT) return false;
    if (waited != WAIT_OBJECT_0) throw TerminalUnavailable("the console's input cannot be read");
    std::lock_guard lock(consoleLock);
    if (!active_) return false;
    DWORD count = 0;
    if (!ReadConsoleInputW(input_, &record, 1, &count))
        throw TerminalUnavailable("the console's input cannot be read");
    return count == 1;
}

std::optional<int> ConsoleBackend::readKey(int timeoutMilliseconds) {
    using std::chrono::milliseconds;
    using std::chrono::steady_clock;
    auto deadline = steady_clock::now() + milliseconds(std::max(timeoutMilliseconds, 0));
    for (;;) {
        if (!pendingKeys_.empty()) {
            int key = pendingKeys_.front();
            pendingKeys_.pop_front();
            return key;
        }
        DWORD wait = timeoutMilliseconds < 0 ? INFINITE : 0;
        if (timeoutMilliseconds > 0) {
            auto left = std::chrono::duration_cast<milliseconds>(deadline - steady_clock::now());
            wait = static_cast<DWORD>(std::max<long long>(left.count(), 0));
        }
        INPUT_RECORD record{};
        if (!nextInput(record, wait)) {
            if (!isActive()) {
                // Given back to the console: no key comes any more, and a wait for ever
                // lasts until the process ends.
                if (timeoutMilliseconds < 0) Sleep(INFINITE);
                return std::nullopt;
            }
            if (timeoutMilliseconds >= 0 && steady_clock::now() >= deadline) return std::nullopt;
            continue;
        }
        if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
            ensureLargeEnough();
            present();
        } else if (record.EventType == KEY_EVENT) {
            if (std::optional<int> key = pcKeyCode(record.Event.KeyEvent)) {
                pendingKeys_.insert(pendingKeys_.end(),
                                    std::max<WORD>(record.Event.KeyEvent.wRepeatCount, 1), *key);
            }
        }
    }
}

bool ConsoleBackend::isActive() {
    std::lock_guard lock(consoleLock);
    return active_;
}

void ConsoleBackend::discardInput() {
    std::lock_guard lock(consoleLock);
    pendingKeys_.clear();
    if (active_) FlushConsoleInputBuffer(input_);
}

}  // namespace boxtally
