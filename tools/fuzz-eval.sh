#!/bin/sh
# Fuzzes the expression evaluator with libFuzzer (needs clang and its runtime, e.g. Debian's clang-14
# and libclang-rt-14-dev). Usage: tools/fuzz-eval.sh [seconds, default 120] [extra libFuzzer options]
# Builds into build-fuzz/ outside the CMake build and runs the target as the other fuzz scripts do
# (tools/fuzz-project.sh). A crash leaves its input in build-fuzz/; copy it into
# tests/fuzz/eval-crashes/ and the regression run replays every file there.
set -eu
fuzz_default_seconds=120
. "$(dirname "$0")/fuzz-project.sh"
out="$root/build-fuzz"
find_fuzz_compilers
mkdir -p "$out/corpus"
cp "$root"/tests/fuzz/eval-seeds/* "$out/corpus/" 2>/dev/null || true
"$cxx" -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$root" "$root/tests/fuzz/eval_fuzz.cpp" "$root"/platform/eval/*.cpp -o "$out/eval_fuzz"
replay_crashes eval_fuzz "$root/tests/fuzz/eval-crashes"
cd "$out"
run_fuzz_target ./eval_fuzz -max_total_time="$seconds" -max_len=4096 -timeout=5 -rss_limit_mb=1024 "$@" corpus
