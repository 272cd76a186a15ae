// The report output stream: every line of the report goes through it, to a file,
// to standard output or to the print spooler. Lines end in CR LF; bytes are written
// as they come. Sections open it (create or append) and close it in turn; on the
// printer the whole report stays one print job until finish().
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace boxtally {

struct ReportDestination {
    // none: the report is made but kept nowhere (a run that writes an export instead).
    enum class Kind { file, standardOutput, printer, none };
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
    static ReportDestination none() { return {Kind::none, {}, {}}; }
};

// One item of a template line: a text, an integer or a single-precision real.
using TemplateItem = std::variant<std::string_view, long long, float>;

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
