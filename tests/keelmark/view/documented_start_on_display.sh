#!/usr/bin/env bash
# The start that the README's set-up and run.sh's own comment show, run as written: each
# "./run.sh ..." command, its optional parts ("[...]") given, runs from a checkout's top folder with
# the series file it names there, and the series must come up in the program's window. The
# checkout is a copy of run.sh beside a set-up that is done already and the built program, which
# runs on a virtual display. Skipped (exit 77) where xvfb-run is not installed.
#
#   documented_start_on_display.sh SOURCE_DIR KEELMARK SERIES [SECONDS]
set -euo pipefail

source_dir=$1
program=$(realpath -- "$2")
fixture=$3
seconds=${4:-20}

. "$(dirname "$0")/program_on_display.sh"

# The commands as documented: the README's set-up line and each example in run.sh's comments.
commands=()
while IFS= read -r line; do
    commands+=("$line")
done < <(
    grep -E '^\./run\.sh( |$)' "$source_dir/README.md" | sed 's/  *#.*//'
    grep -E '^#' "$source_dir/run.sh" | grep -oE '\./run\.sh( [^()#]*)?' | sed 's/ *$//'
)
if ((${#commands[@]} < 2)); then
    echo "the README's set-up or run.sh's comment shows no ./run.sh command"
    exit 1
fi

tree=$display_base/checkout
mkdir -p "$tree/tools" "$tree/build/bin"
cp -- "$source_dir/run.sh" "$tree/run.sh"
printf '#!/bin/sh\n# The packages are installed and the program is built already.\n' >"$tree/tools/bootstrap.sh"
printf '#!/bin/sh\nexec xvfb-run --auto-servernum env QT_QPA_PLATFORM=xcb %q "$@"\n' "$program" >"$tree/build/bin/keelmark"
chmod +x "$tree/run.sh" "$tree/tools/bootstrap.sh" "$tree/build/bin/keelmark"

status=0
for documented in "${commands[@]}"; do
    command=$(tr -d '[]' <<<"$documented")
    # The series file is the word that names a .blw file, as the shell will hand it on.
    file=""
    for word in $command; do
        case $word in *.blw*) file=$(tr -d '"'"'" <<<"${word#*=}") ;; esac
    done
    echo "== $command"
    if [ -z "$file" ]; then
        echo "names no series file"
        status=1
        continue
    fi
    cp -- "$fixture" "$tree/$file"
    new_display_user
    start_on_display bash -c 'cd "$1" && eval "$2"' run "$tree" "$command"
    wait_for_series_window "$tree/$file" "$seconds" || status=1
    end_display_start
    rm -f -- "$tree/$file"
done
exit "$status"
