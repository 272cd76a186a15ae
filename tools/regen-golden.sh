#!/usr/bin/env bash
# Rewrites the golden reports of the hand-made seasons in tests/fixtures/ from the
# current build. Read the diff before committing it.
set -euo pipefail
cd "$(dirname "$0")/.."
binary=$(realpath "${1:-build/boxtally}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Each case: season, batting mode, pitching mode.
cases="tiny:full:full tiny:leaders:leaders tiny:none:none tiny:full:none ties:full:full"
for case in $cases; do
    IFS=: read -r season batting pitching <<<"$case"
    cp tests/fixtures/$season.st? "$work/"
    (cd "$work" && SOURCE_DATE_EPOCH=1000000000 "$binary" --batch "$season" --quiet \
        --batting "$batting" --pitching "$pitching" --output out.PRN)
    cp "$work/out.PRN" "tests/fixtures/$season.$batting-$pitching.PRN"
done
