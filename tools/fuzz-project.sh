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

# Sets $cxx and $cc to clang's C++ and C compilers ($CXX_FUZZ and $CC_FUZZ when set) once they have
# linked a small libFuzzer target with the sanitizers; else names what is missing, and the packages
# that bring it, and ends the script with status 127 (a command not found).
find_fuzz_compilers() {
    cxx=${CXX_FUZZ:-$(command -v clang++-14 || command -v clang++ || true)}
    cc=${CC_FUZZ:-$(command -v clang-14 || command -v clang || true)}
    if [ -z "$cxx" ] || [ -z "$cc" ]; then
        echo "$0: clang is not installed: no clang++-14 or clang++ and clang-14 or clang on PATH." >&2
        echo "$0: the fuzz targets need clang and its runtime: install Debian's clang-14 and" \
            "libclang-rt-14-dev (or name the compilers in CXX_FUZZ and CC_FUZZ)." >&2
        exit 127
    fi
    # clang without its runtime compiles a target but cannot link it.
    probe=$(mktemp -d)
    echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' \
        >"$probe/probe.cpp"
    if ! "$cxx" -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" >"$probe/log" 2>&1; then
        echo "$0: $cxx cannot link a libFuzzer target with the address and undefined-behaviour sanitizers:" >&2
        tail -n 5 "$probe/log" >&2
        echo "$0: clang's runtime is missing: install Debian's libclang-rt-14-dev (with clang-14)." >&2
        rm -rf "$probe"
        exit 127
    fi
    rm -rf "$probe"
}

build_fuzz_target() {
    find_fuzz_compilers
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

# Whether the name $1 holds the number $2 as a whole number, not as a part of a longer one.
holds_number() {
    case $1 in
    "$2" | "$2"[!0-9]* | *[!0-9]"$2" | *[!0-9]"$2"[!0-9]*) return 0 ;;
    esac
    return 1
}

# Names each file that the target $1, which ran as process $fuzz_pid, left behind: anything in its
# $TMPDIR and its runtime folder, and any name in /tmp that holds its process number. False when
# there is one.
report_left_behind() {
    left_nothing=0
    for left in "$fuzz_home"/tmp/* "$fuzz_home"/tmp/.[!.]* "$fuzz_home"/tmp/..?* \
        "$fuzz_home"/runtime/* "$fuzz_home"/runtime/.[!.]* "$fuzz_home"/runtime/..?*; do
        if [ -e "$left" ] || [ -L "$left" ]; then
            echo "$1 left $left behind" >&2
            left_nothing=1
        fi
    done
    for left in /tmp/* /tmp/.[!.]* /tmp/..?*; do
        if { [ -e "$left" ] || [ -L "$left" ]; } && [ "$left" != "$fuzz_home" ] &&
            holds_number "${left#/tmp/}" "$fuzz_pid"; then
            echo "$1 left $left behind" >&2
            left_nothing=1
        fi
    done
    return "$left_nothing"
}

# Runs a built target with its arguments, a $TMPDIR of its own and a runtime folder of its own (Qt
# makes one in $TMPDIR where $XDG_RUNTIME_DIR is unset, as it is for root on a CI machine). A target
# keeps its files in a run folder in $TMPDIR and removes it as it ends; a crash or an interrupt ends
# it at once, and what it leaves goes with both folders. After a normal end both folders must be
# empty and /tmp must hold no name with the target's process number in it: a target that leaves
# files, or keeps them outside its run folder, fails the run, and each file is named.
run_fuzz_target() {
    fuzz_home=$(mktemp -d)
    trap 'rm -rf "$fuzz_home"' EXIT
    trap 'exit 130' INT TERM
    mkdir -m 700 "$fuzz_home/tmp" "$fuzz_home/runtime"
    fuzz_status=0
    TMPDIR=$fuzz_home/tmp XDG_RUNTIME_DIR=$fuzz_home/runtime sh -c 'echo $$ >"$0/pid" && exec "$@"' \
        "$fuzz_home" "$@" || fuzz_status=$?
    fuzz_pid=$(cat "$fuzz_home/pid" 2>/dev/null || echo unknown)
    if [ "$fuzz_status" -eq 0 ] && ! report_left_behind "$1"; then
        fuzz_status=1
    fi
    rm -rf "$fuzz_home"
    trap - EXIT INT TERM
    return "$fuzz_status"
}
