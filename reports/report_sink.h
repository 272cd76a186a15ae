// Where the report's bytes go: a file, standard output or the print spooler.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "reports/report_channel.h"

namespace boxtally {

class ReportSink {
public:
    virtual ~ReportSink() = default;
    virtual void open(bool replace) = 0;  // replace: start empty; else add at the end
    virtual void write(std::string_view bytes) = 0;
    virtual void close() = 0;   // a file holds everything written; the printer waits for finish()
    virtual void finish() = 0;  // end of the run's use of the destination
    virtual void abandon() noexcept = 0;
};

std::unique_ptr<ReportSink> makeReportSink(const ReportDestination& destination);

// Writes all bytes to a file descriptor; throws FileFault naming what on failure.
void writeAll(int fd, std::string_view bytes, const std::string& what);

}  // namespace boxtally
