#!/usr/bin/env bash
# Fails when a folder of the program includes a header of, or links a library of, a higher layer
# than its own. The layers are listed once, lowest first, in tools/layers.txt.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

declare -A level
n=0
while read -r line; do
    line=${line%%#*}
    [ -z "${line// /}" ] && continue
    n=$((n + 1))
    for folder in $line; do level[$folder]=$n; done
done < tools/layers.txt

# The layer of a path such as keelmark/series/tables.h or platform/ui/window.h, in $found (0: not
# layered): the layer of its first folder, or of its first two.
layer_of() {
    local first=${1%%/*} rest=${1#*/}
    local second=$first/${rest%%/*}
    found=${level[$second]:-${level[$first]:-0}}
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

faults=0
for folder in "${!level[@]}"; do
    own=${level[$folder]}
    [ -d "$folder" ] || continue
    # Includes.
    while IFS=: read -r file lineno header; do
        layer_of "$header"
        if ((found > own)); then
            echo "layer fault: $file:$lineno includes $header, which lies above $folder"
            faults=$((faults + 1))
        fi
    done < <(grep -rnoE '^#include "[^"]+"' --include='*.h' --include='*.cpp' "$folder" |
             sed -E 's/#include "([^"]+)"/\1/')
    # Links.
    while IFS= read -r -d '' cmake; do
        for lib in $(grep -oE '\b(km|platform)_[a-z_]+\b' "$cmake" | sort -u); do
            folder_of_target "$lib"
            [ -n "$dir" ] || continue
            layer_of "$dir/"
            if ((found > own)); then
                echo "layer fault: $cmake links $lib, which lies above $folder"
                faults=$((faults + 1))
            fi
        done
    done < <(find "$folder" -name CMakeLists.txt -print0)
done

if ((faults > 0)); then
    echo "$faults layer fault(s): a lower layer must not include or link a higher one (tools/layers.txt)"
    exit 1
fi
echo "layers: every include and link runs downward"
