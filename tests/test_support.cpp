/*
 * Shared test helpers: scratch folders that are removed when they go away, whole-file reading and
 * writing in binary mode, running shell commands with both output streams captured, and listing or
 * snapshotting folders. The POSIX-only part covers privilege checks and counting a process's open
 * descriptors. The last group builds game, batting and pitching records byte by byte, with every
 * field a little-endian 16-bit word put by putInt16 and names blank-padded by blankPadded.
 */
#include "tests/test_support.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <vector>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace boxtally::testing {

namespace {

// A new folder of this process's own under the temporary folder.
fs::path madeScratchFolder() {
#ifdef _WIN32
    std::random_device seed;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // A name that is taken makes create_directory return false, so a collision just tries
        // another random name.
        fs::path path = fs::temp_directory_path() / ("boxtally-test-" + std::to_string(seed()));
        if (fs::create_directory(path)) return path;
    }
    throw std::runtime_error("no scratch folder could be made");
#else
    std::string pattern = (fs::temp_directory_path() / "boxtally-test-XXXXXX").string();
    // mkdtemp fills in the XXXXXX within the string's own buffer, so pattern then names the folder
    // it made.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    return pattern;
#endif
}

}  // namespace

ScratchFolder::ScratchFolder(bool enter) {
    path_ = madeScratchFolder();
    if (enter) {
        // The previous folder is saved only when entering; an empty previous_ tells the destructor
        // there is nothing to restore.
        previous_ = fs::current_path();
        fs::current_path(path_);
    }
}

// Errors are ignored so the destructor cannot throw. The working folder is restored before
// removal. Owner rights are added back on the folder itself so that a test which made it
// unreadable or unwritable does not stop remove_all.
ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    if (!previous_.empty()) fs::current_path(previous_, ignored);
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

// Folders are listed too, not only files, as in the theme test's "mine theme". An empty folder
// gives an empty string.
std::string ScratchFolder::listing() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path_))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : " ") + name;
    return text;
}

std::string readFile(const fs::path& path) {
    // Binary mode keeps \r\n bytes, which the standings comparisons depend on.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string quoted(const std::string& text) {
    std::string result = "'";
    // Each embedded quote closes the quoting, adds an escaped quote and reopens: it's becomes
    // 'it'\''s'.
    for (char c : text) result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return result + "'";
}

#ifndef _WIN32
// Commands run through the POSIX shell; the Windows tests run their programs from
// shell scripts under Wine instead.
CommandResult runCommand(const std::string& commandLine, const fs::path& folder) {
    // mkstemp creates each file, which keeps the name unique; the descriptor is closed at once
    // because the shell reopens it by name through the redirection.
    char outName[] = "/tmp/boxtally-out-XXXXXX";
    char errName[] = "/tmp/boxtally-err-XXXXXX";
    ::close(::mkstemp(outName));
    ::close(::mkstemp(errName));
    // The command sits in parentheses so the redirections cover all of it. Standard input from
    // /dev/null makes anything waiting for input see end of file.
    std::string full = "cd " + quoted(folder.string()) + " && ( " + commandLine +
                       " ) </dev/null >" + outName + " 2>" + errName;
    int raw = std::system(full.c_str());
    CommandResult result;
    // -1 when the shell did not exit normally, as when it was killed by a signal.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = readFile(outName);
    result.err = readFile(errName);
    ::unlink(outName);
    ::unlink(errName);
    return result;
}

#endif

fs::path sourceDir() {
    return BOXTALLY_SOURCE_DIR;
}
std::string boxtallyBinary() {
    return BOXTALLY_BINARY;
}
std::string sampleBinary() {
    return BOXTALLY_SAMPLE_BINARY;
}

std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        // Links are checked first because is_regular_file follows a link and would read its
        // target. recursive_directory_iterator does not descend through linked folders by default.
        if (entry.is_symlink()) {
            entries[name] = "<link to " + fs::read_symlink(entry.path()).string() + ">";
        } else if (entry.is_regular_file()) {
            entries[name] = readFile(entry.path());
        } else {
            entries[name] = entry.is_directory() ? "<folder>" : "<not a file>";
        }
    }
    return entries;
}

#ifndef _WIN32
std::optional<std::string> unprivilegedPrefix(const fs::path& folder) {
    // When not running as root, no prefix is needed. As root the run becomes nobody through
    // setpriv. If nobody cannot execute the binary, for example under a folder it cannot enter,
    // nullopt is returned.
    if (::geteuid() != 0) return std::string();
    const std::string prefix = "setpriv --reuid=nobody --regid=nogroup --clear-groups ";
    if (runCommand(prefix + "test -x " + quoted(boxtallyBinary()), folder).status != 0)
        return std::nullopt;
    return prefix;
}

#endif

#ifndef _WIN32
int filesOpenBy(int pid, const std::string& prefix) {
    int count = 0;
    std::error_code ignored;
    for (const auto& entry :
         fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ignored)) {
        // rfind(prefix, 0) == 0 tests whether the link target starts with prefix. If /proc cannot
        // be read, the error is ignored and the count stays 0.
        if (fs::read_symlink(entry.path(), ignored).string().rfind(prefix, 0) == 0) ++count;
    }
    return count;
}
#endif

void copySeason(const fs::path& fromBase, const fs::path& folder) {
    for (const char* extension : {".sts", ".stb", ".stp"}) {
        fs::path from = fromBase.string() + extension;
        fs::copy_file(from, folder / (fromBase.filename().string() + extension),
                      fs::copy_options::overwrite_existing);
        // Replacing the permissions with owner read and write makes every copy writable even when
        // the source was read-only.
        fs::permissions(folder / (fromBase.filename().string() + extension),
                        fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
    }
}

namespace {

// A record of the length whose every 16-bit word is `fill`, with the team and player
// names in their places (bytes 4 to 31).
std::string playerRecord(std::size_t length, std::string_view team, std::string_view player,
                         std::initializer_list<int> counts, int fill) {
    std::string record(length, '\0');
    // Only whole 16-bit words get fill, so a 47-byte record keeps a zero in byte 46.
    for (std::size_t at = 0; at + 1 < length; at += 2) putInt16(record, at, fill);
    record.replace(4, 12, blankPadded(team, 12));
    record.replace(16, 16, blankPadded(player, 16));
    std::size_t at = 32;
    for (int count : counts) {
        // Counts start at byte 32: a 56-byte batting record holds 12 of them and a 47-byte
        // pitching record 7 (bytes 32 to 45).
        if (at + 2 > length) throw std::invalid_argument("more counts than the record holds");
        putInt16(record, at, count);
        at += 2;
    }
    return record;
}

}  // namespace

std::string blankPadded(std::string_view text, std::size_t width) {
    // "Owls" at width 12 gains 8 blanks; a longer name is cut to 12 bytes.
    std::string padded(text.substr(0, width));
    padded.resize(width, ' ');
    return padded;
}

void putInt16(std::string& record, std::size_t offset, int value) {
    // Low byte first, and only the low 16 bits are kept: -1 writes 0xFF 0xFF, and 80000 keeps
    // 14464.
    record[offset] = static_cast<char>(value & 0xFF);
    record[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
}

std::string gameRecord(const GameSide& first, const GameSide& second, int fill) {
    std::string record(90, '\0');
    for (std::size_t at = 0; at < record.size(); at += 2) putInt16(record, at, fill);
    auto place = [&record](const GameSide& side, std::size_t at) {
        record.replace(at, 12, blankPadded(side.team, 12));
        putInt16(record, at + 12, side.runs);
        putInt16(record, at + 14, side.hits);
        putInt16(record, at + 16, side.errors);
    };
    // The first side fills bytes 4 to 21: its name in 4 to 15, then runs, hits and errors at 16,
    // 18 and 20. The second side fills 24 to 41. Bytes 42 to 89 keep the fill.
    place(first, 4);
    place(second, 24);
    return record;
}

std::string batterRecord(std::string_view team, std::string_view player,
                         std::initializer_list<int> counts, int fill) {
    return playerRecord(56, team, player, counts, fill);
}

std::string pitcherRecord(std::string_view team, std::string_view player,
                          std::initializer_list<int> counts, char decision, int fill) {
    std::string record = playerRecord(47, team, player, counts, fill);
    // The decision letter takes byte 46, the odd byte the fill skipped.
    record[46] = decision;
    return record;
}

}  // namespace boxtally::testing
