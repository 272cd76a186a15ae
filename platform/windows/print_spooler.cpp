/*
 * Prints the report for --printer: a blank command sends it raw to the default printer, any other
 * command is run, and a FileFault comes back as its text instead of being thrown.
 */
#include "platform/print_spooler.h"

#include "platform/file_fault.h"
#include "platform/windows/windows_printer.h"

namespace boxtally {

namespace {

// Only spaces and tabs count, so an empty command is blank too.
bool isBlank(const std::string& command) {
    return command.find_first_not_of(" \t") == std::string::npos;
}

}  // namespace

std::string_view printerHelp() {
    return "  --printer            print the report: raw on the default printer, or through the\n"
           "                       command BOXTALLY_PRINTER when set; when the job fails it is\n"
           "                       kept in NAME.PRN\n";
}

std::optional<std::string> printReport(std::string_view report, const std::string& command) {
    try {
        if (isBlank(command)) {
            printOnDefaultPrinter(report, "boxtally report");
        } else {
            printThroughCommand(report, command);
        }
    } catch (const FileFault& fault) {
        return fault.what();
    }
    return std::nullopt;
}

}  // namespace boxtally
