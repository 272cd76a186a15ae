// Small helpers shared by the tests: a scratch folder to work in, running the
// program, reading and writing whole files.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace boxtally::testing {

// A fresh folder, removed with everything in it when the object goes away.
// With enter true the process works inside it until then.
class ScratchFolder {
public:
    explicit ScratchFolder(bool enter = false);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    // Names of the files in the folder, sorted.
    std::string listing() const;

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

struct CommandResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs a shell command line in the folder; captures both output streams.
CommandResult runCommand(const std::string& commandLine, const std::filesystem::path& folder);

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& bytes);
std::string quoted(const std::string& text);

std::filesystem::path sourceDir();
std::string boxtallyBinary();
std::string sampleBinary();

// Every path under the folder: regular files with their bytes, links with their
// target, other entries by their kind.
std::map<std::string, std::string> snapshot(const std::filesystem::path& folder);

// Permissions do not bind the superuser: a run that must meet them is made as "nobody".
// The prefix of a command line that runs it so; empty when the tests already run
// unprivileged; nullopt when that cannot be arranged.
std::optional<std::string> unprivilegedPrefix(const std::filesystem::path& folder);

// Copies a season's three files (base name plus .sts, .stb, .stp) into the folder.
void copySeason(const std::filesystem::path& fromBase, const std::filesystem::path& folder);

}  // namespace boxtally::testing
