// Prints a file as the program would on Windows, for the end-to-end check of the printer
// under Wine: raw on the default printer, or through a command line.
//   print_probe FILE               one raw job on the default printer
//   print_probe FILE COMMAND_LINE  the file on the command's standard input
// A fault is printed on standard error, with status 1.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/file_fault.h"
#include "platform/windows/windows_printer.h"

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: print_probe FILE [COMMAND_LINE]\n");
        return 64;
    }
    std::ifstream file(argv[1], std::ios::binary);
    const std::string report{std::istreambuf_iterator<char>(file),
                             std::istreambuf_iterator<char>()};
    try {
        if (argc == 2) {
            boxtally::printOnDefaultPrinter(report, "BOXTALLY report");
        } else {
            boxtally::printThroughCommand(report, argv[2]);
        }
    } catch (const boxtally::FileFault& fault) {
        std::fprintf(stderr, "print_probe: %s\n", fault.what());
        return 1;
    }
    return 0;
}
