// The report output stream: every line of the report goes through it, to a file,
// to standard output or to the print spooler. Lines end in CR LF; bytes are written
// as they come. Sections open it (create or append) and close it in turn; on the
// printer the whole report stays one print job until finish().
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "reports/report_destination.h"
#include "reports/report_template.h"

namespace boxtally {

class ReportSink;

class ReportChannel {
public:
    explicit ReportChannel(ReportDestination destination);
    ~ReportChannel();
    ReportChannel(const ReportChannel&) = delete;
    ReportChannel& operator=(const ReportChannel&) = delete;

    const ReportDestination& destination() const { return destination_; }

    void createReport();  // the report starts empty (an existing file is emptied)
    void appendReport();  // what follows goes after what is there
    void closeReport();   // everything written so far has reached the file or spooler
    // Ends the run's use of the destination: the print job is handed over and its
    // outcome checked. Faults throw FileFault.
    void finish();
    // Drops the destination after a fault: a print job is cancelled, nothing thrown.
    void abandon() noexcept;

    void writeText(std::string_view text);
    void tabTo(int column);
    void endLine();
    void writeLine(std::string_view text);
    void writeFormatted(std::string_view reportTemplate, std::span<const TemplateItem> items);
    void writeFormatted(std::string_view reportTemplate,
                        std::initializer_list<TemplateItem> items) {
        writeFormatted(reportTemplate, std::span<const TemplateItem>(items.begin(), items.size()));
    }

private:
    void flushBuffer();

    ReportDestination destination_;
    std::unique_ptr<ReportSink> sink_;
    bool open_ = false;
    int column_ = 1;
    std::string buffer_;
};

}  // namespace boxtally
