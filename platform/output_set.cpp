/*
 * Commits several OutputFiles together. Each file's bytes first reach the disk. Then, with ending
 * signals held, every name is checked before any is touched, and each file is swapped in with its
 * old one kept aside. The old files are dropped only after the last new file is in.
 */
#include "platform/output_set.h"

#include "platform/file_fault.h"
#include "platform/temp_files.h"

namespace boxtally {

OutputFile& OutputSet::add(const std::string& typedPath) {
    files_.push_back(std::make_unique<OutputFile>(typedPath, OutputFile::Route::replaceOnly));
    return *files_.back();
}

void OutputSet::check(const std::string& typedPath) {
    OutputFile::check(typedPath, OutputFile::Route::replaceOnly);
}

void OutputSet::putBack(std::size_t count) noexcept {
    while (count > 0) files_[--count]->putOldBack();
}

void OutputSet::commit() {
    for (const auto& file : files_) file->finishWriting();
    EndingSignalsHeld held;
    for (const auto& file : files_) file->checkStillReplaceable();
    std::size_t replaced = 0;
    try {
        for (; replaced < files_.size(); ++replaced) files_[replaced]->replaceKeepingOld();
    } catch (const FileFault&) {
        // `replaced` counts the files swapped before the fault, since the failing one did nothing,
        // so only those are put back, last first.
        putBack(replaced);
        throw;
    }
    if (held.endRequested()) {
        putBack(replaced);
        held.endNow();
        throw FileFault("Stopped by a signal");  // only when the signal did not end it
    }
    for (const auto& file : files_) file->dropOld();
    held.keepUntilExit();
}

}  // namespace boxtally
