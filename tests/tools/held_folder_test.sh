#!/bin/sh
# score-series and publish-series, run as the real programs, while another program holds the lock
# that every save takes in the folder of the file it writes and does not let go: each ends within
# seconds, never waiting for the holder. score-series says what it met and saves all the same;
# publish-series refuses with the file's name and the reason, says "nothing was published" and
# never "written OK", and the page there keeps its bytes.
# Usage: held_folder_test.sh SCORE_SERIES PUBLISH_SERIES FIXTURE.blw
set -eu
score=$1
publish=$2
fixture=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/tmp" "$dir/w"
failed=0
fail() {
    echo "FAIL: $*"
    [ ! -f "$dir/log" ] || sed 's/^/    /' "$dir/log"
    failed=1
}
# run STATUS TOOL ARGS...: runs a tool in the series' folder, without the holder's lock in its hands,
# and gives up on it after a minute (a tool that waits for the holder would wait for ever).
run() {
    expected=$1
    shift
    status=0
    (cd "$dir/w" && TMPDIR="$dir/tmp" timeout 60 "$@") 9<&- >"$dir/log" 2>&1 || status=$?
    [ "$status" = "$expected" ] || fail "$* ended with status $status, not $expected"
}
told() {
    grep -qF "$1" "$dir/log" || fail "not told: $1"
}

cp "$fixture" "$dir/w/a.blw"
echo "last week's scores" >"$dir/w/b.blw"
echo "last week's page" >"$dir/w/page.htm"
# The holder: this shell, through its own opening of the folder.
exec 9<"$dir/w"
flock -x 9

run 0 "$score" a.blw b.blw
told "Another program holds the folder of b.blw and has not let go of it in 2 seconds"
told "Save the series all the same?"
grep -qF '"serevent"' "$dir/w/b.blw" || fail "b.blw was not saved"

run 1 "$publish" a.blw page.htm
told "Sharing Violation (another program holds its folder) $dir/w/page.htm"
told "publish-series: nothing was published"
if grep -qF "written OK" "$dir/log"; then
    fail "the refused page was told as written"
fi
[ "$(cat "$dir/w/page.htm")" = "last week's page" ] || fail "page.htm was changed"
[ "$(ls -A "$dir/w" | sort | tr '\n' ' ')" = "a.blw b.blw page.htm " ] ||
    fail "left beside the files: $(ls -A "$dir/w")"
exec 9<&-
exit $failed
