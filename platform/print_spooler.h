// The printer: a finished report handed over as one job, so that a run that stops
// half-way prints nothing and the keeper's answers never hold a spooler waiting.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace boxtally {

// Prints the report. command: a program and its arguments, split at blanks, that takes
// the report on its standard input; empty for the system's own way (Linux: `lp`;
// Windows: the default printer, raw, through the print spooler). What the program says
// is kept and shown only when it fails. Returns what went wrong ("Printer not
// available: ...", "Printer fault: ..."), or nothing when the job was taken whole.
std::optional<std::string> printReport(std::string_view report, const std::string& command);

// The --printer lines of --help, which say what prints without BOXTALLY_PRINTER.
std::string_view printerHelp();

}  // namespace boxtally
