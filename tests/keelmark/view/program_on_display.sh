# Sourced (not run) by the tests that start the real program on a virtual display: a user of its
# own for each start, the wait for the series window's title, and the end of what was started.
# The title is read from the list of running instances that every instance keeps in the user's
# runtime folder. Everything made here goes when the sourcing script ends.

if ! command -v xvfb-run >/dev/null; then
    echo "xvfb-run is not installed: skipped"
    exit 77
fi

# The users' folders lie away from $TMPDIR, whose path may hold blanks: xvfb-run makes its
# authority file in the user's temporary folder and hands its path to Xvfb unquoted. They lie in
# the run's folder on the memory file system (as the test programs' short folders do), else in /tmp.
display_parent=${KM_TEST_MEMORY_DIR:-/dev/shm}
if ! [ -d "$display_parent" ] || ! [ -w "$display_parent" ]; then
    display_parent=/tmp
fi
display_base=$(realpath -- "$(mktemp -d -p "$display_parent")")
display_job=""
display_users=0
display_leftovers=0

# Ends the programs of the last start: each instance that registered is asked to end, and xvfb-run
# then asks its display to stop and ends. The display removes its lock and socket in /tmp as it
# stops, after xvfb-run has gone: the rest of the job is given the same ten seconds to end, since a
# display killed before then leaves both behind. What is still running after them (a program that
# hung before it registered) is killed with its whole job.
end_display_start() {
    [ -n "$display_job" ] || return 0
    # The display's process and number, to tell its lock from that of a display started since.
    local server=""
    server=$(pgrep -a -x -g "$display_job" Xvfb | sed -n '1s/^\([0-9]*\) [^ ]* :\([0-9]*\) .*/\1 \2/p') || true
    for entry in "$instances"/*.instance; do
        [ -f "$entry" ] || continue
        pid=$(basename -- "$entry" .instance)
        kill -TERM "$pid" 2>/dev/null || true
    done
    local deadline=$((SECONDS + 10))
    while ((SECONDS < deadline)); do
        kill -0 "$display_job" 2>/dev/null || break
        sleep 0.1
    done
    if ! kill -0 "$display_job" 2>/dev/null; then
        wait "$display_job" 2>/dev/null || true
        while ((SECONDS < deadline)) && kill -0 -- "-$display_job" 2>/dev/null; do
            sleep 0.1
        done
    fi
    kill -KILL -- "-$display_job" 2>/dev/null || true
    wait "$display_job" 2>/dev/null || true
    display_job=""
    if [ -n "$server" ]; then
        local lock="/tmp/.X${server#* }-lock"
        if [ -f "$lock" ] && ! [ -L "$lock" ] && [ "$(tr -d ' \n' <"$lock" 2>/dev/null)" = "${server% *}" ]; then
            echo "the display :${server#* } was ended before it removed $lock and its socket"
            rm -f -- "$lock" "/tmp/.X11-unix/X${server#* }"
            display_leftovers=$((display_leftovers + 1))
        fi
    fi
}
# A display left behind in /tmp fails the test that started it.
trap 'end_display_start; rm -rf -- "$display_base"; [ "$display_leftovers" -eq 0 ] || exit 1' EXIT

# A fresh user (no settings, no recent series, no other instances, a temporary folder of its own),
# exported for what starts next; prints nothing. Sets $instances to the user's folder of running
# instances. An instance ended by SIGTERM leaves its run folder in $TMPDIR, which goes with the user.
new_display_user() {
    display_users=$((display_users + 1))
    local home=$display_base/user-$display_users
    mkdir -p "$home/config" "$home/runtime" "$home/tmp"
    chmod 700 "$home/runtime" "$home/tmp"
    export HOME=$home XDG_CONFIG_HOME=$home/config XDG_RUNTIME_DIR=$home/runtime TMPDIR=$home/tmp
    instances=$XDG_RUNTIME_DIR/keelmark
}

# Starts COMMAND [ARG...] in the background as a job of its own (its own process group).
start_on_display() {
    set -m
    "$@" &
    display_job=$!
    set +m
}

# Waits up to SECONDS for a window titled "Keelmark - SERIES" (SERIES a full path); 0 when it came.
wait_for_series_window() {
    local expected="title=Keelmark - $1" seconds=$2
    local deadline=$((SECONDS + seconds))
    while ((SECONDS < deadline)); do
        for entry in "$instances"/*.instance; do
            [ -f "$entry" ] || continue
            if grep -qxF -- "$expected" "$entry"; then
                echo "window titled \"${expected#title=}\""
                return 0
            fi
        done
        kill -0 "$display_job" 2>/dev/null || { echo "the program ended without showing the series"; break; }
        sleep 0.1
    done
    echo "no window titled \"${expected#title=}\" within $seconds s"
    for entry in "$instances"/*.instance; do
        [ -f "$entry" ] && { echo "--- $entry"; cat "$entry"; }
    done
    return 1
}
