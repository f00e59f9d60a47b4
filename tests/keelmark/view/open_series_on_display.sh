#!/usr/bin/env bash
# End-to-end start of the real program on a virtual display: keelmark open=SERIES must come up with
# its window titled "Keelmark - <full path of SERIES>". Skipped (exit 77) where xvfb-run is not
# installed.
#
#   open_series_on_display.sh KEELMARK SERIES [SECONDS]
set -euo pipefail

program=$1
series=$(realpath -- "$2")
seconds=${3:-20}

. "$(dirname "$0")/program_on_display.sh"

new_display_user
start_on_display xvfb-run --auto-servernum env QT_QPA_PLATFORM=xcb "$program" "open=$series"
wait_for_series_window "$series" "$seconds"
