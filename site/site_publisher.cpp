/*
 * SiteFile reads the folder's file of the same path alongside what is written, and makes a
 * numbered copy in the temporary folder only once the bytes differ; an Entry's staged number then
 * tells commit() which files changed. commit() stages the manifest the same way and renames each
 * changed file in after moving aside any file it replaces. It also moves aside the previous
 * build's files that were not written again, and records each step so that a fault or a signal
 * undoes them newest first. Emptied folders and the temporary folder, with everything moved aside,
 * go only after that.
 */
#include "site/site_publisher.h"

#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/file_fault.h"
#include "platform/temp_files.h"

namespace boxtally::site {

namespace fs = std::filesystem;

namespace {

// The buffer size at which a SiteFile compares or writes (65536 bytes), and the block diverge()
// copies at a time.
constexpr std::size_t blockSize = std::size_t{1} << 16;

// A path the site may have written: lowercase words, dots only in a file's name; never
// absolute, never "..". A manifest's line that is not one is ignored.
bool isSitePath(const std::string& path) {
    // Each '/'-separated part must start with a letter or digit, so an absolute path, a trailing
    // '/', "//" and a hidden ".name" all fail. Only the last part may hold '.':
    // "players/robinson-jeff-2.html" passes, while "players.old/x.html" and "Teams/x.html" do not.
    if (path.find("..") != std::string::npos) return false;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part(path.data() + start, end - start);
        const bool last = end == path.size();
        if (part.empty() || !std::isalnum(static_cast<unsigned char>(part[0]))) return false;
        for (char c : part) {
            const bool allowed =
                (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || (last && c == '.');
            if (!allowed) return false;
        }
        if (last) return true;
        start = end + 1;
    }
}

// A missing manifest gives no paths, so a first build removes nothing; the '#' lines fail
// isSitePath and drop out.
std::vector<std::string> readManifest(const fs::path& file) {
    std::vector<std::string> paths;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (isSitePath(line)) paths.push_back(line);
    }
    return paths;
}

// "out/site//" becomes "out/site", so parent_path() and filename() name the site's folder; a lone
// "/" is kept.
fs::path withoutTrailingSlashes(const std::string& folder) {
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// What the commit did, to be undone in reverse order on a fault.
struct Step {
    enum Kind { madeFolder, movedAside, renamedIn } kind;
    fs::path path, aside;
};

// Newest first: a file renamed in is removed before the file it replaced is renamed back, and a
// made folder after its files. Errors are ignored so the rest still run.
void undo(const std::vector<Step>& steps) noexcept {
    std::error_code ignored;
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
        switch (step->kind) {
        case Step::madeFolder: fs::remove(step->path, ignored); break;
        case Step::movedAside: fs::rename(step->aside, step->path, ignored); break;
        case Step::renamedIn: fs::remove(step->path, ignored); break;
        }
    }
}

void rename(const fs::path& from, const fs::path& to, const fs::path& named) {
    std::error_code error;
    fs::rename(from, to, error);
    if (error) throw FileFault::fromErrno(error.value(), named.string());
}

}  // namespace

SiteFile::SiteFile(SitePublisher& publisher, std::size_t entry, std::FILE* existing)
    : publisher_(publisher), entry_(entry), existing_(existing) {
    buffer_.reserve(blockSize);
}

SiteFile::~SiteFile() {
    if (existing_) std::fclose(existing_);
    if (made_) std::fclose(made_);
    publisher_.open_ = false;
}

// The agreed_ bytes were compared and dropped, not kept, so they are copied back from the start of
// the folder's file. The rewind also undoes the read of the block that failed to match.
void SiteFile::diverge() {
    made_ = publisher_.makeStaged(entry_);
    if (!existing_) return;
    std::rewind(existing_);
    std::string block(blockSize, '\0');
    for (long long left = agreed_; left > 0;) {
        const std::size_t size = static_cast<std::size_t>(std::min<long long>(left, blockSize));
        if (std::fread(block.data(), 1, size, existing_) != size ||
            std::fwrite(block.data(), 1, size, made_) != size)
            throw FileFault::fromErrno(errno,
                                       publisher_.folder_ + "/" + publisher_.entries_[entry_].path);
        left -= static_cast<long long>(size);
    }
    std::fclose(existing_);
    existing_ = nullptr;
}

// A full buffer is compared with as many bytes read from the folder's file; a match only advances
// agreed_. A mismatch or short read diverges, and one large write is compared whole.
void SiteFile::write(std::string_view bytes) {
    buffer_.append(bytes);
    if (buffer_.size() < blockSize) return;
    if (existing_ && !made_) {
        std::string theirs(buffer_.size(), '\0');
        if (std::fread(theirs.data(), 1, theirs.size(), existing_) == theirs.size() &&
            theirs == buffer_) {
            agreed_ += static_cast<long long>(buffer_.size());
            buffer_.clear();
            return;
        }
    }
    if (!made_) diverge();
    if (std::fwrite(buffer_.data(), 1, buffer_.size(), made_) != buffer_.size())
        throw FileFault::fromErrno(errno,
                                   publisher_.folder_ + "/" + publisher_.entries_[entry_].path);
    buffer_.clear();
}

// Reads one byte more than is buffered, so the old file matches only if it ends exactly there:
// with 10 bytes buffered, an old file with 12 left gives 11 and differs.
void SiteFile::close() {
    const std::string name = publisher_.folder_ + "/" + publisher_.entries_[entry_].path;
    if (!made_ && existing_) {
        std::string theirs(buffer_.size() + 1, '\0');
        const std::size_t got = std::fread(theirs.data(), 1, theirs.size(), existing_);
        if (got == buffer_.size() && theirs.compare(0, got, buffer_) == 0) {
            buffer_.clear();  // the same bytes, and the file ends there too
            std::fclose(existing_);
            existing_ = nullptr;
            // The entry keeps staged 0, so commit() leaves this file untouched.
            return;
        }
    }
    if (!made_) diverge();
    if (std::fwrite(buffer_.data(), 1, buffer_.size(), made_) != buffer_.size())
        throw FileFault::fromErrno(errno, name);
    buffer_.clear();
    // The close's result is checked too, since buffered bytes may fail to reach the disk only
    // then.
    const int closed = std::fclose(made_);
    made_ = nullptr;
    if (closed != 0) throw FileFault::fromErrno(errno, name);
}

SitePublisher::SitePublisher(const std::string& folder) : folder_(folder) {
    const fs::path site = withoutTrailingSlashes(folder);
    std::error_code error;
    // A folder with no parent part uses ".": "site/" gives "./.site.boxtally-XXXXXX", whose X's
    // mkdtemp fills. An existing folder's canonical parent is used instead.
    fs::path parent = site.parent_path().empty() ? fs::path(".") : site.parent_path();
    const fs::file_status status = fs::status(site, error);
    if (fs::exists(status)) {
        if (!fs::is_directory(status)) throw FileFault::of("Not a folder", folder);
        parent = fs::canonical(site, error).parent_path();
    } else if (!fs::is_directory(parent, error)) {
        throw FileFault::of("No such folder", parent.string());
    }
    std::string pattern = (parent / ("." + site.filename().string() + ".boxtally-XXXXXX")).string();
    {
        TempFileCreation held;
        if (::mkdtemp(pattern.data()) == nullptr) throw FileFault::fromErrno(errno, pattern);
        TempFiles::addFolder(pattern);
    }
    temporary_ = pattern;
    previous_ = readManifest(site / manifestName);
}

SitePublisher::~SitePublisher() {
    removeTemporary();
}

std::string SitePublisher::stagedName(long number) const {
    return temporary_ + "/" + std::to_string(number);
}

// Clearing temporary_ makes a later call, such as the destructor's after commit(), do nothing.
void SitePublisher::removeTemporary() noexcept {
    if (temporary_.empty()) return;
    std::error_code ignored;
    for (long number = 1; number <= stagedCount_; ++number) fs::remove(stagedName(number), ignored);
    fs::remove_all(temporary_, ignored);
    TempFiles::forget(temporary_ + "/");
    TempFiles::forget(temporary_);
    temporary_.clear();
}

// Numbers start at 1, so staged 0 can mean unchanged; setting staged is what marks the entry for
// commit().
std::FILE* SitePublisher::makeStaged(std::size_t entry) {
    const long number = ++stagedCount_;
    std::FILE* file = nullptr;
    {
        TempFileCreation held;
        TempFiles::forget(temporary_ + "/");
        TempFiles::addNumbered(temporary_ + "/", number);
        file = std::fopen(stagedName(number).c_str(), "wb");
    }
    if (!file) throw FileFault::fromErrno(errno, folder_ + "/" + entries_[entry].path);
    entries_[entry].staged = number;
    return file;
}

std::unique_ptr<SiteFile> SitePublisher::open(const std::string& path) {
    if (!isSitePath(path) || !paths_.insert(path).second)
        throw FileFault::of("Not a name for a file of the site", path);
    return openEntry(path);
}

// The manifest comes here directly, since isSitePath refuses its leading '.'; this keeps it out of
// paths_, so it never lists itself.
std::unique_ptr<SiteFile> SitePublisher::openEntry(const std::string& path) {
    entries_.push_back({path, 0});
    std::FILE* existing = nullptr;
    const fs::path current = withoutTrailingSlashes(folder_) / path;
    std::error_code error;
    if (fs::is_regular_file(current, error)) existing = std::fopen(current.c_str(), "rb");
    open_ = true;
    return std::unique_ptr<SiteFile>(new SiteFile(*this, entries_.size() - 1, existing));
}

void SitePublisher::add(const std::string& path, std::string_view bytes) {
    auto file = open(path);
    file->write(bytes);
    file->close();
}

void SitePublisher::writeManifest() {
    std::string text =
        "# The files of the site as boxtally last wrote it. A rebuild removes a file of\n"
        "# this list that is no longer part of the site, and never touches any other.\n";
    // paths_ is sorted, so an unchanged site gives an identical manifest, which is left alone.
    for (const std::string& path : paths_) text += path + "\n";
    auto file = openEntry(std::string(manifestName));
    file->write(text);
    file->close();
}

void SitePublisher::commit() {
    writeManifest();
    const fs::path site = withoutTrailingSlashes(folder_);
    std::vector<Step> steps;
    long aside = 0;
    // A replaced file is renamed into the temporary folder as old-N, so undo() can rename it back.
    const auto moveAside = [&](const fs::path& target) {
        const fs::path place = temporary_ + "/old-" + std::to_string(++aside);
        rename(target, place, target);
        steps.push_back({Step::movedAside, target, place});
    };
    EndingSignalsHeld held;
    try {
        std::error_code error;
        if (!fs::exists(site, error)) {
            if (!fs::create_directory(site, error))
                throw FileFault::fromErrno(error.value(), folder_);
            steps.push_back({Step::madeFolder, site, {}});
        }
        for (const Entry& entry : entries_) {
            if (entry.staged == 0) continue;
            const fs::path target = site / entry.path;
            for (fs::path folder = site; const auto& part : fs::path(entry.path).parent_path()) {
                folder /= part;
                if (fs::is_directory(folder, error)) continue;
                // create_directory returns false without an error when a non-folder holds the
                // name, so ENOTDIR is reported.
                if (!fs::create_directory(folder, error))
                    throw FileFault::fromErrno(error ? error.value() : ENOTDIR, folder.string());
                steps.push_back({Step::madeFolder, folder, {}});
            }
            const fs::file_status status = fs::symlink_status(target, error);
            if (fs::is_directory(status)) throw FileFault::of("Is a directory", target.string());
            if (fs::exists(status)) moveAside(target);
            rename(stagedName(entry.staged), target, target);
            steps.push_back({Step::renamedIn, target, {}});
            ++changed_;
        }
        // Old files are moved aside rather than deleted, so a later fault can still put them back;
        // links and folders listed are left.
        for (const std::string& path : previous_) {
            const fs::path target = site / path;
            if (!paths_.contains(path) && fs::is_regular_file(fs::symlink_status(target, error)))
                moveAside(target);
        }
    } catch (const FileFault&) {
        undo(steps);
        throw;
    }
    if (held.endRequested()) {
        undo(steps);
        held.endNow();
        throw FileFault("Stopped by a signal");  // only when the signal did not end it
    }
    // The folders that removed files leave empty go too.
    std::error_code ignored;
    // Walks up from each removed file's folder, stopping at the first that is not empty or cannot
    // go.
    for (const std::string& path : previous_) {
        if (paths_.contains(path)) continue;
        for (fs::path folder = fs::path(path).parent_path(); !folder.empty();
             folder = folder.parent_path()) {
            if (!fs::is_empty(site / folder, ignored) || !fs::remove(site / folder, ignored)) break;
        }
    }
    // The old-N files moved aside go for good here.
    removeTemporary();
    held.keepUntilExit();
}

}  // namespace boxtally::site
