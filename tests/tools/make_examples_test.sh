#!/bin/sh
# make-examples writes the same example series on every run: two runs into folders of their own give
# the same files byte for byte, so that a reviewed diff of the examples holds only what changed.
# Usage: make_examples_test.sh MAKE-EXAMPLES
set -u
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failed=0
for run in first second; do
    if ! "$1" "$dir/$run" >"$dir/$run.log" 2>&1; then
        echo "FAIL: the $run run of make-examples failed:"
        sed 's/^/    /' "$dir/$run.log"
        exit 1
    fi
done
# The first run's files, each against the second's (a run that wrote nothing fails here too).
for file in "$dir"/first/*; do
    name=${file##*/}
    if ! cmp "$file" "$dir/second/$name"; then
        echo "FAIL: two runs wrote $name differently:"
        diff "$file" "$dir/second/$name" | sed 's/^/    /' | head -n 20
        failed=1
    fi
done
exit $failed
