// The command line of boxtally: the batch run for scripts, the interactive session,
// --help and --version.
#pragma once

#include <string>
#include <vector>

namespace boxtally {

// Runs boxtally with the arguments after the program name; returns the exit status (0
// done, 1 file or device fault, 2 usage error or no terminal for the session).
int runBoxtally(const std::vector<std::string>& args);

// The usage text shown by --help.
std::string usageText();

}  // namespace boxtally
