// The Windows console backend on its own, for a try by hand and for the end-to-end check
// under Wine: a box in colours, glyphs of code page 437, and the code of every key typed.
// Enter sounds the bell, Esc ends the demo. Ctrl+C ends it through the console control
// handler, which gives the console back and removes the demo's scratch file first.
#include <cstdio>
#include <string>

#include "platform/text_screen.h"
#include "platform/windows/console_backend.h"
#include "platform/windows/console_control.h"

using namespace boxtally;

namespace {

constexpr char scratchFile[] = "console_demo.tmp";

void removeScratchFile() noexcept {
    DeleteFileA(scratchFile);
}

void drawBox(TextScreen& screen) {
    screen.setColors(15, 1);
    screen.clear();
    screen.setColors(14, 3);
    const std::string bar(40, '\xCD');
    screen.locate(2, 20);
    screen.writeGlyphs("\xC9" + bar + "\xBB");
    for (int row = 3; row <= 5; ++row) {
        screen.locate(row, 20);
        screen.writeGlyphs("\xBA" + std::string(40, ' ') + "\xBA");
    }
    screen.locate(6, 20);
    screen.writeGlyphs("\xC8" + bar + "\xBC");
    screen.locate(4, 31);
    screen.write("Windows console demo");
}

void drawSamples(TextScreen& screen) {
    screen.setColors(15, 1);
    screen.locate(8, 1);
    screen.write("Colours:");
    for (int colour = 0; colour < 16; ++colour) {
        screen.setColors(colour == 15 ? 0 : 15, colour);
        screen.locate(8, 11 + 2 * colour);
        screen.write(std::string(1, "0123456789ABCDEF"[colour]) + " ");
    }
    screen.setColors(15, 1);
    screen.locate(9, 1);
    screen.write("Glyphs:");
    screen.locate(9, 11);
    screen.writeGlyphs(
        "\x01\x02\x03\x04\x05\x06 \xB0\xB1\xB2\xDB \xE0\xE1\xE3\xEA \x80\x81\x82 \x18\x19\x1A\x1B");
    screen.locate(11, 1);
    screen.write("Keys are shown as PC key codes. Enter: the bell. Esc: the end.");
}

void showKey(TextScreen& screen, int key, const std::string& history) {
    screen.setColors(15, 1);
    screen.locate(13, 1);
    screen.write("Last key: " + std::to_string(key) + "      ");
    screen.locate(14, 1);
    screen.write("Keys: " + history);
}

}  // namespace

int main() {
    if (FILE* scratch = std::fopen(scratchFile, "wb")) std::fclose(scratch);
    installConsoleControlHandler(&ConsoleBackend::restoreFromControlHandler, &removeScratchFile);
    TextScreen screen;
    try {
        ConsoleBackend console(screen);
        ConsoleKeyboard keyboard(console);
        drawBox(screen);
        drawSamples(screen);
        screen.setColors(15, 1);
        screen.locate(16, 1);
        screen.write("Press keys: ");
        screen.setCursorVisible(true);
        std::string history;
        for (int key = keyboard.waitKey(); key != 27; key = keyboard.waitKey()) {
            if (key == 13) screen.beep();
            history += std::to_string(key) + " ";
            showKey(screen, key, history);
            screen.locate(16, 13);
        }
        console.present();
        console.restore();
    } catch (const std::exception& error) {
        removeScratchFile();
        std::fprintf(stderr, "console_demo: %s\n", error.what());
        return 1;
    }
    removeScratchFile();
    std::printf("Console demo ended\n");
    return 0;
}
