#!/usr/bin/env bash
# Builds Keelmark as a release is built, without the tests, in ./build-release: every program, the
# command-line tools (score-series, publish-series) and the benchmarks must build there too, not
# only in the developer's build with the tests. The benchmarks' figures (docs/PERFORMANCE.md) are
# measured here as well. Arguments go to the build (--target keelmark_bench, say). Expects the
# packages of tools/bootstrap.sh (./test.sh installs them).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-release"
source "$root/tools/compiler-cache.sh"
# The folder has this one configuration: it is set on every run, over whatever configured the folder
# before. KM_CHECKED is named too: its default follows the tests only when the folder is new.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKM_BUILD_TESTS=OFF -DKM_CHECKED=OFF \
    "${launcher[@]}" >/dev/null
cmake --build "$build" "$@"
