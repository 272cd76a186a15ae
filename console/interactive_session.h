// The interactive session on a real terminal, from the title screen to
// "BOXTALLY session completed.".
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace boxtally {

// Runs the session; args are the command-line arguments after the program name (for the
// "/C:" option), presetName the name to show in the field first. Returns the exit status.
int runInteractiveSession(const std::vector<std::string>& args,
                          std::optional<std::string> presetName);

}  // namespace boxtally
