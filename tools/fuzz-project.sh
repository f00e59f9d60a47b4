# Shared by tools/fuzz-series.sh and tools/fuzz-template.sh (sourced, not run): builds one fuzz target
# of tests/fuzz/series/ with clang's libFuzzer into $out, outside the main build, and sets the
# environment the targets run in. Needs clang and its runtime (e.g. Debian's clang-14 and
# libclang-rt-14-dev).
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

# Runs a built target with its arguments and a $TMPDIR of its own. A target keeps its files in a
# run folder there and removes it as it ends; a crash or an interrupt ends it at once, and what it
# leaves goes with this $TMPDIR. After a normal end the $TMPDIR must be empty and /tmp must hold
# nothing named after the target's process: a target that leaves files, or keeps them outside its
# run folder, fails the run.
run_fuzz_target() {
    fuzz_tmp=$(mktemp -d)
    trap 'rm -rf "$fuzz_tmp"' EXIT
    trap 'exit 130' INT TERM
    fuzz_status=0
    TMPDIR=$fuzz_tmp sh -c 'echo $$ >"$0/.pid" && exec "$@"' "$fuzz_tmp" "$@" || fuzz_status=$?
    fuzz_pid=$(cat "$fuzz_tmp/.pid" 2>/dev/null || echo unknown)
    rm -f "$fuzz_tmp/.pid"
    if [ "$fuzz_status" -eq 0 ]; then
        for left in "$fuzz_tmp"/* "$fuzz_tmp"/.[!.]* /tmp/*[!0-9]"$fuzz_pid"; do
            if [ -e "$left" ] || [ -L "$left" ]; then
                echo "$1 left $left behind" >&2
                fuzz_status=1
            fi
        done
    fi
    rm -rf "$fuzz_tmp"
    trap - EXIT INT TERM
    return "$fuzz_status"
}
