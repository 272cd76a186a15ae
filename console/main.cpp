// Entry of boxtally: the command line for scripts, or the interactive session.
#include <string>
#include <vector>

#include "console/batch_command.h"
#include "console/interactive_session.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (boxtally::wantsCommandLine(args)) return boxtally::runBatchCommand(args);
    return boxtally::runInteractiveSession(args);
}
