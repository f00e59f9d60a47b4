#!/usr/bin/env bash
# Times score-series as a whole process, start to exit: a low-point series of 500 competitors and 40
# races (places, a few codes, discards) is scored on a memory file system (/dev/shm) and on disk.
# Prints the median and the fastest of several runs for each, and the system calls that wait for
# the disk (fsync, fdatasync) of one run when strace is there.
#
#   bench/time-score-series.sh [BUILD_DIR] [RUNS]      (defaults: build, 11)
set -euo pipefail

build=${1:-build}
runs=${2:-11}
tool=$build/bin/score-series
if [[ ! -x $tool ]]; then
    echo "no $tool: build first" >&2
    exit 2
fi
competitors=500
races=40

# The series file: every boat has a result in every race; one result in twenty is a code.
make_series() {
    awk -v C="$competitors" -v R="$races" 'BEGIN {
        q = "\""
        print q "serversion" q "," q "2.25.10" q "," q q "," q q
        print q "serscoringhandle" q "," q "1" q "," q q "," q q
        split("scrname=Appendix A;scrparent=0;scrpointssystem=Low point;scrraceties=Averaged;" \
              "scrpointsplaces=1;scrdiscardlist=0,0,0,1,1,1,1,1,2,2,2,2,2,3;scrratingsystem=None;" \
              "scrtie1=Yes;scrtie2=Yes", fields, ";")
        for (i = 1; i in fields; ++i) {
            eq = index(fields[i], "=")
            print q substr(fields[i], 1, eq - 1) q "," q substr(fields[i], eq + 1) q "," q "1" q "," q q
        }
        print q "ui" q "," q "0|0|0|0|0|0|0|0|0|0|0|0|0|0|0" q "," q q "," q q
        for (c = 1; c <= C; ++c) {
            h = 1000 + c
            print q "compsailno" q "," q "GBR" c q "," q h q "," q q
            print q "comphelmname" q "," q "Helm " c q "," q h q "," q q
        }
        for (r = 1; r <= R; ++r) {
            h = 100000 + r
            print q "racerank" q "," q r q "," q q "," q h q
            print q "racestart" q "," q "|||Start 1|||0||0|0||||1" q "," q q "," q h q
        }
        for (c = 1; c <= C; ++c) {
            for (r = 1; r <= R; ++r) {
                ch = 1000 + c; rh = 100000 + r
                if ((c + r) % 20 == 0) {
                    print q "rrestyp" q "," q "3" q "," q ch q "," q rh q
                    print q "rcod" q "," q ((c + r) % 40 == 0 ? "DNC" : "DNF") q "," q ch q "," q rh q
                } else {
                    print q "rrestyp" q "," q "1" q "," q ch q "," q rh q
                    print q "rrecpos" q "," q ((c * 7 + r * 13) % C + 1) q "," q ch q "," q rh q
                }
            }
        }
    }'
}

# Runs the tool $runs times in folder $1 and prints "median fastest" in milliseconds.
time_runs() {
    local folder=$1 times=() start end
    for ((i = 0; i < runs; ++i)); do
        start=$(date +%s%N)
        "$tool" "$folder/series.blw" "$folder/scored.blw" 2>/dev/null
        end=$(date +%s%N)
        times+=($(((end - start) / 1000)))
    done
    printf '%s\n' "${times[@]}" | sort -n | awk '{ t[NR] = $1 } END {
        printf "%.1f ms median, %.1f ms fastest", t[int((NR + 1) / 2)] / 1000, t[1] / 1000 }'
}

report() {
    local label=$1 folder=$2
    make_series >"$folder/series.blw"
    "$tool" "$folder/series.blw" "$folder/scored.blw" 2>/dev/null # warm the page cache
    echo "$label ($folder): $(time_runs "$folder") of $runs runs"
    if command -v strace >/dev/null; then
        local syncs
        syncs=$(TMPDIR=$folder strace -f -c -e trace=fsync,fdatasync,sync_file_range \
            "$tool" "$folder/series.blw" "$folder/scored.blw" 2>&1 >/dev/null |
            awk '$NF ~ /^(fsync|fdatasync|sync_file_range)$/ { n += $4 } END { print n + 0 }')
        echo "  syncs in one run: $syncs"
    fi
}

export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
echo "score-series, $competitors competitors x $races races"
shm=$(mktemp -d /dev/shm/keelmark-time.XXXXXX)
disk=$(mktemp -d "$build/keelmark-time.XXXXXX")
trap 'rm -rf "$shm" "$disk"' EXIT
TMPDIR=$shm report "tmpfs" "$shm"
TMPDIR=$disk report "disk" "$disk"
