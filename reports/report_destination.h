// Where a report goes: a file, standard output or the print spooler.
#pragma once

#include <string>

namespace boxtally {

struct ReportDestination {
    enum class Kind { file, standardOutput, printer };
    Kind kind = Kind::file;
    // The report file (Kind::file); for the printer, the file in which the finished
    // report is kept when the print job fails.
    std::string path;
    std::string printerCommand;  // the spooler command line (Kind::printer), split into words

    static ReportDestination file(std::string path) { return {Kind::file, std::move(path), {}}; }
    static ReportDestination standardOutput() { return {Kind::standardOutput, "-", {}}; }
    static ReportDestination printer(std::string command, std::string keepPath) {
        return {Kind::printer, std::move(keepPath), std::move(command)};
    }
};

}  // namespace boxtally
