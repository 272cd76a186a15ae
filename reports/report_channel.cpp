/*
 * Buffers the report's text and hands it to the sink made for the destination, counting the column
 * so tabTo can pad with spaces. Text reaches the sink when the buffer holds 64 KiB after a write
 * or line end, and when the report closes. createReport and appendReport first close any report
 * still open.
 */
#include "reports/report_channel.h"

#include "reports/report_sink.h"
#include "reports/report_template.h"

namespace boxtally {

namespace {
// Checked only after a write or line end, so the buffer can run past it by one piece of text.
constexpr std::size_t flushThreshold = 1 << 16;
}

ReportChannel::ReportChannel(ReportDestination destination)
    : destination_(std::move(destination)), sink_(makeReportSink(destination_)) {}

ReportChannel::~ReportChannel() {
    // Text not yet flushed is dropped here, not written: only closeReport or finish sends it.
    abandon();
}

void ReportChannel::createReport() {
    if (open_) closeReport();
    sink_->open(true);
    open_ = true;
    column_ = 1;
}

void ReportChannel::appendReport() {
    if (open_) closeReport();
    sink_->open(false);
    open_ = true;
    column_ = 1;
}

void ReportChannel::closeReport() {
    if (!open_) return;
    flushBuffer();
    open_ = false;
    sink_->close();
}

void ReportChannel::finish() {
    closeReport();
    sink_->finish();
}

void ReportChannel::abandon() noexcept {
    buffer_.clear();
    open_ = false;
    if (sink_) sink_->abandon();
}

void ReportChannel::flushBuffer() {
    if (buffer_.empty()) return;
    std::string pending;
    // The bytes are moved out before the sink sees them, so a write that throws leaves the buffer
    // empty.
    pending.swap(buffer_);
    sink_->write(pending);
    pending.clear();
    buffer_.swap(pending);  // keeps the buffer's capacity
}

void ReportChannel::writeText(std::string_view text) {
    buffer_.append(text);
    // Counts bytes: from column 1, writing "Date: " leads to column 7.
    column_ += static_cast<int>(text.size());
    if (buffer_.size() >= flushThreshold) flushBuffer();
}

void ReportChannel::tabTo(int column) {
    if (column > column_) {
        buffer_.append(static_cast<std::size_t>(column - column_), ' ');
        column_ = column;
    }
}

void ReportChannel::endLine() {
    buffer_.append("\r\n");
    column_ = 1;
    if (buffer_.size() >= flushThreshold) flushBuffer();
}

void ReportChannel::writeLine(std::string_view text) {
    writeText(text);
    endLine();
}

void ReportChannel::writeFormatted(std::string_view reportTemplate,
                                   std::span<const TemplateItem> items) {
    formatTemplateLine(reportTemplate, items, buffer_);
    endLine();
}

}  // namespace boxtally
