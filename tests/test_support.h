// Small helpers shared by the tests: a scratch folder to work in, running the
// program, reading and writing whole files.
#pragma once

#include <filesystem>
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

// Copies a season's three files (base name plus .sts, .stb, .stp) into the folder.
void copySeason(const std::filesystem::path& fromBase, const std::filesystem::path& folder);

}  // namespace boxtally::testing
