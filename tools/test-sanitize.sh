#!/usr/bin/env bash
# Builds Keelmark with the address and undefined-behaviour sanitizers in ./build-asan and runs every
# test there. The benchmarks are left out: they measure speed, which the sanitizers distort.
# Expects the packages of tools/bootstrap.sh (./test.sh installs them).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-asan"
source "$root/tools/compiler-cache.sh"
if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKM_SANITIZE=ON -DKM_BUILD_BENCH=OFF \
        "${launcher[@]}"
fi
cmake --build "$build"
export QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS=print_stacktrace=1
cd "$build"
ctest --output-on-failure -j "$(nproc)" "$@"
