// Mirrors the TextScreen model on an ncursesw terminal and reads its keys. The constructor checks
// for a real terminal that can place the cursor, starts curses, stores in fixed storage the reset
// sequence and terminal modes a signal handler may replay, and waits until the window holds 80x25.
// present() compares each model cell with its copy in shown_ and redraws only those that differ,
// sending code page 437 either as Unicode or through the curses line-drawing set, with PC
// attributes as colour pairs or as bold, dim and reverse. readKey() waits against a deadline,
// redraws everything on a resize and turns curses codes into PC key codes.
#define NCURSES_WIDECHAR 1
// Both defines take effect only ahead of curses.h; NCURSES_WIDECHAR makes the wide-character calls
// used below (wget_wch, cchar_t, setcchar) available.
#define NCURSES_NOMACROS 1

#include "platform/terminal_backend.h"

#include <algorithm>
#include <array>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <curses.h>
#include <langinfo.h>
#include <string>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include "platform/code_page_437.h"

namespace boxtally {

namespace {

// PC palette numbers to terminal colours: 256-colour entries close to the PC's own
// colours, the 16 ANSI colours, or the 8 base colours (brightness by bold).
constexpr std::array<short, 16> xterm256 = {16,  19, 34, 37, 124, 127, 130, 248,
                                            240, 63, 83, 87, 203, 207, 227, 231};
// Entries 8 to 15 are entries 0 to 7 plus 8, so masking with 7, as colorPairFor does below 16
// colours, leaves the base colour of a bright one.
constexpr std::array<short, 16> ansi16 = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

// How bright a PC colour looks, for terminals without colours.
constexpr std::array<int, 16> intensity = {0, 1, 1, 1, 1, 1, 1, 2, 1, 2, 2, 2, 2, 2, 3, 3};

constexpr int screenRows = TextScreen::rowCount;
constexpr int screenColumns = TextScreen::columnCount;
// After Esc, curses waits this long for the rest of a key sequence before reporting Esc alone.
constexpr int escapeDelayMilliseconds = 25;
// presentSoon draws only when at least this long has passed since the last present, so at most 25
// times a second.
constexpr auto presentInterval = std::chrono::milliseconds(40);

// What a signal handler needs to give the terminal back, kept in fixed storage.
struct SignalRestore {
    // Set only once the sequence below is complete, and cleared by either restore path;
    // sig_atomic_t so the handler reads a value written whole.
    volatile std::sig_atomic_t active = 0;
    struct termios modes {};
    bool haveModes = false;
    // Holds the concatenated capability strings; appendCapability keeps the total below 512 bytes.
    char sequence[512] = {};
    std::size_t sequenceLength = 0;
};
// At file level so the static restoreFromSignal, which has no object, can reach it.
SignalRestore signalRestore;

// Whether tigetstr gave a string: it answers null for a capability the terminal lacks
// and (char*)-1 for a name that is not a string capability.
bool isStringCapability(const char* value) {
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the library's own sentinel value
    return value != nullptr && value != reinterpret_cast<const char*>(-1);
}

// Copies one capability into the signal sequence now, while a terminal description is loaded, so
// the handler later needs only write(). A capability the terminal lacks, or one that would
// overflow the buffer, is skipped; later, shorter ones may still fit.
void appendCapability(const char* name) {
    char* value = tigetstr(name);
    if (!isStringCapability(value)) return;
    std::size_t length = std::strlen(value);
    if (signalRestore.sequenceLength + length >= sizeof signalRestore.sequence) return;
    std::memcpy(signalRestore.sequence + signalRestore.sequenceLength, value, length);
    signalRestore.sequenceLength += length;
}

std::optional<int> keyFromCurses(int status, wint_t value) {
    if (status == OK) {
        char32_t character = static_cast<char32_t>(value);
        if (character == 127) return keys::backspace;
        // Control characters such as Tab (9), carriage return (13) and Esc (27) pass through
        // unchanged.
        if (character < 128) return static_cast<int>(character);
        // Requiring 128 or above keeps a non-ASCII character from coming out as a code below 128.
        if (auto code = unicodeToCp437(character); code && *code >= 128)
            return static_cast<int>(*code);
        return std::nullopt;
    }
    switch (static_cast<int>(value)) {
    case KEY_UP: return keys::up;
    case KEY_DOWN: return keys::down;
    case KEY_LEFT: return keys::left;
    case KEY_RIGHT: return keys::right;
    case KEY_PPAGE: return keys::pageUp;
    case KEY_NPAGE: return keys::pageDown;
    case KEY_HOME: return keys::home;
    case KEY_END: return keys::end;
    case KEY_IC: return keys::insert;
    case KEY_DC: return keys::del;
    case KEY_BACKSPACE: return keys::backspace;
    case KEY_ENTER: return keys::enter;
    case KEY_BTAB: return -15;
    case KEY_B2: return -76;
    // The keypad's corner keys act like the keys in the same places on a PC numeric pad: Home,
    // PgUp, End, PgDn.
    case KEY_A1: return keys::home;
    case KEY_A3: return keys::pageUp;
    case KEY_C1: return keys::end;
    case KEY_C3: return keys::pageDown;
    case KEY_F(11): return keys::f11;
    case KEY_F(12): return keys::f12;
    default: break;
    }
    int key = static_cast<int>(value);
    // F1 to F10 are consecutive curses codes mapped onto a descending run from keys::f1, e.g.
    // KEY_F(4) gives keys::f1 - 3.
    if (key >= KEY_F(1) && key <= KEY_F(10)) return keys::f1 - (key - KEY_F(1));
    return std::nullopt;
}

}  // namespace

namespace {

// A terminal that cannot place the cursor (TERM=dumb, an unknown type) would get a
// garbled screen: the session refuses it before anything is drawn.
void requireCursorAddressing() {
    const char* term = std::getenv("TERM");
    // Used only in the messages; an empty TERM is reported like a missing one.
    const std::string name = term != nullptr && *term != '\0' ? term : "(TERM not set)";
    int error = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &error) != OK)
        throw TerminalUnavailable("the terminal type " + name + " is not known");
    const char* cup = tigetstr(const_cast<char*>("cup"));
    const bool placesCursor = isStringCapability(cup);
    // Frees the description loaded by setupterm before the check can throw; newterm loads its own
    // afterwards.
    del_curterm(cur_term);
    if (!placesCursor)
        throw TerminalUnavailable("the terminal (TERM=" + name + ") cannot place the cursor");
}

}  // namespace

TerminalBackend::TerminalBackend(TextScreen& screen) : screen_(screen) {
    // Keys are read from standard input and the screen is drawn on standard output, so both must
    // be a terminal.
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
        throw TerminalUnavailable("standard input and output are not a terminal");
    }
    // Takes the locale from the environment; its codeset decides whether drawCell sends Unicode or
    // the line-drawing fallback.
    std::setlocale(LC_ALL, "");
    const char* codeset = nl_langinfo(CODESET);
    // Only the exact spellings UTF-8 and utf8 count; anything else leaves unicode_ false.
    unicode_ = codeset != nullptr &&
               (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);

    // Saved before curses changes the modes, so the signal path can put back the modes found on
    // entry.
    signalRestore.haveModes = ::tcgetattr(STDIN_FILENO, &signalRestore.modes) == 0;
    requireCursorAddressing();
    if (newterm(nullptr, stdout, stdin) == nullptr) {
        const char* term = std::getenv("TERM");
        throw TerminalUnavailable(std::string("the terminal type ") +
                                  (term ? term : "(TERM not set)") + " is not known");
    }
    // Set right after newterm so that restore(), also on the failure path at the end, ends curses.
    active_ = true;
    // The sequence is rebuilt from empty and only then is the signal flag set, so a handler never
    // writes half of it: reset attributes, show the cursor, leave keypad mode, leave the alternate
    // screen.
    signalRestore.sequenceLength = 0;
    appendCapability("sgr0");
    appendCapability("cnorm");
    appendCapability("rmkx");
    appendCapability("rmcup");
    signalRestore.active = 1;

    // Keys arrive one at a time without echo; nonl keeps Enter as carriage return, and keypad
    // makes wget_wch report arrow and function keys as KEY_ codes for keyFromCurses.
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    scrollok(stdscr, FALSE);
    set_escdelay(escapeDelayMilliseconds);

    capabilities_.noColorRequested = noColorRequested();
    if (has_colors()) {
        int colors = tigetnum("colors");
        // A terminal reporting no positive colour count is taken to have 8.
        capabilities_.terminalColors = colors > 0 ? colors : 8;
    }
    colors_ = isColorDisplay(capabilities_);
    // Without colours the terminal keeps its own: start_color would set white on black.
    if (colors_) start_color();
    try {
        // A constructor that throws gets no destructor call, so a failure here, Esc included,
        // gives the terminal back before the exception leaves.
        ensureLargeEnough();
    } catch (...) {
        restore();
        throw;
    }
}

TerminalBackend::~TerminalBackend() {
    restore();
}

// active_ makes a second call do nothing; the signal flag is cleared before endwin, so a signal
// arriving meanwhile does not write the reset sequence as well.
void TerminalBackend::restore() noexcept {
    if (!active_) return;
    active_ = false;
    signalRestore.active = 0;
    curs_set(1);
    endwin();
    std::fflush(stdout);
}

void TerminalBackend::restoreFromSignal() noexcept {
    // Uses only write, tcsetattr and data prepared beforehand; endwin is not called, so curses'
    // own state is left as it is.
    if (!signalRestore.active) return;
    signalRestore.active = 0;
    std::size_t written = 0;
    // write may take only part of the buffer, so the loop goes on from where it stopped; an error
    // or a zero count ends it.
    while (written < signalRestore.sequenceLength) {
        ssize_t count = ::write(STDOUT_FILENO, signalRestore.sequence + written,
                                signalRestore.sequenceLength - written);
        if (count <= 0) break;
        written += static_cast<std::size_t>(count);
    }
    if (signalRestore.haveModes) ::tcsetattr(STDIN_FILENO, TCSANOW, &signalRestore.modes);
}

// Shows a message and blocks until the window reaches 80x25; every key or resize wakes the loop,
// which rechecks LINES and COLS. Only Esc leaves early, by throwing.
void TerminalBackend::ensureLargeEnough() {
    if (LINES >= screenRows && COLS >= screenColumns) return;
    while (LINES < screenRows || COLS < screenColumns) {
        const std::string size = "This one is " + std::to_string(COLS) + " columns by " +
                                 std::to_string(LINES) + " rows.";
        const char* message[] = {
            "BOXTALLY needs a terminal window", "of at least 80 columns and 25 rows.", size.c_str(),
            "Please make the window larger,", "or press Esc to end the session."};
        attrset(A_NORMAL);
        erase();
        int row = 0;
        for (const char* line : message) {
            // Rows below the window and text past its width are cut off, not wrapped.
            if (row < LINES) mvaddnstr(row, 0, line, COLS);
            ++row;
        }
        curs_set(0);
        refresh();
        // A blocking read, whatever timeout readKey left in place.
        wtimeout(stdscr, -1);
        wint_t value = 0;
        int status = wget_wch(stdscr, &value);
        if (status == OK && value == 27) throw TerminalTooSmall();
    }
    attrset(A_NORMAL);
    erase();
    // The message overwrote the screen: clearok forces a full repaint and shownValid_ false makes
    // present send every cell.
    clearok(curscr, TRUE);
    shownValid_ = false;
}

// Makes one colour pair per distinct attribute byte on first use and keeps it in pairOf_, where 0
// means none yet. Once COLOR_PAIRS is used up, the attribute gets pair 0, the terminal's default
// colours.
int TerminalBackend::colorPairFor(std::uint8_t attribute) {
    if (pairOf_[attribute] != 0) return pairOf_[attribute];
    if (nextPair_ >= COLOR_PAIRS) return 0;
    auto terminalColor = [](int pc) -> short {
        if (COLORS >= 256) return xterm256[static_cast<std::size_t>(pc)];
        if (COLORS >= 16) return ansi16[static_cast<std::size_t>(pc)];
        // Below 16 colours masking drops the brightness bit; attributesFor makes up for it with
        // bold.
        return static_cast<short>(ansi16[static_cast<std::size_t>(pc)] & 7);
    };
    short pair = static_cast<short>(nextPair_++);
    // For attribute 0x1E the foreground is 14 and the background 1; on a 16-colour terminal they
    // become ansi16[14] = 11 and ansi16[1] = 4.
    init_pair(pair, terminalColor(attribute & 0x0F), terminalColor(attribute >> 4));
    pairOf_[attribute] = pair;
    return pair;
}

unsigned TerminalBackend::attributesFor(std::uint8_t attribute) {
    int foreground = attribute & 0x0F;
    int background = attribute >> 4;
    // With colours the only extra attribute is bold, for a bright foreground on a terminal with
    // fewer than 16 colours.
    if (colors_) return COLORS < 16 && foreground >= 8 ? A_BOLD : A_NORMAL;
    std::size_t fg = static_cast<std::size_t>(foreground);
    std::size_t bg = static_cast<std::size_t>(background);
    // Without colours brightness stands in for colour: 0x70 gives intensity 2 against 0, so
    // reverse video; 0x07 stays normal.
    if (intensity[bg] > intensity[fg]) return A_REVERSE;
    if (foreground == 8) return A_DIM;
    if (foreground >= 8) return A_BOLD;
    return A_NORMAL;
}

void TerminalBackend::drawCell(int row, int column, ScreenCell cell) {
    attr_t attributes = attributesFor(cell.attribute);
    short pair = colors_ ? static_cast<short>(colorPairFor(cell.attribute)) : 0;
    if (unicode_) {
        // The model's code page 437 byte becomes one Unicode character, which curses encodes for
        // the locale.
        wchar_t text[2] = {static_cast<wchar_t>(cp437ToUnicode(cell.character)), L'\0'};
        cchar_t glyph{};
        setcchar(&glyph, text, attributes, pair, nullptr);
        mvwadd_wch(stdscr, row - 1, column - 1, &glyph);
        return;
    }
    // Without a UTF-8 locale: the line-drawing set for the box, ASCII for the rest.
    chtype shown = '?';
    std::uint8_t code = cell.character;
    if (code >= 32 && code < 127) {
        shown = code;
    } else if (code == 0 || code == 255) {
        shown = ' ';
    } else {
        switch (code) {
        // Several code page 437 codes fall onto each line-drawing glyph, so distinctions the PC
        // set makes are lost.
        case 201:
        case 218:
        case 213:
        case 214: shown = ACS_ULCORNER; break;
        case 187:
        case 191:
        case 183:
        case 184: shown = ACS_URCORNER; break;
        case 200:
        case 192:
        case 211:
        case 212: shown = ACS_LLCORNER; break;
        case 188:
        case 217:
        case 189:
        case 190: shown = ACS_LRCORNER; break;
        case 205:
        case 196: shown = ACS_HLINE; break;
        case 186:
        case 179: shown = ACS_VLINE; break;
        case 181:
        case 180:
        case 185:
        case 182: shown = ACS_RTEE; break;
        case 198:
        case 195:
        case 204:
        case 199: shown = ACS_LTEE; break;
        case 254:
        case 219: shown = ACS_BLOCK; break;
        case 24:
        case 30: shown = ACS_UARROW; break;
        case 25:
        case 31: shown = ACS_DARROW; break;
        case 26:
        case 16: shown = ACS_RARROW; break;
        case 27:
        case 17: shown = ACS_LARROW; break;
        case 176:
        case 177:
        case 178: shown = ACS_CKBOARD; break;
        default: break;
        }
    }
    // The model is 1-based and curses 0-based; COLOR_PAIR(0) adds nothing, so without colours only
    // the attributes apply.
    mvwaddch(stdscr, row - 1, column - 1,
             shown | attributes | static_cast<chtype>(COLOR_PAIR(pair)));
}

void TerminalBackend::present() {
    if (!active_) return;
    // Set even when nothing is drawn, so presentSoon counts from the last call.
    lastPresent_ = std::chrono::steady_clock::now();
    if (shownValid_ && shownChange_ == screen_.changeCount() && shownBells_ == screen_.bellCount())
        return;
    for (int row = 1; row <= screenRows; ++row) {
        for (int column = 1; column <= screenColumns; ++column) {
            ScreenCell cell = screen_.cell(row, column);
            ScreenCell& shown = shown_[row - 1][column - 1];
            // After a resize or the size message (shownValid_ false) every cell is drawn;
            // otherwise only cells that differ from shown_.
            if (shownValid_ && shown == cell) continue;
            drawCell(row, column, cell);
            shown = cell;
        }
    }
    shownValid_ = true;
    shownChange_ = screen_.changeCount();
    // One beep however many bells rang since the last present, e.g. a count rising from 2 to 5
    // still beeps once.
    if (screen_.bellCount() != shownBells_) {
        shownBells_ = screen_.bellCount();
        beep();
    }
    curs_set(screen_.cursorVisible() ? 1 : 0);
    // The model's column reads 81 after a write into column 80; the cursor is shown at column 80
    // (curses column 79).
    wmove(stdscr, screen_.cursorRow() - 1, std::min(screen_.cursorColumn(), screenColumns) - 1);
    refresh();
}

void TerminalBackend::presentSoon() {
    if (std::chrono::steady_clock::now() - lastPresent_ >= presentInterval) present();
}

std::optional<int> TerminalBackend::readKey(int timeoutMilliseconds) {
    if (!active_) return std::nullopt;
    using std::chrono::milliseconds;
    using std::chrono::steady_clock;
    // A positive timeout is one overall deadline: each wait gets the time left, so a resize or an
    // unmapped key does not restart it. Zero polls once; a negative timeout makes wtimeout block
    // and never checks the deadline.
    auto deadline = steady_clock::now() + milliseconds(std::max(timeoutMilliseconds, 0));
    for (;;) {
        int wait = timeoutMilliseconds;
        if (timeoutMilliseconds > 0) {
            auto left = std::chrono::duration_cast<milliseconds>(deadline - steady_clock::now());
            wait = static_cast<int>(std::max<long long>(left.count(), 0));
        }
        wtimeout(stdscr, wait);
        wint_t value = 0;
        int status = wget_wch(stdscr, &value);
        if (status == ERR) return std::nullopt;
        // Resizes are handled here and never returned as keys.
        if (status == KEY_CODE_YES && value == KEY_RESIZE) {
            // The whole model again on a fresh screen: what lay outside 80x25 goes.
            ensureLargeEnough();
            attrset(A_NORMAL);
            erase();
            clearok(curscr, TRUE);
            shownValid_ = false;
            present();
        } else if (std::optional<int> key = keyFromCurses(status, value)) {
            return key;
        }
        if (timeoutMilliseconds == 0) return std::nullopt;
        if (timeoutMilliseconds > 0 && steady_clock::now() >= deadline) return std::nullopt;
    }
}

// flushinp drops what the terminal has queued; the loop then drains what curses already holds,
// handling a pending resize on the way.
void TerminalBackend::discardInput() {
    if (!active_) return;
    flushinp();
    while (readKey(0)) {
    }
}

}  // namespace boxtally
