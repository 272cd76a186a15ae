// The file layer's tests work in a fresh folder of their own under the system's folder
// for temporary files, entered while the test runs and removed with all in it after;
// and they read the message of the fault an action throws.
#pragma once

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/file_fault.h"

namespace boxtally::windows_testing {

// The message of the FileFault that `action` throws; "" when it throws none.
template <typename Action> std::string faultOf(Action action) {
    try {
        action();
    } catch (const FileFault& fault) {
        return fault.what();
    }
    return "";
}

class ScratchFolder {
public:
    ScratchFolder() : previous_(std::filesystem::current_path()) {
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        for (unsigned n = GetCurrentProcessId();; ++n) {
            path_ = base / ("boxtally-test-" + std::to_string(n));
            if (std::filesystem::create_directory(path_)) break;
        }
        std::filesystem::current_path(path_);
    }
    ~ScratchFolder() {
        std::filesystem::current_path(previous_);
        // A test may leave a file read-only, which Windows will not remove.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path_))
            SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

// The folders a file needs are made with it.
inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The names in the folder, sorted.
inline std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace boxtally::windows_testing
