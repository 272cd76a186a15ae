# The season's web page in a real browser (headless Chromium): the page loads, its
# tables are there, a name with markup shows as text, and clicking a column header
# sorts the table. Skipped (status 77) when Chromium is not installed.
source "$(dirname "$0")/../test_lib.bash"
BOXTALLY=$(absolute_path "${1:?usage: $0 BOXTALLY_BINARY SAMPLE_BINARY}")
browser=$(command -v chromium || command -v chromium-browser) || skip "no chromium"
make_work_folder
cd "$WORK" || exit 1

# The tiny season with one more Owls batter, named <i>x</i>: 4 at-bats, 1 hit.
cp "$ROOT/tests/fixtures/tiny".st? .
{
    printf '\0\0\0\0%-12s%-16s' Owls '<i>x</i>'
    printf '\x04\0\0\0\x01\0'
    head -c 18 /dev/zero
} >>tiny.stb

"$BOXTALLY" --batch tiny --format html --output page.html --quiet || {
    fail "the page was not written"
    finish
}

cp "$ROOT/tests/e2e/html_export_checks.js" checks.js
cat >check.html <<'PAGE'
<!DOCTYPE html>
<html><head><meta charset="utf-8"><script src="checks.js"></script></head>
<body><pre id="result">NOT RUN</pre>
<iframe id="page" src="page.html" onload="runChecks(this, document.getElementById('result'))"></iframe>
</body></html>
PAGE

# File pages may read each other only with --allow-file-access-from-files.
dom=$(timeout 120 "$browser" --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
    --disable-background-networking --disable-component-update --disable-sync \
    --user-data-dir="$WORK/profile" --allow-file-access-from-files --virtual-time-budget=10000 \
    --dump-dom "file://$WORK/check.html" 2>/dev/null)
result=$(sed -n '/<pre id="result">/,/<\/pre>/p' <<<"$dom" | sed -e 's/<[^>]*>//g' \
    -e 's/&lt;/</g' -e 's/&gt;/>/g' -e 's/&quot;/"/g' -e 's/&amp;/\&/g')
echo "$result"
grep -q '^DONE$' <<<"$result" || fail "the checks did not run"
# The page's own checks printed their lines; each failure among them counts here.
FAILURES=$((FAILURES + $(grep -c '^FAIL' <<<"$result")))
finish
