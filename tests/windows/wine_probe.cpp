// A small Windows program that shows what the Wine harness passes through: the exit
// status, binary standard input and output, the current folder and files written.
//   wine_probe exit N      ends with status N
//   wine_probe bytes       writes CR LF, a lone LF, byte 26 and a lone CR to both outputs
//   wine_probe copy FILE   copies standard input to FILE, byte for byte
//   wine_probe folder      prints the current folder as Windows names it
//   wine_probe fail TEXT   prints TEXT on standard output and ends with status 3
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr char sample[] = "one\r\ntwo\nthree\x1A four\r";

int copyInput(const char* path) {
    _setmode(_fileno(stdin), _O_BINARY);
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return 2;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0;)
        std::fwrite(buffer, 1, got, file);
    return std::fclose(file) == 0 ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "exit") == 0) return std::atoi(argv[2]);
    if (argc == 2 && std::strcmp(argv[1], "bytes") == 0) {
        _setmode(_fileno(stdout), _O_BINARY);
        _setmode(_fileno(stderr), _O_BINARY);
        std::fwrite(sample, 1, sizeof sample - 1, stdout);
        std::fwrite(sample, 1, sizeof sample - 1, stderr);
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "copy") == 0) return copyInput(argv[2]);
    if (argc == 2 && std::strcmp(argv[1], "folder") == 0) {
        char folder[MAX_PATH];
        GetCurrentDirectoryA(MAX_PATH, folder);
        std::printf("%s\n", folder);
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "fail") == 0) {
        std::printf("%s\nsecond line\n", argv[2]);
        return 3;
    }
    std::fprintf(stderr, "usage: wine_probe exit N | bytes | copy FILE | folder | fail TEXT\n");
    return 64;
}
