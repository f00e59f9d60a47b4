#!/bin/sh
# score-series and publish-series among files they did not make, run as the real programs:
#   - hidden files beside the file written that look like a temporary file (a user's
#     ".b.blw.backup", a dated copy ".b.blw.260517", ".b.bl~.before", another program's
#     ".page.htm.Ab12Cd") keep every byte after a save, a publish and a refused save of a read-only
#     file; what a killed save of these programs left beside it (their own mark) goes;
#   - another program holds the lock that every save takes in the folder and never lets go:
#     score-series ends within seconds, saying what it met, and saves all the same;
#   - in the temporary folder, the folder that a killed run of the tool left goes at its next run;
#     a folder of another tool, one of a run still going and one without the runs' mark stay.
# Usage: files_beside_test.sh SCORE_SERIES PUBLISH_SERIES FIXTURE.blw
set -eu
score=$1
publish=$2
fixture=$3
dir=$(mktemp -d)
trap 'chmod -R u+w "$dir"; rm -rf "$dir"' EXIT
mkdir "$dir/tmp" "$dir/w"
failed=0
fail() {
    echo "FAIL: $*"
    [ ! -f "$dir/log" ] || sed 's/^/    /' "$dir/log"
    failed=1
}
# run STATUS TOOL ARGS...: runs a tool in the series' folder with its own temporary folder.
run() {
    expected=$1
    shift
    status=0
    (cd "$dir/w" && TMPDIR="$dir/tmp" "$@") >"$dir/log" 2>&1 || status=$?
    [ "$status" = "$expected" ] || fail "$* ended with status $status, not $expected"
}
# hidden NAME...: puts each hidden file beside the series, holding a series, and a copy to compare.
hidden() {
    for name in "$@"; do
        cp "$fixture" "$dir/w/$name"
        cp "$fixture" "$dir/$name.kept"
    done
}
# kept NAME...: each hidden file is there with every byte.
kept() {
    for name in "$@"; do
        cmp -s "$dir/$name.kept" "$dir/w/$name" || fail "$name was removed or changed"
    done
}

cp "$fixture" "$dir/w/a.blw"
cp "$fixture" "$dir/w/b.blw"
lookalikes=".b.blw.backup .b.blw.260517 .b.bl~.before .b.blw.Ab12Cd .page.htm.before .page.htm.Ab12Cd"
# shellcheck disable=SC2086
hidden $lookalikes
echo half >"$dir/w/.b.blw.~keelmark~Ab12Cd"
echo half >"$dir/w/.page.htm.~keelmark~Ab12Cd"
run 0 "$score" a.blw b.blw
run 0 "$publish" a.blw page.htm
# shellcheck disable=SC2086
kept $lookalikes
[ ! -e "$dir/w/.b.blw.~keelmark~Ab12Cd" ] || fail "what a killed save left beside b.blw stays"
[ ! -e "$dir/w/.page.htm.~keelmark~Ab12Cd" ] || fail "what a killed publish left beside page.htm stays"

# A read-only series is refused, and the refused run changes nothing beside it either.
cp "$fixture" "$dir/w/ro.blw"
chmod 444 "$dir/w/ro.blw"
hidden .ro.bl~.before .ro.blw.backup
run 2 "$score" a.blw ro.blw
grep -qF "The previous version of the file is untouched" "$dir/log" || fail "the refusal did not tell"
kept .ro.bl~.before .ro.blw.backup
cmp -s "$fixture" "$dir/w/ro.blw" || fail "the read-only series was changed"

# The holder of the folder's lock: this shell, through an opening of the folder of its own.
echo "last week's scores" >"$dir/w/held.blw"
exec 8<"$dir/w"
flock -x 8
run 0 "$score" a.blw held.blw
exec 8<&-
grep -qF "Another program holds the folder of held.blw and has not let go of it in 2 seconds" "$dir/log" ||
    fail "score-series did not tell what it waited for"
grep -qxF "Answered: Yes (the default)" "$dir/log" || fail "score-series did not tell the answer it took"
grep -qF '"serevent"' "$dir/w/held.blw" || fail "held.blw was not saved all the same"

# Folders in the temporary folder: a killed run's (its mark free), another tool's, a run's still
# going (its mark held here), and a look-alike without the mark.
tool=$(basename "$score")
folder() {
    mkdir "$dir/tmp/$1"
    echo "[Remember]" >"$dir/tmp/$1/settings"
    [ "$2" = unmarked ] || : >"$dir/tmp/$1/.~keelmark~run"
}
folder "$tool-Ab12Cd" marked
folder "$(basename "$publish")-Ab12Cd" marked
folder "$tool-Live12" marked
folder "$tool-NoMrk1" unmarked
exec 9<"$dir/tmp/$tool-Live12/.~keelmark~run"
flock -x 9
run 0 "$score" a.blw b.blw
exec 9<&-
[ ! -e "$dir/tmp/$tool-Ab12Cd" ] || fail "the folder a killed run left stays"
for left in "$(basename "$publish")-Ab12Cd" "$tool-Live12" "$tool-NoMrk1"; do
    [ -f "$dir/tmp/$left/settings" ] || fail "$left was removed"
done
[ "$(ls -A "$dir/tmp" | wc -l)" = 3 ] || fail "the run left $(ls -A "$dir/tmp") in its temporary folder"
exit $failed
