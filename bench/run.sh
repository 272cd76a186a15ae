#!/usr/bin/env bash
# The whole-program benchmarks: builds a Release boxtally when needed, makes the
# sample seasons, times boxtally against the plain Python tally, prints the table and
# keeps it in bench/results/<date>.txt. Options go to bench/measure.py (--quick: fewer runs).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/tools/install-deps.sh" hyperfine time python3 libbenchmark-dev

build="$root/build-bench"
mkdir -p "$build"
log="$build/bench-build.log"
if ! { [ -f "$build/CMakeCache.txt" ] ||
       cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBOXTALLY_TESTS=OFF -DBOXTALLY_BENCH=ON; } >"$log" 2>&1 ||
   ! cmake --build "$build" -j2 --target boxtally boxtally-sample boxtally_bench >>"$log" 2>&1; then
    tail -n 40 "$log"
    echo "bench/run.sh: the Release build failed (the whole log: $log)" >&2
    exit 1
fi

exec /usr/bin/python3 "$root/bench/measure.py" --build "$build" --work "$root/bench/work" \
    --results "$root/bench/results" "$@"
