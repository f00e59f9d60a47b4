#!/usr/bin/env bash
# A test program that leaves processes running fails, names each, and ends them all.
# Usage: left_children_test.sh PROGRAM
set -uo pipefail
output=$("$1" 2>&1)
status=$?
fail() {
    echo "FAIL: $*"
    echo "$output"
    exit 1
}
((status == 1)) || fail "the program ended with status $status, not 1"
mapfile -t pids < <(sed -n 's/.*a process was left running after the tests and is now ended: \([0-9]*\): sleep 600$/\1/p' <<<"$output")
((${#pids[@]} == 2)) || fail "expected both sleepers named, found ${#pids[@]}"
for pid in "${pids[@]}"; do
    if [ -e "/proc/$pid" ] && ! grep -q '^State:.*Z' "/proc/$pid/status" 2>/dev/null; then
        fail "process $pid is still running"
    fi
done
echo "the processes a test program left were named and ended"
