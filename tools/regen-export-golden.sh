#!/usr/bin/env bash
# Rewrites the golden exports (CSV, JSON, HTML) of the hand-made seasons in
# tests/fixtures/ with the current build's boxtally. Read the diff before committing it.
set -euo pipefail
cd "$(dirname "$0")/.."
boxtally=$(realpath "${1:-build/boxtally}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Each case: season, batting mode, pitching mode.
for case in tiny:full:full tiny:leaders:none; do
    IFS=: read -r season batting pitching <<<"$case"
    cp tests/fixtures/$season.st? "$work/"
    golden="tests/fixtures/$season.$batting-$pitching"
    for format in csv json html; do
        (cd "$work" && SOURCE_DATE_EPOCH=1000000000 "$boxtally" --batch "$season" --format $format \
            --batting "$batting" --pitching "$pitching" --quiet)
    done
    for part in standings batting pitching; do
        if [ -f "$work/$season-$part.csv" ]; then cp "$work/$season-$part.csv" "$golden-$part.csv"; fi
    done
    cp "$work/$season.json" "$golden.json"
    cp "$work/$season.html" "$golden.html"
    rm -f "$work"/*
done
