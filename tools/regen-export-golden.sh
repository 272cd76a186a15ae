#!/usr/bin/env bash
# Rewrites the golden exports (CSV, JSON, HTML) of the hand-made seasons in
# tests/fixtures/ from the current build. Read the diff before committing it.
set -euo pipefail
cd "$(dirname "$0")/.."
tool=$(realpath "${1:-build/tests/boxtally-export-tool}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Each case: season, batting mode, pitching mode.
cases="tiny:full:full tiny:leaders:none"
for case in $cases; do
    IFS=: read -r season batting pitching <<<"$case"
    cp tests/fixtures/$season.st? "$work/"
    (cd "$work" && SOURCE_DATE_EPOCH=1000000000 "$tool" "$season" out "$batting" "$pitching")
    golden="tests/fixtures/$season.$batting-$pitching"
    for part in standings batting pitching; do
        if [ -f "$work/out-$part.csv" ]; then cp "$work/out-$part.csv" "$golden-$part.csv"; fi
    done
    cp "$work/out.json" "$golden.json"
    cp "$work/out.html" "$golden.html"
    rm -f "$work"/out*
done
