# The whole-site checks of the league site, on the made-up league's site (ten seasons):
#   site_checks.sh html|links|browser FIXTURE_SITE_TOOL TOOLS_DIR
# html: the Nu HTML Checker (vnu.jar, one JVM) finds no error in any page; links: no
# broken internal link and nothing from elsewhere; browser: browser_checks.js in headless
# Chromium. TOOLS_DIR holds the npm packages (tools/test.sh installs them there from
# tests/site/package-lock.json); without them, or without java, node or chromium, the
# check is skipped (status 77). SITE_SCREENSHOTS=DIR keeps the browser's screenshots.
source "$(dirname "$0")/../test_lib.bash"
check=${1:?usage: $0 html|links|browser FIXTURE_SITE_TOOL TOOLS_DIR}
tool=$(absolute_path "${2:?}")
tools=$(absolute_path "${3:?}")
make_work_folder
"$tool" "$WORK/site" 10 60 || { fail "the site was not written"; finish; }

case $check in
html)
    require_commands java
    jar=$tools/node_modules/vnu-jar/build/dist/vnu.jar
    [ -f "$jar" ] || skip "no vnu.jar in $tools (tools/test.sh installs it)"
    if java -jar "$jar" --errors-only --skip-non-html "$WORK/site" 2>"$WORK/vnu.txt"; then
        pass "the HTML checker finds no error in $(find "$WORK/site" -name '*.html' | wc -l) pages"
    else
        head -40 "$WORK/vnu.txt"
        fail "the HTML checker found errors"
    fi
    ;;
links)
    require_commands python3
    if python3 "$ROOT/tests/site/check_links.py" "$WORK/site"; then pass "no broken link"; else fail "broken links"; fi
    ;;
browser)
    require_commands node
    [ -x /usr/bin/chromium ] || skip "no chromium"
    [ -d "$tools/node_modules/puppeteer-core" ] || skip "no puppeteer-core in $tools (tools/test.sh installs it)"
    if node "$ROOT/tests/site/browser_checks.js" "$tools" "$WORK/site" ${SITE_SCREENSHOTS:+"$SITE_SCREENSHOTS"}; then
        pass "the browser checks"
    else
        fail "the browser checks"
    fi
    ;;
esac
finish
