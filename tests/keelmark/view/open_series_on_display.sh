#!/usr/bin/env bash
# End-to-end start of the real program on a virtual display: keelmark open=SERIES must come up with
# its window titled "Keelmark - <full path of SERIES>". The title is read from the list of running
# instances that every instance keeps in the user's runtime folder. Skipped (exit 77) where
# xvfb-run is not installed.
#
#   open_series_on_display.sh KEELMARK SERIES [SECONDS]
set -euo pipefail

program=$1
series=$(realpath -- "$2")
seconds=${3:-20}

if ! command -v xvfb-run >/dev/null; then
    echo "xvfb-run is not installed: skipped"
    exit 77
fi

home=$(mktemp -d)
display_pid=""
# Ends the program and the virtual display started here (xvfb-run's children), then xvfb-run.
cleanup() {
    if [ -n "$display_pid" ]; then
        for child in $(pgrep -P "$display_pid" || true); do kill -TERM "$child" 2>/dev/null || true; done
        kill -TERM "$display_pid" 2>/dev/null || true
        wait "$display_pid" 2>/dev/null || true
    fi
    rm -rf -- "$home"
}
trap cleanup EXIT

# A user of its own: no settings, no recent series, no other instances.
mkdir -p "$home/config" "$home/runtime"
chmod 700 "$home/runtime"
export HOME=$home XDG_CONFIG_HOME=$home/config XDG_RUNTIME_DIR=$home/runtime
instances=$XDG_RUNTIME_DIR/keelmark
expected="title=Keelmark - $series"

xvfb-run --auto-servernum env QT_QPA_PLATFORM=xcb "$program" "open=$series" &
display_pid=$!

for ((tick = 0; tick < seconds * 10; tick++)); do
    for entry in "$instances"/*.instance; do
        [ -f "$entry" ] || continue
        if grep -qxF -- "$expected" "$entry"; then
            echo "window titled \"${expected#title=}\""
            exit 0
        fi
    done
    kill -0 "$display_pid" 2>/dev/null || { echo "the program ended without showing the series"; break; }
    sleep 0.1
done

echo "no window titled \"${expected#title=}\" within $seconds s"
for entry in "$instances"/*.instance; do
    [ -f "$entry" ] && { echo "--- $entry"; cat "$entry"; }
done
exit 1
