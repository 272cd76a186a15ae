// Where the report's bytes go: a file, standard output or the print spooler.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "reports/report_destination.h"

namespace boxtally {

class ReportSink {
public:
    virtual ~ReportSink() = default;
    virtual void open(bool replace) = 0;  // replace: start empty; else add at the end
    virtual void write(std::string_view bytes) = 0;
    virtual void close() = 0;  // between sections: nothing is handed over yet
    virtual void
    finish() = 0;  // the whole report is made: it replaces the file, goes to the printer
    virtual void abandon() noexcept = 0;
};

std::unique_ptr<ReportSink> makeReportSink(const ReportDestination& destination);

}  // namespace boxtally
