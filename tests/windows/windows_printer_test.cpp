// The printer on Windows: a configured command gets the report on its standard input
// byte for byte, and its failures are named; the default printer's absence is named.
// The command is wine_probe.exe, built next to this test program.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/file_fault.h"
#include "platform/windows/windows_printer.h"

using namespace boxtally;

namespace {

// The folder this test program lies in, with a final backslash.
std::string programFolder() {
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length);
    return folder.substr(0, folder.find_last_of("\\/") + 1);
}

std::string probe() {
    std::string quoted = "\"";  // built in steps: GCC 12 warns wrongly on "..." + string
    quoted += programFolder();
    quoted += "wine_probe.exe\"";
    return quoted;
}

std::string readWhole(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The message of the FileFault the call throws, or "" when it throws none.
template <typename Call> std::string faultOf(Call call) {
    try {
        call();
    } catch (const FileFault& fault) {
        return fault.what();
    }
    return "";
}

}  // namespace

TEST(WindowsPrinter, ACommandGetsTheReportByteForByte) {
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    const std::string copy = std::string(folder) + "boxtally-printed.txt";
    // Line ends, a form feed, byte 26 (the end of a text file to the C runtime) and
    // code page 437 line drawing must all arrive as they are.
    std::string report = "LEAGUE LEADERS\r\n\r\n\xC9\xCD\xBB  .312\r\n\x0C\x1A after 26\n\xFF";
    report += std::string(200000, 'x');  // more than a pipe would hold
    printThroughCommand(report, probe() + " copy \"" + copy + "\"");
    EXPECT_EQ(readWhole(copy), report);
    std::remove(copy.c_str());
}

TEST(WindowsPrinter, CommandFaultsAreNamed) {
    EXPECT_EQ(
        faultOf([] { printThroughCommand("report\r\n", probe() + " fail \"out of paper\""); }),
        "Printer fault: printer (" + programFolder() +
            "wine_probe.exe) failed (exit status 3): "
            "out of paper; second line");
    EXPECT_EQ(faultOf([] { printThroughCommand("report\r\n", "no-such-spooler --raw"); }),
              "Printer not available (no such command): no-such-spooler");
}

TEST(WindowsPrinter, NoDefaultPrinterIsNamedAndNothingIsPrinted) {
    DWORD length = 0;
    if (GetDefaultPrinterW(nullptr, &length) || GetLastError() != ERROR_FILE_NOT_FOUND) {
        GTEST_SKIP() << "this system has a default printer: the test prints nothing on it";
    }
    EXPECT_EQ(faultOf([] { printOnDefaultPrinter("report\r\n", "BOXTALLY report"); }),
              "Printer not available (no default printer)");
}
