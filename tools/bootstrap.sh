#!/usr/bin/env bash
# Shared set-up of run.sh and test.sh: installs the Debian packages that are missing (only those,
# as root or through sudo), then configures and builds Keelmark in ./build.
set -euo pipefail

packages=(
    cmake ninja-build g++ clang-format
    qt6-base-dev qt6-tools-dev libqt6opengl6-dev libgl-dev qt6-qpa-plugins qt6-webengine-dev
    libcurl4-openssl-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    locales xvfb xauth chromium poppler-utils
    vsftpd python3-aiosmtpd python3-html5lib libxml2-utils
    libreoffice-calc-nogui python3-uno
    # The three families that the grid's font resolves to on the machines the program meets; the
    # grid tests draw in each of them.
    fonts-dejavu-core fonts-urw-base35 fonts-liberation
)

# The tests drive Calc headless; the user's set-up (run.sh sets KM_CALC_PACKAGE=libreoffice-calc)
# wants the Calc that shows its window, which replaces the headless one and serves the tests too.
calc=${KM_CALC_PACKAGE:-libreoffice-calc-nogui}
packages=("${packages[@]/#libreoffice-calc-nogui/$calc}")

# The status is taken whole: a grep -q that stops at the first match would fail the pipe under pipefail.
installed() { [[ $(dpkg-query -W -f='${Status}' "$1" 2>/dev/null) == *'install ok installed'* ]]; }
echo "== Checking the Debian packages (${#packages[@]})"
missing=()
for p in "${packages[@]}"; do
    if ! installed "$p" && ! { [ "$p" = libreoffice-calc-nogui ] && installed libreoffice-calc; }; then
        missing+=("$p")
    fi
done

if ((${#missing[@]})); then
    echo "== Installing ${#missing[@]} missing package(s): ${missing[*]}"
    if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build"
source "$root/tools/compiler-cache.sh"
if [ ! -f "$build/build.ninja" ]; then
    echo "== Configuring the build in $build"
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}"
fi
# Ninja numbers each step it takes: "[n/m]" is step n of the m still to do.
echo "== Building in $build (each line: [step/steps to do])"
NINJA_STATUS="[%f/%t %es] " cmake --build "$build"
