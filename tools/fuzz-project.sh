# Shared by the fuzz scripts, tools/fuzz-*.sh (sourced, not run, after `set -eu`, with the script's
# arguments): sets $root (the source tree), $out (the build folder, build-fuzz-series/; a script may
# change it) and $seconds (how long to fuzz: the first argument, else $fuzz_default_seconds, else
# 300), and leaves the rest of the arguments, libFuzzer's options, as the script's own. Its functions
# build a fuzz target of tests/fuzz/series/ with clang's libFuzzer into $out, outside the main build,
# and run a target in an environment of its own. Needs clang and its runtime (e.g. Debian's
# clang-14 and libclang-rt-14-dev).
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/build-fuzz-series"
seconds=${1:-${fuzz_default_seconds:-300}}
if [ $# -gt 0 ]; then
    shift
fi

build_fuzz_target() {
    cxx=${CXX_FUZZ:-$(command -v clang++-14 || command -v clang++)}
    cc=${CC_FUZZ:-$(command -v clang-14 || command -v clang)}
    sanitize="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
    cmake -S "$root/tests/fuzz/series" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_C_COMPILER="$cc" \
        -DCMAKE_CXX_FLAGS="$sanitize" -DCMAKE_C_FLAGS="$sanitize" \
        -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
    cmake --build "$out" --target "$1" -j "${FUZZ_JOBS:-4}"
    export QT_QPA_PLATFORM=offscreen
    # The packed records keep pointers at unaligned offsets, which the leak checker must look at too.
    export LSAN_OPTIONS="use_unaligned=1:suppressions=$root/tests/fuzz/series/lsan.supp"
}

# Replays the kept crashers of a folder first: each must now pass.
replay_crashes() {
    if ls "$2"/* >/dev/null 2>&1; then
        run_fuzz_target "$out/$1" "$2"/*
    fi
}

# Runs a built target with its arguments, a $TMPDIR of its own and a runtime folder of its own (Qt
# makes one in $TMPDIR where $XDG_RUNTIME_DIR is unset, as it is for root on a CI machine). A target
# keeps its files in a run folder in $TMPDIR and removes it as it ends; a crash or an interrupt ends
# it at once, and what it leaves goes with both folders. After a normal end the $TMPDIR must be empty
# and /tmp must hold nothing named after the target's process: a target that leaves files, or keeps
# them outside its run folder, fails the run.
run_fuzz_target() {
    fuzz_home=$(mktemp -d)
    trap 'rm -rf "$fuzz_home"' EXIT
    trap 'exit 130' INT TERM
    mkdir -m 700 "$fuzz_home/tmp" "$fuzz_home/runtime"
    fuzz_status=0
    TMPDIR=$fuzz_home/tmp XDG_RUNTIME_DIR=$fuzz_home/runtime sh -c 'echo $$ >"$0/pid" && exec "$@"' \
        "$fuzz_home" "$@" || fuzz_status=$?
    fuzz_pid=$(cat "$fuzz_home/pid" 2>/dev/null || echo unknown)
    if [ "$fuzz_status" -eq 0 ]; then
        for left in "$fuzz_home"/tmp/* "$fuzz_home"/tmp/.[!.]* /tmp/*[!0-9]"$fuzz_pid"; do
            if [ -e "$left" ] || [ -L "$left" ]; then
                echo "$1 left $left behind" >&2
                fuzz_status=1
            fi
        done
    fi
    rm -rf "$fuzz_home"
    trap - EXIT INT TERM
    return "$fuzz_status"
}
