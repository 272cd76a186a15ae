#include "tests/test_support.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace boxtally::testing {

ScratchFolder::ScratchFolder(bool enter) {
    std::string pattern = (fs::temp_directory_path() / "boxtally-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    if (enter) {
        previous_ = fs::current_path();
        fs::current_path(path_);
    }
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    if (!previous_.empty()) fs::current_path(previous_, ignored);
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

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
    for (char c : text) result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return result + "'";
}

CommandResult runCommand(const std::string& commandLine, const fs::path& folder) {
    char outName[] = "/tmp/boxtally-out-XXXXXX";
    char errName[] = "/tmp/boxtally-err-XXXXXX";
    ::close(::mkstemp(outName));
    ::close(::mkstemp(errName));
    std::string full = "cd " + quoted(folder.string()) + " && ( " + commandLine +
                       " ) </dev/null >" + outName + " 2>" + errName;
    int raw = std::system(full.c_str());
    CommandResult result;
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = readFile(outName);
    result.err = readFile(errName);
    ::unlink(outName);
    ::unlink(errName);
    return result;
}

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

std::optional<std::string> unprivilegedPrefix(const fs::path& folder) {
    if (::geteuid() != 0) return std::string();
    const std::string prefix = "setpriv --reuid=nobody --regid=nogroup --clear-groups ";
    if (runCommand(prefix + "test -x " + quoted(boxtallyBinary()), folder).status != 0)
        return std::nullopt;
    return prefix;
}

void copySeason(const fs::path& fromBase, const fs::path& folder) {
    for (const char* extension : {".sts", ".stb", ".stp"}) {
        fs::path from = fromBase.string() + extension;
        fs::copy_file(from, folder / (fromBase.filename().string() + extension),
                      fs::copy_options::overwrite_existing);
        fs::permissions(folder / (fromBase.filename().string() + extension),
                        fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
    }
}

}  // namespace boxtally::testing
