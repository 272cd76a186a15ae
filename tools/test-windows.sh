#!/usr/bin/env bash
# The Windows tests: builds the Linux programs the Windows ones are compared with (in
# build/, the test command's plain build), cross-builds (tools/build-windows.sh), then
# runs the Windows programs under Wine with CTest: the import check, the unit tests on a
# console of their own, the batch reports and exports against the Linux build's, the
# session and the console in a tmux pane, the printer. Wine runs in a prefix made for
# the tests in build-windows/wine-prefix (made on first use).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh g++-mingw-w64-x86-64-posix wine64 wine tmux libgtest-dev nlohmann-json3-dev unzip python3
jobs=$(nproc)
cmake -S . -B build -DBOXTALLY_TESTS=ON -DBOXTALLY_BENCH=OFF >/dev/null
cmake --build build -j"$jobs" --target boxtally boxtally-sample
bash tools/build-windows.sh -DBOXTALLY_LINUX_BUILD="$PWD/build"
# The Windows tests, which the zip's build leaves out.
cmake --build build-windows -j"$jobs"
(cd build-windows && ctest --output-on-failure)
