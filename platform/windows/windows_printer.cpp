/*
 * Hands a finished report to a printer in one of two ways. printOnDefaultPrinter asks the spooler
 * for the default printer and writes the bytes in 64 KB chunks inside one raw document and page,
 * aborting the job if any step fails. printThroughCommand feeds the report to a child process from
 * a self-deleting scratch file and collects its output in a second one, read back only on a
 * nonzero exit status.
 */
#include "platform/windows/windows_printer.h"

#include <windows.h>
#include <winspool.h>

#include <algorithm>
#include <vector>

#include "platform/file_fault.h"
#include "platform/spooler_chatter.h"
#include "platform/windows/windows_text.h"

namespace boxtally {

namespace {

// A handle closed on every way out.
template <typename Close> class Owned {
public:
    Owned(HANDLE handle, Close close) : handle_(handle), close_(close) {}
    ~Owned() {
        // Both null and INVALID_HANDLE_VALUE count as no handle, since some Windows calls return
        // one and some the other.
        if (handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE) close_(handle_);
    }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
    Close close_;
};

// Reads GetLastError() itself, so it must be called before any other system call can replace the
// code.
FileFault spoolerFault(const std::string& printer, const char* step) {
    return FileFault("Printer fault: printer (" + printer + ") " + step + ": " +
                     systemMessage(GetLastError()));
}

// A file in the temporary folder that goes away with its last handle, inheritable so
// that a child process can have it as standard input or output.
HANDLE inheritableScratchFile(const std::string& what) {
    wchar_t folder[MAX_PATH + 1];
    wchar_t name[MAX_PATH + 1];
    if (GetTempPathW(MAX_PATH + 1, folder) == 0 || GetTempFileNameW(folder, L"btx", 0, name) == 0) {
        throw FileFault("Printer fault: " + what +
                        ": no temporary file: " + systemMessage(GetLastError()));
    }
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    // GetTempFileNameW has already made an empty file under that name; CREATE_ALWAYS reopens it
    // with delete-on-close so it goes with the last handle.
    HANDLE file = CreateFileW(
        name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        &inheritable, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // Saved first because DeleteFileW, which removes the empty file, would replace the code.
        DWORD error = GetLastError();
        DeleteFileW(name);
        throw FileFault("Printer fault: " + what + ": no temporary file: " + systemMessage(error));
    }
    return file;
}

void writeWhole(HANDLE file, std::string_view bytes, const std::string& what) {
    while (!bytes.empty()) {
        // At most 1 MB per WriteFile; a write of zero bytes counts as failure so the loop cannot
        // spin.
        DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) {
            throw FileFault("Printer fault: " + what + ": " + systemMessage(GetLastError()));
        }
        bytes.remove_prefix(written);
    }
}

// What the command said (its first 2 KB), on one line.
std::string commandOutput(HANDLE file) {
    SetFilePointer(file, 0, nullptr, FILE_BEGIN);
    char text[2048];
    DWORD got = 0;
    if (!ReadFile(file, text, sizeof text, &got, nullptr)) return {};
    return chatterAsOneLine(std::string_view(text, got));
}

}  // namespace

std::string commandProgram(const std::string& commandLine) {
    std::size_t start = commandLine.find_first_not_of(" \t");
    if (start == std::string::npos) return {};
    // A quoted program runs to the closing quote: "my lp" -x gives my lp; with no closing quote,
    // the rest of the line.
    if (commandLine[start] == '"') {
        std::size_t end = commandLine.find('"', start + 1);
        return commandLine.substr(start + 1,
                                  end == std::string::npos ? std::string::npos : end - start - 1);
    }
    // Unquoted, up to the first space or tab; with none, npos minus start still reaches the end
    // because substr clamps the count.
    return commandLine.substr(start, commandLine.find_first_of(" \t", start) - start);
}

void printOnDefaultPrinter(std::string_view report, const std::string& documentName) {
    DWORD length = 0;
    GetDefaultPrinterW(nullptr, &length);
    std::wstring wideName(length, L'\0');
    if (length == 0 || !GetDefaultPrinterW(wideName.data(), &length)) {
        throw FileFault("Printer not available (no default printer)");
    }
    wideName.resize(length > 0 ? length - 1 : 0);  // the count took in the final null
    const std::string name = narrowFromWide(wideName);

    HANDLE opened = nullptr;
    if (!OpenPrinterW(wideName.data(), &opened, nullptr))
        throw spoolerFault(name, "could not be opened");
    Owned printer(opened, ClosePrinter);
    std::wstring document = wideFromNarrow(documentName);
    wchar_t raw[] = L"RAW";
    DOC_INFO_1W job{document.data(), nullptr, raw};
    if (StartDocPrinterW(printer.get(), 1, reinterpret_cast<BYTE*>(&job)) == 0) {
        throw spoolerFault(name, "refused the job");
    }
    // written carries a failure through each step so the job is aborted once, below, whichever
    // call failed.
    bool written = StartPagePrinter(printer.get()) != FALSE;
    while (written && !report.empty()) {
        DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(report.size(), 1 << 16));
        DWORD count = 0;
        written = WritePrinter(printer.get(), const_cast<char*>(report.data()), chunk, &count) &&
                  count > 0;
        if (written) report.remove_prefix(count);
    }
    if (!written || !EndPagePrinter(printer.get()) || !EndDocPrinter(printer.get())) {
        // Built before AbortPrinter, whose calls could replace the error code spoolerFault reads.
        FileFault fault = spoolerFault(name, "failed during the job");
        AbortPrinter(printer.get());
        throw fault;
    }
}

void printThroughCommand(std::string_view report, const std::string& commandLine) {
    const std::string program = commandProgram(commandLine);
    const std::string what = "printer (" + program + ")";
    Owned input(inheritableScratchFile(what), CloseHandle);
    writeWhole(input.get(), report, what);
    // Rewound so the child, which shares this handle's file position, reads from the first byte.
    SetFilePointer(input.get(), 0, nullptr, FILE_BEGIN);
    Owned output(inheritableScratchFile(what), CloseHandle);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input.get();
    startup.hStdOutput = output.get();
    startup.hStdError = output.get();
    std::wstring line = wideFromNarrow(commandLine);  // CreateProcessW may write into it
    PROCESS_INFORMATION started{};
    // TRUE passes the inheritable scratch handles on; CREATE_NO_WINDOW keeps a console program
    // from opening a window.
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                        nullptr, &startup, &started)) {
        DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            throw FileFault::of("Printer not available (no such command)", program);
        }
        throw FileFault::of("Printer not available (" + systemMessage(error) + ")", program);
    }
    Owned process(started.hProcess, CloseHandle);
    CloseHandle(started.hThread);
    WaitForSingleObject(process.get(), INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.get(), &status);
    if (status == 0) return;
    // On success the output file is never read and disappears when output closes.
    std::string said = commandOutput(output.get());
    throw FileFault("Printer fault: " + what + " failed (exit status " + std::to_string(status) +
                    ")" + (said.empty() ? "" : ": " + said));
}

}  // namespace boxtally
