#!/usr/bin/env bash
# The layer check itself: it passes on the repository and on a small sound tree, and fails, naming
# the fault, on each fault planted into a copy of that tree.
# Usage: check_layers_test.sh CHECKER REPOSITORY
set -euo pipefail
checker=$1
repository=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# A small sound tree: a window runtime, services below two folders of one layer that use neither the
# other, a library without headers (linked for what it registers) and a top that uses both. Headers
# beside a source file of their own are included only where their library is linked, directly or
# through another library; a header of types alone (colour.h) needs no link.
sound=$work/sound
make_sound_tree() {
    mkdir -p "$sound/tools" "$sound/platform/ui" "$sound/keelmark"/{services,resources,series,other,view}
    cd "$sound"
    cat > tools/layers.txt <<'LAYERS'
# lowest first
platform/ui
shared
keelmark/services keelmark/resources
keelmark/series keelmark/other
keelmark/view
program tool
LAYERS
    echo 'km_library(platform_ui PRIVATE_LINKS Qt6::Widgets Qt6::UiTools)' > platform/ui/CMakeLists.txt
    echo '#pragma once' > platform/ui/window.h
    echo '#include "platform/ui/window.h"' > platform/ui/window.cpp
    echo '#pragma once' > platform/ui/colour.h
    echo 'km_library(km_services)' > keelmark/services/CMakeLists.txt
    echo '#pragma once' > keelmark/services/text.h
    printf '#include "keelmark/services/text.h"\n#include "platform/ui/colour.h"\n' > keelmark/services/text.cpp
    echo 'target_link_libraries(km_resources PRIVATE Qt6::Core)' > keelmark/resources/CMakeLists.txt
    echo '# the series data' > keelmark/series/CMakeLists.txt
    echo 'km_library(km_series LINKS km_services)' >> keelmark/series/CMakeLists.txt
    echo '#pragma once' > keelmark/series/tables.h
    printf '#include "keelmark/series/tables.h"\n\n#include "keelmark/services/text.h"\n' > keelmark/series/tables.cpp
    echo 'km_library(km_other LINKS km_services platform_ui km_resources)' > keelmark/other/CMakeLists.txt
    echo '#pragma once' > keelmark/other/other.h
    printf '#include "keelmark/services/text.h"\n#include "platform/ui/window.h"\n' > keelmark/other/other.cpp
    echo 'km_library(km_view LINKS km_series km_other)' > keelmark/view/CMakeLists.txt
    echo '#pragma once' > keelmark/view/view.h
    printf '#include "keelmark/other/other.h"\n#include "keelmark/series/tables.h"\n#include "platform/ui/window.h"\n' \
        > keelmark/view/view.cpp
    # A folder below keelmark/ that the program beside it shares.
    mkdir -p shared
    echo 'km_library(shared)' > shared/CMakeLists.txt
    echo '#pragma once' > shared/records.h
    echo '#include "shared/records.h"' > shared/records.cpp
    # A program of its own beside them, standing on the window runtime and the shared folder alone.
    mkdir -p tool
    echo 'target_link_libraries(tool_lib PUBLIC platform_ui PRIVATE shared Qt6::Core)' > tool/CMakeLists.txt
    echo '#pragma once' > tool/list.h
    printf '#include "tool/list.h"\n#include "platform/ui/window.h"\n#include "shared/records.h"\n' > tool/list.cpp
    # Headers of other libraries, in angle brackets, with folders of their own: not the tree's.
    printf '#include <sys/stat.h>\n#include <QtCore/QString>\n#include <vector>\n' >> tool/list.cpp
}
(make_sound_tree)

# expect_pass NAME ROOT / expect_fault NAME EXPECTED-TEXT PLANT-COMMAND
# Each case runs beside the others and leaves its verdict in $work/NAME.failed when it fails.
expect_pass() {
    local output
    if ! output=$("$checker" "$2" 2>&1); then
        {
            echo "FAIL: $1: the check failed on a sound tree:"
            echo "$output"
        } > "$work/$1.failed"
    fi
}
expect_fault() {
    local name=$1 expected=$2 plant=$3 copy=$work/$1 output status=0
    cp -r "$sound" "$copy"
    (cd "$copy" && eval "$plant")
    output=$("$checker" "$copy" 2>&1) || status=$?
    if ((status == 0)); then
        {
            echo "FAIL: $name: the check passed with the fault planted:"
            echo "$output"
        } > "$work/$name.failed"
    elif ! grep -qF -- "$expected" <<<"$output"; then
        {
            echo "FAIL: $name: expected \"$expected\" in:"
            echo "$output"
        } > "$work/$name.failed"
    fi
}

expect_pass repository "$repository" &
expect_pass sound-tree "$sound" &

expect_fault include-inside-layer \
    'keelmark/series/tables.cpp:4 includes keelmark/other/other.h, which lies in the layer of keelmark/series' \
    'echo "#include \"keelmark/other/other.h\"" >> keelmark/series/tables.cpp' &
expect_fault link-inside-layer \
    'keelmark/other/CMakeLists.txt links km_series, which lies in the layer of keelmark/other' \
    'echo "km_library(km_other LINKS km_series km_services platform_ui)" > keelmark/other/CMakeLists.txt' &
expect_fault include-upward \
    'keelmark/services/text.h:2 includes keelmark/view/view.h, which lies above keelmark/services' \
    'echo "#include \"keelmark/view/view.h\"" >> keelmark/services/text.h' &
expect_fault include-upward-in-angle-brackets \
    'keelmark/services/text.h:2 includes keelmark/view/view.h, which lies above keelmark/services' \
    'echo "#include <keelmark/view/view.h>" >> keelmark/services/text.h' &
expect_fault link-upward \
    'keelmark/services/CMakeLists.txt links km_view, which lies above keelmark/services' \
    'echo "km_library(km_services LINKS km_view)" > keelmark/services/CMakeLists.txt' &
expect_fault unused-link \
    'keelmark/view/CMakeLists.txt links km_services, but keelmark/view includes none of its headers' \
    'echo "km_library(km_view LINKS km_series km_other km_services)" > keelmark/view/CMakeLists.txt' &
expect_fault unused-link-over-lines \
    'keelmark/series/CMakeLists.txt links platform_ui, but keelmark/series includes none of its headers' \
    'printf "km_library(km_series\n    LINKS km_services # the texts\n    platform_ui)\n" > keelmark/series/CMakeLists.txt' &
expect_fault windowless-reaches-widgets \
    'km_series shows no window, yet links the windowing system: km_series -> platform_ui -> Qt6::Widgets' \
    'echo "km_library(km_series LINKS km_services platform_ui)" > keelmark/series/CMakeLists.txt
     echo "#include \"platform/ui/window.h\"" >> keelmark/series/tables.cpp' &
expect_fault windowless-reaches-widgets-through-a-library \
    'km_series shows no window, yet links the windowing system: km_series -> km_services -> platform_ui -> Qt6::Widgets' \
    'echo "km_library(km_services LINKS platform_ui)" > keelmark/services/CMakeLists.txt
     echo "#include \"platform/ui/window.h\"" >> keelmark/services/text.h' &
expect_fault include-without-link \
    'keelmark/series/tables.cpp:4 includes platform/ui/window.h, but keelmark/series links no library of platform/ui' \
    'echo "#include \"platform/ui/window.h\"" >> keelmark/series/tables.cpp' &
expect_fault include-without-link-in-a-header \
    'keelmark/services/text.h:2 includes platform/ui/window.h, but keelmark/services links no library of platform/ui' \
    'echo "#include \"platform/ui/window.h\"" >> keelmark/services/text.h' &
expect_fault program-includes-without-link \
    'tool/list.cpp:3 includes shared/records.h, but tool links no library of shared' \
    'echo "target_link_libraries(tool_lib PUBLIC platform_ui PRIVATE Qt6::Core)" > tool/CMakeLists.txt' &
expect_fault folder-in-no-layer \
    'keelmark/extra is in no layer of tools/layers.txt' \
    'mkdir keelmark/extra && echo "km_library(km_extra)" > keelmark/extra/CMakeLists.txt' &
expect_fault program-includes-keelmark \
    'tool/list.cpp:7 includes keelmark/services/text.h, but tool stands on platform/ and the folders below keelmark/ alone' \
    'echo "#include \"keelmark/services/text.h\"" >> tool/list.cpp' &
expect_fault program-includes-keelmark-in-angle-brackets \
    'tool/list.cpp:7 includes keelmark/services/text.h, but tool stands on platform/ and the folders below keelmark/ alone' \
    'echo "#include <keelmark/services/text.h>" >> tool/list.cpp' &
expect_fault program-links-keelmark \
    'tool/CMakeLists.txt links km_services, but tool stands on platform/ and the folders below keelmark/ alone' \
    'echo "target_link_libraries(tool_lib PUBLIC platform_ui km_services)" > tool/CMakeLists.txt' &
expect_fault shared-folder-links-upward \
    'shared/CMakeLists.txt links km_services, which lies above shared' \
    'echo "km_library(shared LINKS km_services)" > shared/CMakeLists.txt' &
expect_fault link-to-shared-folder-unused \
    'keelmark/view/CMakeLists.txt links shared, but keelmark/view includes none of its headers' \
    'echo "km_library(km_view LINKS km_series km_other shared)" > keelmark/view/CMakeLists.txt' &
expect_fault keelmark-includes-program \
    'keelmark/view/view.cpp:4 includes tool/list.h, which belongs to the program tool' \
    'echo "#include \"tool/list.h\"" >> keelmark/view/view.cpp' &

wait
for verdict in "$work"/*.failed; do
    [ -e "$verdict" ] || continue
    cat "$verdict"
    failures=$((failures + 1))
done
if ((failures > 0)); then
    echo "$failures case(s) of the layer check failed"
    exit 1
fi
echo "the layer check passes sound trees and names every planted fault"
