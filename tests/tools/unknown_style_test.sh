#!/bin/sh
# The browser checks refuse a style that no style folder holds, as publish-series does: status 2
# and the styles there are named, before any browser starts, so that a misspelt style in the test
# lists fails the test (also where the browser is missing and the checks would be skipped).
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
refused "$2" "$fixture" "$dir/browser" NOSUCH
refused "$3" "$fixture" "$dir/layout" NOSUCH wide
refused "$4" "$fixture" "$dir/print" NOSUCH "Competitor list.htm"
exit $failed
