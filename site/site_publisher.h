// The site's folder, brought up to date as one set. Each file of the new site is
// compared with the one of that name in the folder as it is written; only a file that
// differs is made, in a temporary folder beside the site's (".SITE.boxtally-XXXXXX",
// removed on every way out, signals included). commit() then renames the changed files
// in (an unchanged file keeps its inode and modification time, so a sync or an upload
// sends only what changed), removes the files of the previous build that are no longer
// part of the site (only those its manifest lists: no other file in the folder is ever
// touched) and writes the new manifest. A build that fails or is stopped before that
// leaves the folder as it was; a fault during the commit puts back what it had replaced.
#pragma once

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace boxtally::site {

// The manifest's name in the site's folder.
inline constexpr std::string_view manifestName = ".boxtally-site";

class SitePublisher;

// One file of the site on its way: written front to back.
class SiteFile {
public:
    SiteFile(const SiteFile&) = delete;
    SiteFile& operator=(const SiteFile&) = delete;
    ~SiteFile();

    // Throws FileFault.
    void write(std::string_view bytes);
    // The file is complete. Throws FileFault.
    void close();

private:
    friend class SitePublisher;
    SiteFile(SitePublisher& publisher, std::size_t entry, std::FILE* existing);
    void diverge();  // from here on the file differs: it is made in the temporary folder

    SitePublisher& publisher_;
    std::size_t entry_;
    std::FILE* existing_;  // the site's file of that name, while the bytes agree with it
    std::FILE* made_ = nullptr;
    long long agreed_ = 0;  // bytes that agree with it so far
    std::string buffer_;
};

class SitePublisher {
public:
    // The site's folder: it is made at commit() when missing, and its parent must exist.
    // Throws FileFault: "No such folder: PARENT", "Not a folder: DIR", the faults of
    // making the temporary folder.
    explicit SitePublisher(const std::string& folder);
    // Without commit(): the temporary folder goes, the site's folder is left as it was.
    ~SitePublisher();
    SitePublisher(const SitePublisher&) = delete;
    SitePublisher& operator=(const SitePublisher&) = delete;

    // A file of the new site, by its path from the site's root ("players/x.html"): each
    // path once. The file must be closed before the next is opened.
    std::unique_ptr<SiteFile> open(const std::string& path);
    // A whole file at once.
    void add(const std::string& path, std::string_view bytes);

    // Puts the new site in place (see above). Throws FileFault, with the folder as it was.
    void commit();

    // How many files of the new site differ from the folder's (known after commit()).
    std::size_t changedCount() const { return changed_; }

private:
    friend class SiteFile;
    struct Entry {
        std::string path;
        long staged = 0;  // its number in the temporary folder; 0: unchanged
    };
    std::unique_ptr<SiteFile> openEntry(const std::string& path);  // any path, unchecked
    std::FILE* makeStaged(std::size_t entry);  // a new numbered file in the temporary folder
    std::string stagedName(long number) const;
    void writeManifest();
    void removeTemporary() noexcept;

    std::string folder_, temporary_;
    std::vector<Entry> entries_;
    std::set<std::string> paths_;
    std::vector<std::string> previous_;  // the previous build's manifest
    long stagedCount_ = 0;
    std::size_t changed_ = 0;
    bool open_ = false;
};

}  // namespace boxtally::site
