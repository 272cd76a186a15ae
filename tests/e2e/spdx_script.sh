#!/usr/bin/env bash
# tools/add-spdx.sh on a small git tree of its own: --check lists the source files
# without a licence identifier, a run puts one in each in the file's comment form and
# in the right line, leaves other and untracked files alone, keeps a script runnable,
# and a second run changes nothing.
# Run as: bash spdx_script.sh BOXTALLY_BINARY SAMPLE_BINARY (the binaries are not used).
source "$(dirname "$0")/../test_lib.bash"
require_commands git
make_work_folder
spdx() { bash "$ROOT/tools/add-spdx.sh" "$@"; }

id="SPDX-License-Identifier: MIT"
# File | its text before | after (printf formats; "=" : the same as before).
cases=(
    "main.cpp|// The entry.\nint x;\n|// $id\n// The entry.\nint x;\n"
    "console/screen.h|#pragma once\n|// $id\n#pragma once\n"
    "tools/run.sh|#!/usr/bin/env bash\n# Runs.\necho run\n|#!/usr/bin/env bash\n# $id\n# Runs.\necho run\n"
    "completion/x.bash|# Completes.\n|# $id\n# Completes.\n"
    "bench/m.py|#!/usr/bin/env python3\n# -*- coding: utf-8 -*-\n\"\"\"Doc.\"\"\"\n|#!/usr/bin/env python3\n# -*- coding: utf-8 -*-\n# $id\n\"\"\"Doc.\"\"\"\n"
    "bench/plain.py|\"\"\"Doc.\"\"\"\n|# $id\n\"\"\"Doc.\"\"\"\n"
    "tests/checks.js|// Checks.\n|// $id\n// Checks.\n"
    "site/style.css|body { margin: 0; }\n|/* $id */\nbody { margin: 0; }\n"
    "cmake/Install.cmake|include(X)\n|# $id\ninclude(X)\n"
    "CMakeLists.txt|project(p)\n|# $id\nproject(p)\n"
    "tests/CMakeLists.txt|add_test()|# $id\nadd_test()"
    "empty.h||// $id\n"
    "done.cpp|// $id\n// Has one.\n|="
    "done.sh|#!/bin/sh\n# $id\n|="
    "README.md|# boxtally\n|="
    "notes.txt|text\n|="
    "season/A.sts|data\n|="
)
tree=$WORK/tree
mkdir "$tree"
git -C "$tree" init -q
for row in "${cases[@]}"; do
    IFS='|' read -r path before _ <<<"$row"
    mkdir -p "$tree/$(dirname "$path")"
    printf "$before" >"$tree/$path"
done
chmod +x "$tree/tools/run.sh"
git -C "$tree" add .
printf 'int untracked;\n' >"$tree/untracked.cpp"

missing=$(spdx --check "$tree" | sed -n 's/^no licence identifier: //p' | LC_ALL=C sort | paste -sd ' ')
spdx --check "$tree" >/dev/null && fail "--check passes a tree that lacks identifiers"
expected=$(for row in "${cases[@]}"; do
    IFS='|' read -r path _ after <<<"$row"
    [ "$after" = "=" ] || echo "$path"
done | LC_ALL=C sort | paste -sd ' ')
expect_equal "--check lists the files without one" "$missing" "$expected"

spdx "$tree" >/dev/null || fail "add-spdx.sh failed"
for row in "${cases[@]}"; do
    IFS='|' read -r path before after <<<"$row"
    [ "$after" = "=" ] && after=$before
    expect_equal "$path" "$(od -c "$tree/$path")" "$(printf "$after" | od -c)"
done
expect_equal "the untracked file" "$(cat "$tree/untracked.cpp")" "int untracked;"
[ -x "$tree/tools/run.sh" ] && pass "the script stays executable" || fail "the script lost its x bit"

snapshot() { (cd "$tree" && find . -path ./.git -prune -o -type f -exec md5sum {} + | LC_ALL=C sort); }
first=$(snapshot)
spdx "$tree" >/dev/null || fail "the second run failed"
expect_equal "a second run changes nothing" "$(snapshot)" "$first"
spdx --check "$tree" >/dev/null && pass "--check passes afterwards" || fail "--check fails afterwards"

finish
