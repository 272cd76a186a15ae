/*
 * Works out a season's page date from its files' modification times.
 */
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "platform/clock.h"
#include "platform/file_fault.h"
#include "site/site_model.h"

namespace boxtally::site {

std::int64_t seasonDate(const std::vector<std::string>& files) {
    // When sourceDateEpoch() gives a value, no file is looked at; with no files and none set, the
    // date is 0.
    if (const auto epoch = sourceDateEpoch()) return *epoch;
    std::int64_t newest = 0;
    for (const std::string& file : files) {
        struct stat status {};
        if (::stat(file.c_str(), &status) != 0) throw FileFault::fromErrno(errno, file);
        newest = std::max<std::int64_t>(newest, status.st_mtime);
    }
    return newest;
}

}  // namespace boxtally::site
