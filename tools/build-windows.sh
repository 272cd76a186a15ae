#!/usr/bin/env bash
# Cross-compiles boxtally for 64-bit Windows with MinGW-w64 into build-windows/,
# installing the cross compiler and GoogleTest's sources first when they are missing,
# and checks that the programs import only Windows system DLLs. Wine, for the tests,
# comes with tools/test-windows.sh.
#
#   tools/build-windows.sh [CMAKE_OPTIONS...]
set -euo pipefail
cd "$(dirname "$0")/.."
# googletest: its sources, built for Windows with the tests.
bash tools/install-deps.sh g++-mingw-w64-x86-64-posix googletest
jobs=${BOXTALLY_JOBS:-2}

cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=Release -DBOXTALLY_BENCH=OFF "$@" >/dev/null
cmake --build build-windows -j"$jobs"
# The programs built, not the Wine prefixes' own.
mapfile -t programs < <(find build-windows -path 'build-windows/wine-prefix*' -prune -o -name '*.exe' \
    -not -path '*/CMakeFiles/*' -print | sort)
bash tools/check-windows-imports.sh "${programs[@]}"
