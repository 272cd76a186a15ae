#!/usr/bin/env bash
# The Windows tests: cross-builds (tools/build-windows.sh), then runs the Windows
# programs under Wine with CTest: the import check, the unit tests on a console of
# their own, the Wine harness checks and the console demo in a tmux pane. Wine runs in
# a prefix made for the tests in build-windows/wine-prefix (made on first use).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh g++-mingw-w64-x86-64-posix wine64 wine tmux
bash tools/build-windows.sh
(cd build-windows && ctest --output-on-failure)
