// The process's standard input, output and error: whether a person is at them, and the
// report written to standard output.
#pragma once

#include <string_view>

namespace boxtally {

enum class StandardStream { input, output, error };

// Whether the stream is a terminal (on Windows: a console).
bool isTerminal(StandardStream stream);

// Opens each of the three streams that the program was started without (`2>&-`) on the
// null device, before anything else opens a file: a file the run makes never becomes
// descriptor 0, 1 or 2, where a progress line or a message would land in it. Nothing to
// do on Windows, where the C runtime keeps its own streams.
void openClosedStandardStreams();

// Makes the three streams pass bytes unchanged: on Windows the C runtime would otherwise
// turn LF into CR LF and stop reading at byte 26. Nothing to do elsewhere.
void useBinaryStandardStreams();

// Writes all the bytes to standard output. A reader that went away (`| head`) is the
// normal end of a pipeline: the run ends by endByBrokenPipe(). Other faults throw FileFault.
void writeStandardOutput(std::string_view bytes);

}  // namespace boxtally
