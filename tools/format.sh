#!/usr/bin/env bash
# Formats the project's C++ with clang-format (the layout in .clang-format), or with
# --check only says which files the formatter would change (exit 1 when any).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh clang-format
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--check" ]; then
    clang-format --dry-run --Werror "${files[@]}"
    echo "formatting: ${#files[@]} files as .clang-format lays them out"
else
    clang-format -i "${files[@]}"
fi
