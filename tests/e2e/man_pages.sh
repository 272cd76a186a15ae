#!/usr/bin/env bash
# The manual pages: man renders them without a warning, they have the sections a
# manual page is expected to have, and their NAME line is one whatis can read.
# Run as: bash man_pages.sh BOXTALLY_BINARY SAMPLE_BINARY (the binaries are not used).
set -u
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
for tool in man lexgrog groff; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool is not installed"
        exit 77
    fi
done
failures=0
pass() { echo "ok: $1"; }
fail() {
    echo "FAIL: $1"
    failures=$((failures + 1))
}
same() { if [ "$2" = "$3" ]; then pass "$1"; else fail "$1: '$2', expected '$3'"; fi; }

# boxtally(1) has a section on the season exports after FILES; the sample tool has none.
before="NAME|SYNOPSIS|DESCRIPTION|OPTIONS|ENVIRONMENT|FILES"
after="EXIT STATUS|EXAMPLES|DIAGNOSTICS|SEE ALSO"
declare -A sections=([boxtally]="$before|EXPORTS|$after" [boxtally-sample]="$before|$after")
for page in boxtally boxtally-sample; do
    source=$root/doc/$page.1
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$source" 2>&1 >/dev/null)
    same "man --warnings -l doc/$page.1" "$warnings" ""
    headings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$source" 2>/dev/null |
        grep -E '^[A-Z][A-Z ]+$' | paste -sd '|')
    same "the sections of $page.1" "$headings" "${sections[$page]}"
    whatis=$(lexgrog "$source" 2>&1)
    [[ $whatis == "$source: \"$page - "?* ]] && pass "whatis line of $page.1" || fail "whatis: $whatis"
done

echo "$failures failed"
[ "$failures" -eq 0 ]
