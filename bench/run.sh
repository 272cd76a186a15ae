#!/usr/bin/env bash
# The whole-program benchmarks: builds a Release boxtally and the bench's programs in
# build-bench/, makes the seasons under bench/work/ (once; several GB), measures boxtally
# against the read-and-sum loop and the tuned hash-table tally, prints the table with the
# targets and keeps it in bench/results/<date>.txt. Options go to bench/measure.py
# (--quick: fewer runs, no micro-benchmarks). Run it on a quiet machine.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/tools/install-deps.sh" python3 libbenchmark-dev

build="$root/build-bench"
mkdir -p "$build"
log="$build/bench-build.log"
targets=(boxtally boxtally-sample tally_reference read_sum child_usage)
if ! { cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBOXTALLY_TESTS=OFF \
           -DBOXTALLY_BENCH=ON &&
       cmake --build "$build" -j2 --target "${targets[@]}"; } >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "bench/run.sh: the Release build failed (the whole log: $log)" >&2
    exit 1
fi
# The micro-benchmarks are optional: measure.py notes it when they did not build.
cmake --build "$build" -j2 --target boxtally_bench >>"$log" 2>&1 ||
    rm -f "$build/bench/boxtally_bench"

exec /usr/bin/python3 "$root/bench/measure.py" --build "$build" --work "$root/bench/work" \
    --results "$root/bench/results" "$@"
