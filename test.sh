#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test without a display: the layer and format
# checks, then every test program with its tests in a shuffled order. Each stage says what it does;
# at the end come the run's time, the machine's load and the ten slowest CTest entries.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
started=$SECONDS
"$here/tools/bootstrap.sh"
# Some tests run again as a German user would, with a decimal comma; they need de_DE.UTF-8.
# Under pipefail no reader in a pipe may stop before its writer is done (grep -q, head): the
# writer's SIGPIPE would fail the line, so whole outputs are taken first and then looked at.
locales=$(locale -a 2>/dev/null || true)
if ! grep -qix 'de_DE.utf-\?8' <<<"$locales"; then
    echo "== Generating the de_DE.UTF-8 locale for the comma-locale tests"
    if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
    "${sudo[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8 ||
        echo "test.sh: de_DE.UTF-8 could not be generated; the comma-locale tests are skipped"
fi
echo "== Checking the layers and the formatting"
"$here/tools/check-layers.sh"
"$here/tools/check-format.sh"
export QT_QPA_PLATFORM=offscreen
export GTEST_SHUFFLE=1
cd "$here/build"
cores=$(nproc)
echo "== Testing: $(ctest -N "$@" | sed -n 's/^Total Tests: //p') CTest entries, $cores at a time" \
     "(load average $(cut -d' ' -f1-3 /proc/loadavg))"
log=$(mktemp)
# The tests run with a temporary folder of their own, one on the memory file system, and a home of
# their own: every test removes what it made, and none writes into the user's home, so all three
# must be empty at the end. The temporary folder is shared as /tmp is (some tests play another user
# who plants files there), and short names keep the paths the tests make and show about as long as
# in the temporary folder itself. The memory folder, shared as /dev/shm is, holds the settings
# stores, each test program's own home and runtime folder, and the folders whose path must stay
# short wherever the temporary folder lies (a socket's path holds at most 107 bytes). The desktop's
# folders for settings, caches, data and state go with the home, as they do where the user has not
# moved them.
temporary=$(mktemp -d -t km.XXXXXX)
chmod 1777 "$temporary"
memory=()
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    memory=("$(mktemp -d /dev/shm/km.XXXXXX)")
    chmod 1777 "${memory[0]}"
fi
home=$(mktemp -d -t kmhome.XXXXXX)
trap 'rm -rf "$log" "$temporary" "${memory[@]}" "$home"' EXIT
status=0
env -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME \
    HOME="$home" TMPDIR="$temporary" KM_TEST_MEMORY_DIR="${memory[*]}" \
    ctest --output-on-failure -j "$cores" "$@" | tee "$log" || status=$?
echo "== What the tests left behind"
# A folder that find cannot read is left behind too: find names it, then fails on it, so its status
# is taken apart from its output.
listed=0
leftovers=$(find "$temporary" "${memory[@]}" "$home" -mindepth 1 -maxdepth 2 -printf 'left behind: %p\n' 2>&1) ||
    listed=$?
if [ -n "$leftovers" ] || [ "$listed" -ne 0 ]; then
    printf '%s\n' "$leftovers"
    status=1
else
    echo "nothing"
fi
echo "== The ten slowest entries"
# CTest's line for an entry: "  n/m Test  #k: name .....   Passed   12.34 sec".
awk '$2 == "Test" && $3 ~ /^#[0-9]+:$/ && $NF == "sec" { printf "%9.2f s  %s\n", $(NF - 1), $4 }' "$log" |
    sort -rn | sed -n '1,10p'
echo "== test.sh took $((SECONDS - started)) s; load average now $(cut -d' ' -f1-3 /proc/loadavg)"
exit "$status"
