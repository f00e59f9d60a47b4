#!/usr/bin/env bash
# Checks that the folders of the program depend on each other one way only, as tools/layers.txt
# orders them (lowest first). It fails on:
#   - an include of, or a link to, a folder of a higher layer;
#   - an include or a link between two folders of the same layer (a layer lists several folders
#     only when none of them uses another, so nothing inside a layer can run in a circle);
#   - a library that a folder links but whose headers it never includes (a link that is not used
#     hides which way the folders really depend; a library without headers, such as the window
#     layouts, is linked for what it registers and is exempt);
#   - a folder of keelmark/ or platform/ that no layer lists;
#   - a windowless library (below) whose link interface reaches the windowing system;
#   - a program of its own ("program" lines of tools/layers.txt) that includes or links anything but
#     platform/ and itself, or that another folder includes.
# Usage: tools/check-layers.sh [ROOT]   (ROOT: the source tree to check, the repository by default)
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

# The series data and everything it stands on show no window: a program built of them alone never
# loads Qt Gui or Widgets, and the windows of the common services are a library of their own.
windowless="km_services km_series km_scoring km_series_file"
windowing_system="Qt6::Gui Qt6::Widgets Qt6::UiTools"

declare -A level
programs=()
n=0
while read -r line; do
    line=${line%%#*}
    [ -z "${line// /}" ] && continue
    if [[ $line == program\ * ]]; then
        read -r -a words <<<"${line#program }"
        programs+=("${words[@]}")
        continue
    fi
    n=$((n + 1))
    for folder in $line; do level[$folder]=$n; done
done < tools/layers.txt

faults=0
fault() {
    echo "layer fault: $*"
    faults=$((faults + 1))
}

# The layered folder of a path such as keelmark/series/tables.h or platform/ui/window.h, in $found
# (blank: not layered): its first two folders, or its first.
folder_of() {
    local first=${1%%/*} rest=${1#*/}
    local second=$first/${rest%%/*}
    if [ -n "${level[$second]:-}" ]; then
        found=$second
    elif [ -n "${level[$first]:-}" ]; then
        found=$first
    else
        found=""
    fi
}

# The folder of a library target, in $dir: km_series_file -> keelmark/series_file, platform_ui ->
# platform/ui; blank for others.
folder_of_target() {
    case $1 in
        km_*) dir="keelmark/${1#km_}" ;;
        platform_*) dir="platform/${1#platform_}" ;;
        *) dir="" ;;
    esac
}

# The link calls of a CMakeLists.txt, one a line, comments dropped: "km_library(name LINKS ...)" and
# "target_link_libraries(name ...)" become "name lib lib ...".
link_calls() {
    sed 's/#.*//' "$1" | tr '\n' ' ' |
        grep -oE '\b(km_library|target_link_libraries)\([^)]*\)' |
        sed -E 's/^[a-z_]+\(//; s/\)$//' || true
}

# Whether $1 (a folder) uses $2 (another folder): $1 includes one of $2's headers. The includes of
# every folder are read once, into $includes_of[folder].
declare -A includes_of
read_includes() {
    includes_of[$1]=$(grep -rhoE '^#include "[^"]+"' --include='*.h' --include='*.cpp' "$1" |
                      sed -E 's/#include "([^"]+)"/\1/' | sort -u || true)
}

# Every folder of the program belongs to a layer.
while IFS= read -r cmake; do
    folder=${cmake%/CMakeLists.txt}
    [ -n "${level[$folder]:-}" ] || fault "$folder is in no layer of tools/layers.txt"
done < <(find keelmark platform -mindepth 2 -maxdepth 2 -name CMakeLists.txt 2>/dev/null | sort)

for folder in $(printf '%s\n' "${!level[@]}" | sort); do
    own=${level[$folder]}
    [ -d "$folder" ] || continue
    read_includes "$folder"
    # Includes.
    while IFS=: read -r file lineno header; do
        folder_of "$header"
        [ -n "$found" ] && [ "$found" != "$folder" ] || continue
        if ((level[$found] > own)); then
            fault "$file:$lineno includes $header, which lies above $folder"
        elif ((level[$found] == own)); then
            fault "$file:$lineno includes $header, which lies in the layer of $folder"
        fi
    done < <(grep -rnoE '^#include "[^"]+"' --include='*.h' --include='*.cpp' "$folder" |
             sed -E 's/#include "([^"]+)"/\1/')
    # Links.
    while IFS= read -r -d '' cmake; do
        while read -r target libs; do
            for lib in $libs; do
                folder_of_target "$lib"
                [ -n "$dir" ] && [ "$lib" != "$target" ] || continue
                folder_of "$dir/"
                if [ -z "$found" ]; then
                    fault "$cmake links $lib, which is in no layer"
                    continue
                fi
                [ "$found" != "$folder" ] || continue
                if ((level[$found] > own)); then
                    fault "$cmake links $lib, which lies above $folder"
                elif ((level[$found] == own)); then
                    fault "$cmake links $lib, which lies in the layer of $folder"
                elif compgen -G "$found/*.h" >/dev/null &&
                     ! grep -q "^$found/" <<<"${includes_of[$folder]}"; then
                    fault "$cmake links $lib, but $folder includes none of its headers"
                fi
            done
        done < <(link_calls "$cmake")
    done < <(find "$folder" -name CMakeLists.txt -print0)
done

# The link graph of every library of the program: $links_of[name] lists what it links, public or not
# (a static library's private links still reach every program that links it).
declare -A links_of
while IFS= read -r cmake; do
    while read -r target libs; do
        links_of[$target]="${links_of[$target]:-} ${libs//PRIVATE_LINKS/}"
        links_of[$target]=${links_of[$target]//LINKS/}
    done < <(link_calls "$cmake")
done < <(find keelmark platform -name CMakeLists.txt 2>/dev/null | sort)
for start in $windowless; do
    declare -A seen=()
    path=()
    queue=("$start")
    while ((${#queue[@]})); do
        lib=${queue[0]}
        queue=("${queue[@]:1}")
        for next in ${links_of[$lib]:-}; do
            [ -z "${seen[$next]:-}" ] || continue
            seen[$next]=$lib
            queue+=("$next")
        done
    done
    for piece in $windowing_system; do
        [ -n "${seen[$piece]:-}" ] || continue
        chain=$piece
        at=$piece
        while [ "$at" != "$start" ] && [ -n "${seen[$at]:-}" ]; do
            at=${seen[$at]}
            chain="$at -> $chain"
        done
        fault "$start shows no window, yet links the windowing system: $chain"
    done
    unset seen
done

# Programs of their own: they stand on platform/ alone, and no other folder reaches into them.
for program in "${programs[@]}"; do
    [ -d "$program" ] || continue
    while IFS=: read -r file lineno header; do
        case $header in
            platform/* | "$program"/*) ;;
            */*) fault "$file:$lineno includes $header, but $program stands on platform/ alone" ;;
        esac
    done < <(grep -rnoE '^#include "[^"]+"' --include='*.h' --include='*.cpp' "$program" |
             sed -E 's/#include "([^"]+)"/\1/')
    while IFS= read -r -d '' cmake; do
        while read -r target libs; do
            for lib in $libs; do
                [[ $lib == km_* ]] && fault "$cmake links $lib, but $program stands on platform/ alone"
            done
        done < <(link_calls "$cmake")
    done < <(find "$program" -name CMakeLists.txt -print0)
    others=(keelmark platform "${programs[@]}")
    for other in "${others[@]}"; do
        [ -d "$other" ] && [ "$other" != "$program" ] || continue
        while IFS=: read -r file lineno header; do
            fault "$file:$lineno includes $header, which belongs to the program $program"
        done < <(grep -rnoE "^#include \"$program/[^\"]+\"" --include='*.h' --include='*.cpp' "$other" |
                 sed -E 's/#include "([^"]+)"/\1/')
    done
done

if ((faults > 0)); then
    echo "$faults layer fault(s): every include and link runs down the layers of tools/layers.txt," \
         "uses what it links, and the windowless libraries reach no windowing system"
    exit 1
fi
echo "layers: every include and link runs downward and is used"
