#!/usr/bin/env bash
# Checks that the folders of the program depend on each other one way only, as tools/layers.txt
# orders them (lowest first). It fails on:
#   - an include of, or a link to, a folder of a higher layer;
#   - an include or a link between two folders of the same layer (a layer lists several folders
#     only when none of them uses another, so nothing inside a layer can run in a circle);
#   - a library that a folder links but whose headers it never includes (a link that is not used
#     hides which way the folders really depend; a library without headers, such as the window
#     layouts, is linked for what it registers and is exempt);
#   - a header with a source file of its own (x.h beside x.cpp) that a folder includes without
#     linking that folder's library, directly or through the libraries it links: the header declares
#     what the library defines, and a program that links the folder alone would not link (a header
#     without a source file of its own, of types, constants or inline code, needs no link);
#   - a folder of keelmark/ or platform/ that no layer lists;
#   - a windowless library (below) whose link interface reaches the windowing system;
#   - a program of its own ("program" lines of tools/layers.txt) that includes or links anything but
#     itself, platform/ and the folders below keelmark/ (what it shares with Keelmark), or that
#     another folder includes.
# The tree is read in one pass: one find lists the build files and sources, one grep every include,
# and one awk program weighs them all (a process per include took half a minute on a busy machine).
# Usage: tools/check-layers.sh [ROOT]   (ROOT: the source tree to check, the repository by default)
set -euo pipefail
here=${BASH_SOURCE[0]%/*}
[ "$here" != "${BASH_SOURCE[0]}" ] || here=.
here=$(cd "$here" && pwd)
root=${1:-${here%/*}}
cd "$root"

# The top folders that hold layered folders or programs, and keelmark/ and platform/ themselves.
declare -A is_top=([keelmark]=1 [platform]=1)
while read -r line; do
    line=${line%%#*}
    for folder in ${line#program }; do is_top[${folder%%/*}]=1; done
done < tools/layers.txt
tops=()
for top in "${!is_top[@]}"; do
    [ -d "$top" ] && tops+=("$top")
done

# The folders at the top of the tree: the include root makes "keelmark/x.h" and <keelmark/x.h> the same
# header, so an include in angle brackets is the tree's own when its first folder is one of these
# (<QtCore/QString>, <sys/stat.h> are not).
tree_folders=
for folder in */; do tree_folders+=" ${folder%/}"; done

KM_TREE_FOLDERS=$tree_folders awk -f "$here/check-layers.awk" tools/layers.txt \
    <(find "${tops[@]}" \( -name CMakeLists.txt -o -name '*.h' -o -name '*.cpp' \) -type f) \
    <(grep -rnoE '^#include ("[^"]+"|<[^>]+>)' --include='*.h' --include='*.cpp' "${tops[@]}" || true)
