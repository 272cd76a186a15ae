#include "reports/report_sink.h"

#include <optional>

#include "platform/file_fault.h"
#include "platform/output_file.h"
#include "platform/print_spooler.h"
#include "platform/standard_streams.h"

namespace boxtally {

namespace {

// A report file: made whole in a temporary file and renamed over the name only when the
// run finishes (or written directly to a device), so a run that stops leaves the earlier
// report as it was. However often the sections open and close the channel, the bytes go
// to the one file made when the report was created.
class FileSink : public ReportSink {
public:
    explicit FileSink(std::string path) : path_(std::move(path)) {}

    void open(bool replace) override {
        if (replace || !file_) file_.emplace(path_);
    }
    void write(std::string_view bytes) override { file_->write(bytes); }
    void close() override {}
    void finish() override {
        if (!file_) return;
        file_->commit();
        file_.reset();
    }
    void abandon() noexcept override { file_.reset(); }

private:
    std::string path_;
    std::optional<OutputFile> file_;
};

// Standard output, written as the report is made. A reader that went away is the normal
// end of a pipeline such as `| head`, not a fault.
class StandardOutputSink : public ReportSink {
public:
    void open(bool) override {}
    void write(std::string_view bytes) override { writeStandardOutput(bytes); }
    void close() override {}
    void finish() override {}
    void abandon() noexcept override {}
};

// The printer: the report is gathered in memory and handed over as one job when the run
// finishes. However often the sections open and close the channel the report is one
// job, and a run that stops half-way sends nothing: a spooler fed while the report is
// made would have to be killed with its job half-made (CUPS then keeps that job queued,
// empty, for a quarter of an hour), and it would sit on an idle connection while the
// keeper answers the section questions. When the job fails, the finished report is kept
// in a file.
class PrinterSink : public ReportSink {
public:
    PrinterSink(std::string command, std::string keepPath)
        : command_(std::move(command)), keepPath_(std::move(keepPath)) {}

    void open(bool) override { started_ = true; }
    void write(std::string_view bytes) override { report_.append(bytes); }
    void close() override {}
    void finish() override {
        if (!started_) return;
        std::optional<std::string> failure = printReport(report_, command_);
        if (failure) throw FileFault(*failure + keepReport());
        abandon();
    }
    void abandon() noexcept override {
        report_.clear();
        report_.shrink_to_fit();
        started_ = false;
    }

private:
    // After a failed job: the report kept in its file, and the end of the message.
    std::string keepReport() {
        if (NameKind kind = nameKind(keepPath_);
            kind != NameKind::regularFile && kind != NameKind::missing)
            return "; the report could not be kept: " + keepPath_ + " is not a regular file";
        try {
            OutputFile kept(keepPath_);
            kept.write(report_);
            kept.commit();
        } catch (const FileFault& fault) {
            return std::string("; the report could not be kept: ") + fault.what();
        }
        return "; the report was kept in " + keepPath_;
    }

    std::string command_;
    std::string keepPath_;
    std::string report_;  // the report gathered so far
    bool started_ = false;
};

}  // namespace

std::unique_ptr<ReportSink> makeReportSink(const ReportDestination& destination) {
    switch (destination.kind) {
    case ReportDestination::Kind::file: return std::make_unique<FileSink>(destination.path);
    case ReportDestination::Kind::standardOutput: return std::make_unique<StandardOutputSink>();
    case ReportDestination::Kind::printer:
        return std::make_unique<PrinterSink>(destination.printerCommand, destination.path);
    }
    return nullptr;
}

}  // namespace boxtally
