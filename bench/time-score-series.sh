#!/usr/bin/env bash
# Times score-series as a whole process, start to exit: the benchmarks' generated series
# (bench/series_generator.h, written by keelmark_bench_probe) is scored on a memory file system
# (/dev/shm) and on disk. Prints the median and the fastest of several runs for each, the median CPU
# time of the process (user and system: what a loaded machine does not inflate as much as the
# elapsed time), the load average after the runs, and the system calls that wait for the disk (fsync,
# fdatasync) of one run when strace is there.
#
#   bench/time-score-series.sh [BUILD_DIR] [RUNS] [SHAPE]   (defaults: build, 11, 500x40; a shape is
#                                                           100x40, 500x40, 2000x40 or 500x40-codes,
#                                                           or 0x0, the empty series)
#
# A series that score-series refuses ends the script with the tool's own words: a refusal is quick,
# and its time is no figure of a scoring.
set -euo pipefail

build=${1:-build}
runs=${2:-11}
shape=${3:-500x40}
tool=$build/bin/score-series
probe=$build/bench/keelmark_bench_probe
for program in "$tool" "$probe"; do
    if [[ ! -x $program ]]; then
        echo "no $program: build first" >&2
        exit 2
    fi
done

# The median and the fastest of the numbers (microseconds) on standard input, in milliseconds.
median_fastest() {
    sort -n | awk '{ t[NR] = $1 } END { printf "%.1f ms median, %.1f ms fastest", t[int((NR + 1) / 2)] / 1000, t[1] / 1000 }'
}

# Runs the tool $runs times in folder $1 and prints the elapsed and the CPU times. Both are bash's
# own measure of the tool's process (from its start to its end as its parent sees it), so that
# neither takes in the starting of the programs that measure it.
time_runs() {
    local folder=$1 lines=() TIMEFORMAT='%3R %3U %3S'
    for ((i = 0; i < runs; ++i)); do
        lines+=("$({ time "$tool" "$folder/series.blw" "$folder/scored.blw" >/dev/null 2>&1; } 2>&1)")
    done
    local elapsed cpu
    elapsed=$(printf '%s\n' "${lines[@]}" | awk '{ printf "%d\n", $1 * 1000000 }' | median_fastest)
    cpu=$(printf '%s\n' "${lines[@]}" | awk '{ printf "%d\n", ($2 + $3) * 1000000 }' | median_fastest)
    echo "$elapsed elapsed; CPU $cpu"
}

report() {
    local label=$1 folder=$2
    "$probe" write "$shape" "$folder/series.blw"
    # The first run warms the page cache, and shows that the runs timed score the series.
    if ! "$tool" "$folder/series.blw" "$folder/scored.blw" >"$folder/first-run.log" 2>&1; then
        echo "score-series did not score the series $shape:" >&2
        cat "$folder/first-run.log" >&2
        exit 1
    fi
    echo "$label ($folder): $(time_runs "$folder") of $runs runs; load $(cut -d' ' -f1-3 /proc/loadavg)"
    if command -v strace >/dev/null; then
        local syncs
        syncs=$(TMPDIR=$folder strace -f -c -e trace=fsync,fdatasync,sync_file_range \
            "$tool" "$folder/series.blw" "$folder/scored.blw" 2>&1 >/dev/null |
            awk '$NF ~ /^(fsync|fdatasync|sync_file_range)$/ { n += $4 } END { print n + 0 }')
        echo "  syncs in one run: $syncs"
    fi
}

export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
echo "score-series, the generated series $shape"
shm=$(mktemp -d /dev/shm/keelmark-time.XXXXXX)
disk=$(mktemp -d "$build/keelmark-time.XXXXXX")
trap 'rm -rf "$shm" "$disk"' EXIT
TMPDIR=$shm report "tmpfs" "$shm"
TMPDIR=$disk report "disk" "$disk"
