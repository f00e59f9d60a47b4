#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test without a display: the layer check, then
# every test program with its tests in a shuffled order.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/tools/bootstrap.sh"
"$here/tools/check-layers.sh"
export QT_QPA_PLATFORM=offscreen
export GTEST_SHUFFLE=1
cd "$here/build"
ctest --output-on-failure -j "$(nproc)" "$@"
