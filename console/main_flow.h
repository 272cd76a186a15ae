// The interactive run, from the title screen to "BOXTALLY session
// completed.", against a TextScreen and a Keyboard: no terminal is needed, so a
// whole session runs headless in a test.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display_detection.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"

namespace boxtally {

// The six colours of the screen.
struct ColorScheme {
    int normalFg, normalBg;
    int highlightFg, highlightBg;
    int boxFg, boxBg;
    bool operator==(const ColorScheme&) const = default;
};

inline constexpr ColorScheme colorScheme{15, 1, 0, 7, 14, 3};
inline constexpr ColorScheme monochromeScheme{7, 0, 0, 7, 7, 0};

// The scheme of a displayMode: monochrome for "M", colour for every other mode.
const ColorScheme& colorSchemeFor(char displayMode);

// The displayMode after the command line: the character after the first "/C:" in the
// arguments joined by blanks, leading blanks skipped and a to z made capitals; the
// detected mode when there is no "/C:" or nothing follows it.
char displayModeFromArguments(const std::vector<std::string>& args, char detectedMode);

// The command file of the current directory.
inline constexpr const char* commandFileName = "BOXTALLY.CMD";

// When "BOXTALLY.CMD" exists: its first line (LF or CR LF ended) without trailing
// blanks, and the file is deleted; an empty file gives an empty name and is deleted
// too. Without the file: an empty name. Throws FileFault when it cannot be read or deleted.
std::string takeCommandFileName();

// Where the session talks to: the screen model, the keyboard, what the display can
// show, the sort's memory figure, and a hook that shows the model on a real terminal
// while the sections work (the keyboard shows it whenever it waits).
struct ConsoleEnvironment {
    TextScreen& screen;
    Keyboard& keyboard;
    DisplayCapabilities display;
    std::int64_t sortMemory = 0;
    std::function<void()> present;
};

struct SessionOutcome {
    int exitStatus = 0;
    // The last line the session wrote: "Aborting" or "BOXTALLY session completed."
    std::string lastLine;
};

// Runs the whole session. A name given on the command line fills the field at the first
// showing of the title screen, over the command file's (which is still read and
// deleted). Throws FileFault on a file or device fault, after the print job was
// cancelled and the temporary files were removed; the caller reports it.
SessionOutcome runMainFlow(const std::vector<std::string>& args, ConsoleEnvironment& console,
                           std::optional<std::string> commandLineName = std::nullopt);

}  // namespace boxtally
