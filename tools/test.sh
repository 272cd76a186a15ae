#!/usr/bin/env bash
# Checks the layout of the C++ (clang-format), runs each fuzzer for a bounded time, then
# the Windows tests (cross-built, run under Wine), then builds boxtally twice (plain, and
# with AddressSanitizer and UndefinedBehaviorSanitizer) and runs every test of both
# builds under CTest. Each part ends with a line saying how long it took.
set -euo pipefail
cd "$(dirname "$0")/.."
# The unit and end-to-end tests, the fuzzers, the manual page, completion, package and
# browser checks.
bash tools/install-deps.sh libgtest-dev googletest nlohmann-json3-dev tmux clang libclang-rt-14-dev \
    man-db bash-completion dpkg-dev lintian chromium clang-format default-jre-headless nodejs
command -v npm >/dev/null || bash tools/install-deps.sh npm
jobs=$(nproc)

# Each part says how long it took, for the README's figures.
part() {
    local name=$1 started=$SECONDS
    shift
    "$@"
    echo "== $name: $((SECONDS - started)) s"
}
# The league site's checks use the Nu HTML Checker and puppeteer-core, pinned in
# tests/site/package-lock.json, installed into the build folder (the program never needs
# them; the package's own download of a Java runtime is not run: Debian's serves).
site_tools() {
    mkdir -p build/site-tools
    cp tests/site/package.json tests/site/package-lock.json build/site-tools/
    (cd build/site-tools && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
}
plain_build() {
    cmake -S . -B build -DBOXTALLY_TESTS=ON -DBOXTALLY_BENCH=OFF >/dev/null
    site_tools
    cmake --build build -j"$jobs"
    (cd build && ctest --output-on-failure -j"$jobs")
}
sanitizer_build() {
    cmake -S . -B build-sanitize -DBOXTALLY_SANITIZE=ON -DBOXTALLY_TESTS=ON -DBOXTALLY_BENCH=OFF >/dev/null
    cmake --build build-sanitize -j"$jobs"
    (cd build-sanitize && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --output-on-failure -j"$jobs")
}

part "layout check" bash tools/format.sh --check
part "fuzzers" bash tools/fuzz.sh
part "Windows build and tests" bash tools/test-windows.sh
part "plain build and tests" plain_build
part "sanitizer build and tests" sanitizer_build
