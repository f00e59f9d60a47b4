#!/bin/sh
# publish-series as its user meets it, run as the real program in a temporary folder of its own:
#   - a template whose page needs a window (the team rankings, the nation tables), by its path or
#     named as in the Publish menu: the window is named, nothing is published, the status is 1 (no
#     abort), and the run leaves nothing behind, in the temporary folder or beside OUT;
#   - a template name that no template folder holds: status 2, and OUT stays as it was;
#   - a style name that no style folder holds: status 2, the styles there are named, and OUT stays
#     as it was; a style named in other capitals is the style of that name, put into the page;
#   - OUT that is a series file (another series, the series being published, a series saved under
#     a page's name, a link to a series): refused, nothing published, status 1, and the series file
#     (and the link) exactly as they were;
#   - OUT a link whose text leads through a linked folder and "..", to a series (with or without an
#     extension): refused, as the system follows the link;
#   - OUT with a blank at its start or its end: that file is written, the one without the blank is
#     not, and the run says "written OK" of it alone; KM_UPDATE_GOLDEN=1 never writes a golden page
#     over a series;
#   - OUT that cannot be written: the reason and then, apart from it, the name; so too while
#     another program holds the lock that saves take in OUT's folder and never lets go: refused
#     within seconds, never told as written, and the page there keeps its bytes;
#   - OUT /dev/stdout, appended to a log or into a pipe: the page is added to the log, whose lines
#     stay, or comes through the pipe;
#   - a series and a page with accented names, names beyond Windows-1252 and a name of bytes that
#     are no UTF-8: every message reaches the terminal in UTF-8, the names in it as the system
#     spells them (a byte that is no UTF-8 as U+0081 and its Windows-1252 character).
# Usage: publish_series_tool_test.sh PUBLISH_SERIES FIXTURE.blw
set -eu
tool=$1
fixture=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/tmp" "$dir/out"
failed=0
fail() {
    echo "FAIL: $*"
    [ ! -f "$dir/log" ] || sed 's/^/    /' "$dir/log"
    failed=1
}
# run STATUS ARGS...: runs the tool with its own temporary folder; the log holds what it told.
run() {
    expected=$1
    shift
    status=0
    TMPDIR="$dir/tmp" "$tool" "$@" >"$dir/log" 2>&1 || status=$?
    if [ "$status" != "$expected" ]; then
        fail "publish-series $* ended with status $status, not $expected"
    fi
    if [ -n "$(ls -A "$dir/tmp")" ]; then
        fail "publish-series $* left $(ls -A "$dir/tmp") in its temporary folder"
        rm -rf "${dir:?}/tmp/"*
    fi
}
told() {
    grep -qF -- "$1" "$dir/log" || fail "publish-series did not tell \"$1\""
}

while IFS='|' read -r template window; do
    run 1 "$fixture" "$dir/out/page.htm" "$template"
    told "This program shows no windows; not opened: $window"
    told "publish-series: nothing was published"
    if [ -n "$(ls -A "$dir/out")" ]; then
        fail "\"$template\" left $(ls -A "$dir/out") beside OUT"
    fi
done <<TEMPLATES
$(dirname "$tool")/templates/Team rankings.htm|WinSaveTeamToHTML
Nat standings.htm|WinPublishNations
Nat placings.htm|WinPublishNations
Nat results.htm|WinPublishNations
NAT LEADERBOARD.HTM|WinPublishNations
TEMPLATES

echo "an earlier page" >"$dir/out/page.htm"
run 2 "$fixture" "$dir/out/page.htm" "No such list.htm"
told "publish-series: no template No such list.htm in "
[ "$(cat "$dir/out/page.htm")" = "an earlier page" ] || fail "a missing template changed OUT"

run 2 "$fixture" "$dir/out/page.htm" --style "No such style"
told "publish-series: no style No such style; the styles are Classic, Default, Night"
[ "$(cat "$dir/out/page.htm")" = "an earlier page" ] || fail "an unknown style changed OUT"
run 0 "$fixture" "$dir/out/page.htm" --style night
grep -qF "Light text on a dark background" "$dir/out/page.htm" || fail "--style night did not put Night into the page"

# refused SERIES OUT: publishing SERIES to OUT is refused, and OUT keeps every byte (a link stays a
# link to the same file).
refused() {
    before=$(stat -c '%F %i %s %y' "$2")
    cat "$2" >"$dir/before"
    run 1 "$1" "$2"
    told "is a series file: a page is never written over a series. Choose another file name."
    told "publish-series: nothing was published"
    [ "$(stat -c '%F %i %s %y' "$2" 2>&1)" = "$before" ] || fail "publishing $1 to $2 changed or removed it"
    cmp -s "$dir/before" "$2" || fail "publishing $1 to $2 changed its bytes"
    rm -f "$dir/before"
}
mkdir "$dir/series"
cp "$fixture" "$dir/series/a.blw"
cp "$fixture" "$dir/series/b.blw"
printf '"serevent","Another series","",""\r\n' >>"$dir/series/b.blw"
cp "$dir/series/b.blw" "$dir/series/c.htm"
ln -s b.blw "$dir/series/link.htm"
refused "$dir/series/a.blw" "$dir/series/b.blw"
refused "$dir/series/a.blw" "$dir/series/a.blw"
refused "$dir/series/a.blw" "$dir/series/c.htm"
refused "$dir/series/a.blw" "$dir/series/link.htm"
cmp -s "$fixture" "$dir/series/a.blw" || fail "publishing a.blw changed it"
cmp -s "$dir/series/b.blw" "$dir/series/c.htm" || fail "b.blw was changed through a link"
[ "$(ls "$dir/series" | tr '\n' ' ')" = "a.blw b.blw c.htm link.htm " ] ||
    fail "the refused runs left $(ls "$dir/series") in the series' folder"

# A link through a linked folder and "..", as the system follows it: l.htm stands for
# real/results.htm (a series), not for the results.htm beside it; the same for a link to a series
# without an extension (l, m.htm).
mkdir -p "$dir/r/real/sub"
ln -s real/sub "$dir/r/d"
cp "$dir/series/b.blw" "$dir/r/real/results.htm"
cp "$dir/series/b.blw" "$dir/r/real/results"
ln -s d/../results.htm "$dir/r/l.htm"
ln -s d/../results "$dir/r/l"
ln -s d/../results "$dir/r/m.htm"
refused "$dir/series/a.blw" "$dir/r/l.htm"
refused "$dir/series/a.blw" "$dir/r/l"
refused "$dir/series/a.blw" "$dir/r/m.htm"
cmp -s "$dir/series/b.blw" "$dir/r/real/results.htm" || fail "real/results.htm was changed through l.htm"
cmp -s "$dir/series/b.blw" "$dir/r/real/results" || fail "real/results was changed through l"
[ "$(ls -A "$dir/r" | tr '\n' ' ')" = "d l l.htm m.htm real " ] || fail "the refused runs left $(ls -A "$dir/r") beside the links"

# The page's name is used as given: " x.htm" and "x.htm " are other files than x.htm, which stays
# (a blank at the end stays at the end of the full path, where a trim would drop it); the run says
# that file was written, by its full name, and nothing else.
for name in " x.htm" "x.htm "; do
    echo "x.htm of the user" >"$dir/out/x.htm"
    cd "$dir/out"
    run 0 "$dir/series/a.blw" "$name"
    cd "$dir"
    [ "$(tail -n 1 "$dir/log")" = "Message: $dir/out/$name written OK." ] ||
        fail "publishing to \"$name\" did not end telling that file written"
    ! grep -qF "nothing was published" "$dir/log" || fail "\"$name\" was written, yet told that nothing was published"
    [ "$(cat "$dir/out/x.htm")" = "x.htm of the user" ] || fail "publishing to \"$name\" changed x.htm"
    grep -qF "Wednesday Evening Series" "$dir/out/$name" || fail "publishing to \"$name\" did not write it"
    rm -f "$dir/out/$name" "$dir/out/x.htm"
done

# A golden page is never written over a series, not even when asked to write it anew.
export KM_UPDATE_GOLDEN=1
run 2 "$dir/series/a.blw" "$dir/out/page.htm" --expect "$dir/series/b.blw"
unset KM_UPDATE_GOLDEN
told "publish-series: cannot write the golden file $dir/series/b.blw: it is a series file"
cmp -s "$dir/series/b.blw" "$dir/series/c.htm" || fail "KM_UPDATE_GOLDEN=1 wrote a page over the series b.blw"

# A page that cannot be written is told with its name apart from the reason.
mkdir "$dir/ro"
echo "read-only page" >"$dir/ro/page.htm"
chmod 444 "$dir/ro/page.htm"
run 1 "$dir/series/a.blw" "$dir/ro/page.htm"
told "Access Denied $dir/ro/page.htm"
run 1 "$dir/series/a.blw" "$dir/nodir/x.htm"
told "Path Not Found $dir/nodir/x.htm"
[ "$(cat "$dir/ro/page.htm")" = "read-only page" ] || fail "the read-only page was changed"
mkdir "$dir/held"
echo "last week's page" >"$dir/held/page.htm"
exec 8<"$dir/held"
flock -x 8
run 1 "$dir/series/a.blw" "$dir/held/page.htm"
exec 8<&-
told "Sharing Violation (another program holds its folder) $dir/held/page.htm"
told "publish-series: nothing was published"
! grep -qF "written OK" "$dir/log" || fail "the page in the held folder was told as written"
[ "$(cat "$dir/held/page.htm")" = "last week's page" ] || fail "the page in the held folder was changed"
[ "$(ls -A "$dir/held")" = "page.htm" ] || fail "left in the held folder: $(ls -A "$dir/held")"

# OUT a name the system opens as a file already open: /dev/stdout appended to a log adds the page
# after the log's lines, which stay, and the log stays the file it was; a pipe gets the page.
printf 'earlier lines\n' >"$dir/app.log"
inode=$(stat -c %i "$dir/app.log")
status=0
TMPDIR="$dir/tmp" "$tool" "$dir/series/a.blw" /dev/stdout >>"$dir/app.log" 2>"$dir/log" || status=$?
[ "$status" = 0 ] || fail "publishing to /dev/stdout >> app.log ended with status $status"
[ "$(head -n 1 "$dir/app.log")" = "earlier lines" ] || fail "publishing to /dev/stdout >> app.log lost its lines"
grep -qF "Wednesday Evening Series" "$dir/app.log" || fail "the page published to /dev/stdout is not in app.log"
[ "$(stat -c %i "$dir/app.log")" = "$inode" ] || fail "publishing to /dev/stdout put another file in app.log's place"
[ "$(ls -A "$dir" | grep -c 'app.log')" = 1 ] || fail "publishing to /dev/stdout left $(ls -A "$dir") beside app.log"
rm -f "$dir/status"
{ TMPDIR="$dir/tmp" "$tool" "$dir/series/a.blw" /dev/stdout 2>"$dir/log" || echo "$?" >"$dir/status"; } |
    cat >"$dir/piped"
[ ! -f "$dir/status" ] || fail "publishing to /dev/stdout into a pipe ended with status $(cat "$dir/status")"
grep -qF "Wednesday Evening Series" "$dir/piped" || fail "the page published to /dev/stdout did not come through the pipe"

cp "$fixture" "$dir/Régates d'été.blw"
run 0 "$dir/Régates d'été.blw" "$dir/out/Résultats.htm"
told "$dir/out/Résultats.htm written OK."
told "Seán Ó Briain"
iconv -f UTF-8 -t UTF-8 "$dir/log" >/dev/null 2>&1 || fail "publish-series told something that is not UTF-8"
mkdir "$dir/Łódź"
cp "$fixture" "$dir/Łódź/Żagle2.blw"
run 0 "$dir/Łódź/Żagle2.blw" "$dir/Łódź/Żagle2.htm"
told "$dir/Łódź/Żagle2.htm written OK."
grep -qF "Wednesday Evening Series" "$dir/Łódź/Żagle2.htm" || fail "Żagle2.htm was not written in Łódź"
latin=$(printf 'R\351sultats.htm')
run 0 "$dir/Łódź/Żagle2.blw" "$dir/out/$latin"
told "$dir/out/$(printf 'R\302\201\303\251sultats.htm') written OK."
iconv -f UTF-8 -t UTF-8 "$dir/log" >/dev/null 2>&1 || fail "publish-series told a name of bytes that are no UTF-8 in other bytes"
[ -f "$dir/out/$latin" ] || fail "the page of a name of bytes that are no UTF-8 was not written at that name"
exit $failed
