#!/usr/bin/env bash
# Builds the libFuzzer fuzzers with clang (in build-fuzz/) and runs each for a bounded
# time on its stored corpus: FUZZ_SECONDS each (default 30). A fault stops the script
# with the input that shows it in build-fuzz/crash-NAME-*: fix it, then keep the input
# in tests/fuzz/corpus/NAME/ so the unit tests replay it from then on.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-30}

CXX=clang++ cmake -S . -B build-fuzz -DBOXTALLY_FUZZ=ON -DBOXTALLY_BENCH=OFF >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target records_fuzzer template_fuzzer batch_fuzzer

declare -A max_len=([records]=4096 [template]=256 [batch]=48000)
for name in records template batch; do
    found=build-fuzz/corpus-$name  # new inputs go here; the stored corpus is only read
    mkdir -p "$found"
    echo "Fuzzing $name for ${seconds}s"
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        "build-fuzz/tests/fuzz/${name}_fuzzer" -max_total_time="$seconds" -timeout=20 -max_len="${max_len[$name]}" \
        -print_final_stats=1 -artifact_prefix="build-fuzz/crash-$name-" "$found" "tests/fuzz/corpus/$name" \
        2> "build-fuzz/$name.log" || { tail -n 60 "build-fuzz/$name.log"; exit 1; }
    grep -E "^stat::number_of_executed_units|^Done" "build-fuzz/$name.log" || true
done
