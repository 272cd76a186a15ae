// The printer on Windows: the finished report handed over as one job, either raw to the
// default printer through the print spooler (the bytes as they are, as the report once
// went to LPT1: line ends, form feeds and code page 437 untouched), or to the standard
// input of a configured command.
#pragma once

#include <string>
#include <string_view>

namespace boxtally {

// The program of a command line: its first word, or the quoted text it starts with.
std::string commandProgram(const std::string& commandLine);

// One raw job named documentName on the default printer. Throws FileFault when no
// printer is the default or the spooler refuses the job; a job refused half-way is
// cancelled, not left half-printed.
void printOnDefaultPrinter(std::string_view report, const std::string& documentName);

// Runs the command line (a program and its arguments; the program is found as
// CreateProcess finds it) with the report on its standard input and waits for it. What
// it writes is kept and shown only when it fails. Throws FileFault when the program is
// missing or ends with a status other than 0.
void printThroughCommand(std::string_view report, const std::string& commandLine);

}  // namespace boxtally
