// Names for the run's own files and folders: random letters after a prefix, the file
// or folder created exclusively and the name tried again while it is taken.
#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>

namespace boxtally {

// `length` characters of a-z and 0-9 (the file system ignores letter case).
std::string uniqueNameLetters(std::size_t length = 6);

// Calls create(prefix + letters), which makes the file or folder exclusively, until a
// name was free: the name made, or nothing with GetLastError() telling why not.
template <typename Create>
std::optional<std::string> createUnique(const std::string& prefix, Create create) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = prefix + uniqueNameLetters();
        if (create(name)) return name;
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return std::nullopt;
    }
    SetLastError(ERROR_FILE_EXISTS);
    return std::nullopt;
}

}  // namespace boxtally
