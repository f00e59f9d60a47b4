#!/bin/sh
# score-series on damaged copies of the example series, as a script of the race office meets them:
# each loads what it can and is scored, with the exit status of a whole file, and the tool's error
# output counts the damaged records and names them by line and key (pointing to no log book, which
# the tool has not), says when the file may be cut short, and names the line of an end-of-file mark
# (Ctrl-Z) that records follow, which were not read; the whole example says nothing, nor does one
# that ends with such a mark and padding, nor one with a Ctrl-Z inside a value (a character of the
# value, left out). A first value longer than the span in which a series must show itself is
# refused, naming that span. A series read with records left out is never saved over its own file,
# by that name or another name of it: the tool says so, ends with status 2, and the file and its
# folder are as they were; a whole series may be. Each case scores a file of its own, and every case
# runs: each failure is told, and the script then fails.
# Usage: damaged_series_test.sh SCORE_SERIES ONEDESIGN.blw ELAPSED.blw
set -eu
tool=$1
onedesign=$2
elapsed=$3
dir=$(mktemp -d)
lists=$(mktemp -d)
trap 'rm -rf "$dir" "$lists"' EXIT
failed=0

# check NAME STATUS [TEXT...]: scores $dir/NAME.blw, which must end with STATUS and say every TEXT;
# without TEXT it must say nothing.
check() {
    name=$1
    want=$2
    shift 2
    status=0
    "$tool" "$dir/$name.blw" "$dir/$name.scored.blw" >"$dir/$name.log" 2>&1 || status=$?
    if [ "$status" != "$want" ]; then
        echo "FAIL: $name ended with status $status, not $want:"
        cat "$dir/$name.log"
        failed=1
    fi
    if [ $# -eq 0 ] && [ -s "$dir/$name.log" ]; then
        echo "FAIL: $name said something:"
        cat "$dir/$name.log"
        failed=1
    fi
    # The tool keeps no log book to point to.
    never "$name" "log book"
    for text in "$@"; do
        if ! grep -qF -- "$text" "$dir/$name.log"; then
            echo "FAIL: $name did not say \"$text\":"
            cat "$dir/$name.log"
            failed=1
        fi
    done
}

# never NAME TEXT: what scoring $dir/NAME.blw said must not hold TEXT.
never() {
    if grep -qF -- "$2" "$dir/$1.log"; then
        echo "FAIL: $1 said \"$2\":"
        cat "$dir/$1.log"
        failed=1
    fi
}

# damage NAME REPLACEMENT [LINE]: the one-design example with boat 5's place in race 1 (or LINE)
# replaced.
line=$(grep -n -F '"rrecpos","4","5","13"' "$onedesign" | cut -d: -f1)
damage() {
    awk -v line="${3:-$line}" -v text="$2" 'NR == line { print text "\r"; next } { print }' "$onedesign" >"$dir/$1.blw"
}

cp "$onedesign" "$dir/whole.blw"
check whole 0
damage short '"rrecpos","4","5"'
check short 0 "1 damaged records were skipped. At line $line (rrecpos)."
damage bad-race '"rrecpos","4","5","x"'
check bad-race 0 "1 damaged records were skipped. At line $line (rrecpos)."
damage garbage 'garbage line without quotes'
check garbage 0 "1 damaged records were skipped. At line $line (garbage line without quotes)."
# A Ctrl-Z inside a boat's name, as an older version wrote a pasted one: one of its characters, left
# out, and every record after it is read.
boat=$(grep -n -F '"compboat","Tern","2",""' "$onedesign" | cut -d: -f1)
damage pasted "$(printf '"compboat","Te\032rn","2",""')" "$boat"
check pasted 0
cmp -s "$dir/pasted.scored.blw" "$dir/whole.scored.blw" || {
    echo "FAIL: the series with a Ctrl-Z inside a boat's name did not score as the whole one"
    failed=1
}
# A Ctrl-Z before a line ends the data there.
damage end-mark "$(printf '\032"compboat","Tern","2",""')" "$boat"
check end-mark 0 "This series file ends early, at an end-of-file mark (Ctrl-Z) on line $boat: the records after that line were not read."
never end-mark "everything else was read"

# over KIND: a fresh copy of the series that ends early, in a folder of its own, scored into a name
# of that same file (KIND: its own name, a link to it, a hard link to it, its name through "..") is
# refused, changing nothing in the folder. Each case has its copy, so that one that is written over
# leaves the next cases as they were.
over() {
    folder=$dir/over-$1
    mkdir "$folder"
    cp "$dir/end-mark.blw" "$folder/series.blw"
    case $1 in
    name) out=$folder/series.blw what="its own name" ;;
    link) ln -s series.blw "$folder/link.blw" && out=$folder/link.blw what="a link to it" ;;
    hard) ln "$folder/series.blw" "$folder/hard.blw" && out=$folder/hard.blw what="a hard link to it" ;;
    dotdot) out=$folder/../over-$1/series.blw what="its name through .." ;;
    esac
    ls -li --full-time "$folder" >"$lists/before"
    status=0
    "$tool" "$folder/series.blw" "$out" >"$lists/log" 2>&1 || status=$?
    if [ "$status" != 2 ] || ! grep -qF "is the file the series was read from, with records left out: it is not written over, and nothing was saved." "$lists/log"; then
        echo "FAIL: scoring the series into $what ended with status $status:"
        cat "$lists/log"
        failed=1
    fi
    if ! cmp -s "$folder/series.blw" "$dir/end-mark.blw"; then
        echo "FAIL: scoring the series into $what changed it"
        failed=1
    fi
    ls -li --full-time "$folder" >"$lists/after"
    if ! cmp -s "$lists/before" "$lists/after"; then
        echo "FAIL: scoring the series into $what changed its folder:"
        diff "$lists/before" "$lists/after" || true
        failed=1
    fi
}
over name
over link
over hard
over dotdot
# A whole series may be scored over its own file.
cp "$onedesign" "$dir/self.blw"
status=0
"$tool" "$dir/self.blw" "$dir/self.blw" >"$dir/self.log" 2>&1 || status=$?
if [ "$status" != 0 ] || [ -s "$dir/self.log" ] || ! cmp -s "$dir/self.blw" "$dir/whole.scored.blw"; then
    echo "FAIL: the whole example scored over itself ended with status $status:"
    cat "$dir/self.log"
    failed=1
fi
{
    cat "$onedesign"
    printf '\032\r\n\000\000  \032'
} >"$dir/padded-end.blw"
check padded-end 0
head -c 6466 "$elapsed" >"$dir/cut.blw"
check cut 0 "1 damaged records were skipped. At line 141 (compexclude)." \
    "The file may be cut short: its last line has no line end"
{
    printf '"sernotes","'
    head -c 1048576 /dev/zero | tr '\0' x
    printf '","",""\r\n'
    cat "$onedesign"
} >"$dir/huge-first-value.blw"
check huge-first-value 2 "It is not a series file: not one record could be read in its first 256 KB."
exit $failed
