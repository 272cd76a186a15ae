// Setting an environment variable in a test, on Linux and under Wine alike.
#pragma once

#include <cstdlib>

namespace boxtally::testing {

inline void setEnvironment(const char* name, const char* value) {
#ifdef _WIN32
    ::_putenv_s(name, value);
#else
    ::setenv(name, value, 1);
#endif
}

}  // namespace boxtally::testing
