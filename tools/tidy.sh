#!/usr/bin/env bash
# Runs clang-tidy with the project's checks (.clang-tidy) over the given C++ files, or
# over every source file of the program (not the tests) when none are given.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh clang-tidy
cmake -S . -B build-tidy -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DBOXTALLY_TESTS=OFF -DBOXTALLY_BENCH=OFF >/dev/null
if [ $# -eq 0 ]; then
    mapfile -t files < <(git ls-files 'platform/*.cpp' 'sort/*.cpp' 'reports/*.cpp' 'console/*.cpp' \
        'sample/*.cpp' 'tools/*.cpp' |
        grep -v '^platform/windows/')
    set -- "${files[@]}"
fi
clang-tidy -p build-tidy --quiet "$@"
