#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test without a display: the layer and format
# checks, then every test program with its tests in a shuffled order.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/tools/bootstrap.sh"
# Some tests run again as a German user would, with a decimal comma; they need de_DE.UTF-8.
if ! locale -a 2>/dev/null | grep -qix 'de_DE.utf-\?8'; then
    if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
    "${sudo[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8 ||
        echo "test.sh: de_DE.UTF-8 could not be generated; the comma-locale tests are skipped"
fi
"$here/tools/check-layers.sh"
"$here/tools/check-format.sh"
export QT_QPA_PLATFORM=offscreen
export GTEST_SHUFFLE=1
cd "$here/build"
ctest --output-on-failure -j "$(nproc)" "$@"
