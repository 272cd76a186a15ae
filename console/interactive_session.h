// The interactive session on a real terminal, from the title screen to
// "BOXTALLY session completed.".
#pragma once

#include <string>
#include <vector>

namespace boxtally {

// Runs the session; args are the command-line arguments after the program name.
// Returns the exit status.
int runInteractiveSession(const std::vector<std::string>& args);

}  // namespace boxtally
