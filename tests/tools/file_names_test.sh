#!/bin/sh
# score-series with file names as the system gives them (UTF-8, or bytes that are no UTF-8, or a
# blank at either end): each series is found under its name and the scored series is made under
# exactly the name typed, nothing else beside it; and a series that is not there is named in the
# tool's messages in UTF-8, with the very bytes typed where they are UTF-8, so that the terminal shows
# the name as the user wrote it (a byte that is no UTF-8 as U+0081 and its Windows-1252 character).
# Usage: file_names_test.sh SCORE_SERIES FIXTURE.blw
set -eu
tool=$1
fixture=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# 125 two-byte letters, "r" and ".blw": the longest name a folder takes, 255 bytes.
long=$(i=0; while [ $i -lt 125 ]; do printf 'é'; i=$((i + 1)); done)r.blw
failed=0
while IFS='|' read -r in out told; do
    told=${told:-$in}
    rm -rf "$dir/in" "$dir/out"
    mkdir "$dir/in" "$dir/out"
    cp "$fixture" "$dir/in/$in"
    if ! "$tool" "$dir/in/$in" "$dir/out/$out" >"$dir/log" 2>&1; then
        echo "FAIL: score-series \"$in\" \"$out\" ended with an error:"
        cat "$dir/log"
        failed=1
        continue
    fi
    made=$(ls -A "$dir/out")
    if [ "$made" != "$out" ]; then
        echo "FAIL: score-series \"$in\" \"$out\" made \"$made\""
        failed=1
    fi
    status=0
    "$tool" "$dir/gone/$in" "$dir/out/$out" >"$dir/log" 2>&1 || status=$?
    if [ "$status" != 2 ] || ! LC_ALL=C grep -qF -- "score-series: cannot load $dir/gone/$told" "$dir/log"; then
        echo "FAIL: score-series \"gone/$in\" ended with status $status and told, not naming it as typed:"
        cat "$dir/log"
        failed=1
    fi
    if ! iconv -f UTF-8 -t UTF-8 "$dir/log" >/dev/null 2>&1; then
        echo "FAIL: score-series \"gone/$in\" told something that is not UTF-8"
        failed=1
    fi
done <<NAMES
café.blw|résultat.blw
Régates d'été.blw|Régates d'été (classement).blw
Ærø Øresund.blw|ÆRØ.BLW
$long|$long
$(printf 'r\351sultat.blw')|$(printf 'R\351gates d\047\351t\351.blw')|$(printf 'r\302\201\303\251sultat.blw')
Łódź.blw|$(printf 'Rene\314\201e.blw')
NAMES

# A name is used as given, typed in the series' folder: " e.blw" is made beside e.blw, and
# "e.blw " is no series file's name (it lacks the extension), so nothing is saved; e.blw keeps every
# byte.
rm -rf "$dir/out"
mkdir "$dir/out"
echo "e.blw of the user" >"$dir/out/e.blw"
cd "$dir/out"
while IFS='|' read -r out expected made; do
    status=0
    "$tool" "$fixture" "$out" >"$dir/log" 2>&1 || status=$?
    if [ "$status" != "$expected" ] || [ "$(cat e.blw)" != "e.blw of the user" ] || [ "$(ls -A | paste -sd/ -)" != "$made" ]; then
        echo "FAIL: score-series \"$out\" ended with status $status, leaving $(ls -A | paste -sd/ -):"
        cat "$dir/log"
        failed=1
    fi
done <<NAMES
e.blw |2|e.blw
 e.blw|0| e.blw/e.blw
NAMES
cd "$dir"
exit $failed
