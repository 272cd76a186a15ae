// Small helpers shared by the tests: a scratch folder to work in, running the
// program, reading and writing whole files, statistics records built byte by byte.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>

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

// How many files whose names begin with the prefix the process holds open (the targets
// of its descriptors: a file without a name shows as "FOLDER/#INODE (deleted)").
int filesOpenBy(int pid, const std::string& prefix);

// Copies a season's three files (base name plus .sts, .stb, .stp) into the folder.
void copySeason(const std::filesystem::path& fromBase, const std::filesystem::path& folder);

// ---- Statistics records built byte by byte, as the league's files hold them. The
// layout is written out here rather than taken from the decoders, so that the tests
// check it.

// The text cut or filled with blanks to the width.
std::string blankPadded(std::string_view text, std::size_t width);

// The value's low 16 bits at the offset, little-endian.
void putInt16(std::string& record, std::size_t offset, int value);

// One team's half of a game record.
struct GameSide {
    std::string_view team;
    int runs = 0, hits = 0, errors = 0;
};

// A game record (90 bytes): every 16-bit word holds `fill` but the teams' names
// (blank-padded to 12 bytes) and their runs, hits and errors.
std::string gameRecord(const GameSide& first, const GameSide& second, int fill = 0);

// A batting record (56 bytes): team (12 bytes) and player (16), blank-padded, then the
// counts given, in record order from at bats; every other 16-bit word holds `fill`.
std::string batterRecord(std::string_view team, std::string_view player,
                         std::initializer_list<int> counts = {}, int fill = 0);

// A pitching record (47 bytes): team and player as a batter's, the counts given in
// record order from the whole innings (thirds, runs, earned runs, hits, walks, strike
// outs), every other 16-bit word `fill`, and the decision letter in the last byte.
std::string pitcherRecord(std::string_view team, std::string_view player,
                          std::initializer_list<int> counts = {}, char decision = ' ',
                          int fill = 0);

}  // namespace boxtally::testing
