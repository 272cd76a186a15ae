#!/usr/bin/env bash
# Builds boxtally and starts the interactive session on the bundled 1992 season in
# build/demo/, with the file name field pre-filled from BOXTALLY.CMD.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build -DBOXTALLY_TESTS=OFF -DBOXTALLY_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)" --target boxtally >/dev/null
mkdir -p build/demo
cp samples/season1992/AL_NL92.st? build/demo/
cd build/demo
echo AL_NL92 > BOXTALLY.CMD
exec ../boxtally "$@"
