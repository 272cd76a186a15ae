// Entry of boxtally: the command line for scripts, or the interactive session.
#include <string>
#include <vector>

#include "console/batch_command.h"
#include "platform/standard_streams.h"

int main(int argc, char** argv) {
    boxtally::openClosedStandardStreams();
    boxtally::useBinaryStandardStreams();
    return boxtally::runBoxtally(std::vector<std::string>(argv + 1, argv + argc));
}
