// The command line of boxtally: the batch run for scripts, --help and --version.
#pragma once

#include <string>
#include <vector>

namespace boxtally {

// True when the arguments ask for the command-line interface rather than the
// interactive session: any argument that starts with "-" (the "/C:" option of the
// session starts with "/").
bool wantsCommandLine(const std::vector<std::string>& args);

// Runs the command line; returns the exit status (0 done, 1 file or device fault,
// 2 usage error).
int runBatchCommand(const std::vector<std::string>& args);

// The usage text shown by --help and after a usage error.
std::string usageText();

}  // namespace boxtally
