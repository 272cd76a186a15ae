/*
 * Converts text between the program's narrow strings in the active ANSI code page and the UTF-16
 * the wide Windows calls take, and turns an error code into the system's message without trailing
 * line breaks, spaces or full stop.
 */
#include "platform/windows/windows_text.h"

namespace boxtally {

std::wstring wideFromNarrow(std::string_view text) {
    if (text.empty()) return {};
    // A first call with no buffer returns the length needed; the second fills it.
    int length =
        MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

std::string narrowFromWide(std::wstring_view text) {
    if (text.empty()) return {};
    int length = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr,
                                     0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), narrow.data(),
                        length, nullptr, nullptr);
    return narrow;
}

std::string systemMessage(DWORD error) {
    wchar_t* buffer = nullptr;
    DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring message = length > 0 ? std::wstring(buffer, length) : std::wstring();
    // The buffer came from FormatMessageW's own allocation and goes back through LocalFree.
    LocalFree(buffer);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                                message.back() == L' ' || message.back() == L'.')) {
        message.pop_back();
    }
    // A code the system has no text for, such as 12345, becomes "error 12345".
    if (message.empty()) return "error " + std::to_string(error);
    return narrowFromWide(message);
}

}  // namespace boxtally
