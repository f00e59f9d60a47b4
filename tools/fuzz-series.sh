#!/bin/sh
# Fuzzes the series file reader with libFuzzer (needs clang and its runtime, e.g. Debian's clang-14
# and libclang-rt-14-dev). Usage: tools/fuzz-series.sh [seconds, default 300] [extra libFuzzer options]
# Builds into build-fuzz-series/ outside the main build, seeds the corpus with the series fixtures,
# replays the kept crashers in tests/fuzz/series-crashes/ first (each must pass) and then fuzzes.
# A crash leaves its input in build-fuzz-series/; copy it into tests/fuzz/series-crashes/.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/build-fuzz-series"
seconds=${1:-300}
[ $# -gt 0 ] && shift
cxx=${CXX_FUZZ:-$(command -v clang++-14 || command -v clang++)}
cc=${CC_FUZZ:-$(command -v clang-14 || command -v clang)}
sanitize="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
cmake -S "$root/tests/fuzz/series" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_C_COMPILER="$cc" \
    -DCMAKE_CXX_FLAGS="$sanitize" -DCMAKE_C_FLAGS="$sanitize" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$out" --target series_reader_fuzz -j "${FUZZ_JOBS:-4}"
mkdir -p "$out/corpus"
cp "$root"/tests/fixtures/series/*.blw "$out/corpus/"
export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS="suppressions=$root/tests/fuzz/series/lsan.supp"
if ls "$root"/tests/fuzz/series-crashes/* >/dev/null 2>&1; then
    "$out/series_reader_fuzz" "$root"/tests/fuzz/series-crashes/*
fi
cd "$out"
exec ./series_reader_fuzz -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 "$@" corpus
