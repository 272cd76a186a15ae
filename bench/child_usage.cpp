// Runs a command and reports what the kernel counted for it: CPU time in user and system
// mode over all its threads, and its peak resident memory. The benchmark driver runs
// every measured command through it because a child's peak includes the peak of the
// process it was started from: started straight from the Python driver, every command
// would show the driver's memory. This parent is small and linked statically.
//
//   child_usage REPORT PROGRAM [ARG...]
//
// runs PROGRAM with the standard streams given to child_usage and writes to REPORT one
// line: "USER_MICROSECONDS SYSTEM_MICROSECONDS PEAK_KILOBYTES EXIT_STATUS" (128 plus the
// signal number when a signal ended it). Exit status 127 when PROGRAM could not be run.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

extern char** environ;

namespace {

long long microseconds(const timeval& time) {
    return static_cast<long long>(time.tv_sec) * 1000000 + time.tv_usec;
}

int exitStatus(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return 128 + WTERMSIG(status);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: child_usage REPORT PROGRAM [ARG...]\n");
        return 2;
    }
    pid_t child = 0;
    const int failed = ::posix_spawnp(&child, argv[2], nullptr, nullptr, argv + 2, environ);
    if (failed != 0) {
        std::fprintf(stderr, "child_usage: %s: %s\n", argv[2], std::strerror(failed));
        return 127;
    }
    int status = 0;
    rusage usage{};
    while (::wait4(child, &status, 0, &usage) < 0) {
        if (errno != EINTR) {
            std::perror("child_usage: wait4");
            return 127;
        }
    }
    std::FILE* report = std::fopen(argv[1], "w");
    if (report == nullptr ||
        std::fprintf(report, "%lld %lld %ld %d\n", microseconds(usage.ru_utime),
                     microseconds(usage.ru_stime), usage.ru_maxrss, exitStatus(status)) < 0 ||
        std::fclose(report) != 0) {
        std::fprintf(stderr, "child_usage: %s: %s\n", argv[1], std::strerror(errno));
        return 127;
    }
    return 0;
}
