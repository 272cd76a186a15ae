#!/usr/bin/env bash
# Builds boxtally and writes the report of the bundled 1992 season to AL_NL92.PRN.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build -DBOXTALLY_TESTS=OFF -DBOXTALLY_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)" --target boxtally boxtally-sample
build/boxtally --batch samples/season1992/AL_NL92 --output AL_NL92.PRN
echo "Report written to AL_NL92.PRN ($(wc -l < AL_NL92.PRN) lines)."
