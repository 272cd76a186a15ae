#!/usr/bin/env bash
# The manual pages: man renders them without a warning, they have the sections a
# manual page is expected to have, and their NAME line is one whatis can read.
# Run as: bash man_pages.sh BOXTALLY_BINARY SAMPLE_BINARY (the binaries are not used).
source "$(dirname "$0")/../test_lib.bash"
require_commands man lexgrog groff

sections=(NAME SYNOPSIS DESCRIPTION OPTIONS ENVIRONMENT FILES "EXIT STATUS" EXAMPLES DIAGNOSTICS "SEE ALSO")
for page in boxtally boxtally-sample; do
    source=$ROOT/doc/$page.1
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$source" 2>&1 >/dev/null)
    expect_equal "man --warnings -l doc/$page.1" "$warnings" ""
    # Every section a manual page needs, in this order (a page may have more).
    headings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$source" 2>/dev/null |
        grep -E '^[A-Z][A-Z ]+$' | grep -Fx -f <(printf '%s\n' "${sections[@]}") | paste -sd '|')
    expect_equal "the sections of $page.1" "$headings" "$(IFS='|'; echo "${sections[*]}")"
    whatis=$(lexgrog "$source" 2>&1)
    [[ $whatis == "$source: \"$page - "?* ]] && pass "whatis line of $page.1" || fail "whatis: $whatis"
done

finish
