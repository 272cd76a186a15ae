// Entry of boxtally: the command line for scripts, or the interactive session.
#include <string>
#include <vector>

#include "console/batch_command.h"

int main(int argc, char** argv) {
    return boxtally::runBoxtally(std::vector<std::string>(argv + 1, argv + argc));
}
