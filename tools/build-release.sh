#!/usr/bin/env bash
# Builds Keelmark as a release is built, without the tests, in ./build-release: every program, the
# command-line tools (score-series, publish-series) and the benchmarks must build there too, not
# only in the developer's build with the tests. Expects the packages of tools/bootstrap.sh
# (./test.sh installs them).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-release"
source "$root/tools/compiler-cache.sh"
if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKM_BUILD_TESTS=OFF "${launcher[@]}"
fi
cmake --build "$build" "$@"
