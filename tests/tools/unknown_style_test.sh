#!/bin/sh
# The browser checks refuse a style that no style folder holds, as publish-series does: status 2
# and the styles there are named, before any browser starts, so that a misspelt style in the test
# lists fails the test (also where the browser is missing and the checks would be skipped). A refused
# run leaves no folder it made (OUTDIR and its settings folder), and what OUTDIR held before stays.
# Usage: unknown_style_test.sh FIXTURE.blw BROWSER-CHECK LAYOUT-CHECK PRINT-CHECK
set -u
fixture=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failed=0
# refused TOOL ARGS...: the tool with the style NOSUCH among its arguments.
refused() {
    tool=$(basename "$1")
    status=0
    "$@" >"$dir/log" 2>&1 || status=$?
    if [ "$status" != 2 ]; then
        echo "FAIL: $tool with the style NOSUCH ended with status $status, not 2"
        failed=1
    fi
    if ! grep -qF "$tool: no style NOSUCH; the styles are Classic, Default, Night" "$dir/log"; then
        echo "FAIL: $tool did not name the styles"
        failed=1
    fi
    if grep -q "passed" "$dir/log"; then
        echo "FAIL: $tool said a check passed"
        failed=1
    fi
    sed 's/^/    /' "$dir/log"
}
# made TOOL FOLDER: the folder a refused run was given, which it must not leave behind.
made() {
    if [ -e "$2" ]; then
        echo "FAIL: $1 refused, yet left $2 behind"
        failed=1
    fi
}
refused "$2" "$fixture" "$dir/browser" NOSUCH
made browser-check "$dir/browser"
refused "$3" "$fixture" "$dir/layout/wide" NOSUCH wide
made layout-check "$dir/layout"
mkdir "$dir/print"
echo "an earlier run's page" >"$dir/print/list.htm"
refused "$4" "$fixture" "$dir/print" NOSUCH "Competitor list.htm"
made print-check "$dir/print/settings"
if [ "$(cat "$dir/print/list.htm" 2>&1)" != "an earlier run's page" ]; then
    echo "FAIL: print-check refused, yet changed what its OUTDIR held"
    failed=1
fi
exit $failed
