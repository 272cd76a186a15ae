#!/usr/bin/env bash
# Runs a Windows program under Wine in a Wine prefix made for the tests, with no
# display, no first-run prompts (Mono, Gecko), no desktop menu entries and no debug
# chatter. The program's exit status, standard input, output and error come through
# unchanged. The prefix is made on first use (about ten seconds) and kept.
#
#   tools/wine-run.sh PROGRAM.exe [ARGUMENTS...]
#
# BOXTALLY_WINEPREFIX names the prefix folder (default: build-windows/wine-prefix).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${BOXTALLY_WINEPREFIX:-$root/build-windows/wine-prefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY

if ! command -v wine >/dev/null 2>&1; then
    echo "wine-run: Wine is not installed (tools/install-deps.sh wine64 wine)" >&2
    exit 1
fi

ready=$WINEPREFIX/.boxtally-ready
if [ ! -e "$ready" ]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    # Tests may start at the same time: one makes the prefix, the others wait for it.
    (
        flock 9
        if [ ! -e "$ready" ]; then
            wine wineboot --init >/dev/null 2>&1
            touch "$ready"
        fi
    ) 9>"$WINEPREFIX.lock"
fi
exec wine "$@"
