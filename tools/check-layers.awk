# The layer check proper (tools/check-layers.sh gathers its input). Arguments, in order:
#   tools/layers.txt;
#   the build files, headers and source files of the tree, one path a line;
#   every include of the tree, as grep -n prints it ("file:line:#include "header"" or
#   "file:line:#include <header>").
# The environment's KM_TREE_FOLDERS names the folders at the top of the tree, separated by blanks.
# Prints each fault and exits 1 when there is one.

BEGIN {
    # The series data and everything it stands on show no window: a program built of them alone
    # never loads Qt Gui or Widgets, and the windows of the common services are a library of their
    # own.
    split("km_services km_series km_scoring km_series_file", windowless, " ")
    split("Qt6::Gui Qt6::Widgets Qt6::UiTools", windowing_system, " ")
    n = split(ENVIRON["KM_TREE_FOLDERS"], top_folder, " ")
    for (i = 1; i <= n; i++) is_tree_folder[top_folder[i]] = 1
}

FILENAME == ARGV[1] {
    sub(/#.*/, "")
    if (NF == 0) next
    if ($1 == "program") {
        for (i = 2; i <= NF; i++) programs[++n_programs] = $i
        next
    }
    n_layers++
    for (i = 1; i <= NF; i++) {
        if (!($i in level)) folders[++n_folders] = $i
        level[$i] = n_layers
        if (under($i, "keelmark") && !first_keelmark_layer) first_keelmark_layer = n_layers
    }
    next
}

FILENAME == ARGV[2] {
    if ($0 ~ /\/CMakeLists\.txt$/) {
        cmake_files[++n_cmakes] = $0
        is_cmake[$0] = 1
        # Every folder of the program (keelmark/x, platform/x) belongs to a layer.
        if (split($0, part, "/") == 3 && (part[1] == "keelmark" || part[1] == "platform") &&
            !((part[1] "/" part[2]) in level))
            fault(part[1] "/" part[2] " is in no layer of tools/layers.txt")
    } else if ($0 ~ /\.cpp$/) {
        stem = $0
        sub(/\.cpp$/, "", stem)
        has_source[stem] = 1
    } else {
        dir = $0
        sub(/\/[^\/]*$/, "", dir)
        has_headers[dir] = 1
    }
    next
}

FILENAME == ARGV[3] {
    first = index($0, ":")
    file = substr($0, 1, first - 1)
    rest = substr($0, first + 1)
    second = index(rest, ":")
    header = substr(rest, second + 1)
    sub(/^#include /, "", header)
    angled = header ~ /^</
    header = substr(header, 2, length(header) - 2)
    # A header in angle brackets is another library's unless the tree holds its first folder.
    if (angled && !((header ~ /\//) && (substr(header, 1, index(header, "/") - 1) in is_tree_folder))) next
    n_includes++
    include_file[n_includes] = file
    include_line[n_includes] = substr(rest, 1, second - 1)
    include_header[n_includes] = header
    # What each folder includes, by the header's first folder and first two: a link to a folder is
    # used when the folder includes a header under it.
    owners(file)
    split(header, part, "/")
    for (o = 1; o <= n_owners; o++) {
        includes_under[owner[o], part[1]] = 1
        includes_under[owner[o], part[1] "/" part[2]] = 1
    }
    next
}

END {
    sort_list(cmake_files, n_cmakes)
    for (c = 1; c <= n_cmakes; c++) read_link_calls(cmake_files[c])
    sort_list(folders, n_folders)
    for (f = 1; f <= n_folders; f++) {
        check_folder(folders[f])
        check_includes_linked(folders[f])
    }
    check_windowless()
    for (p = 1; p <= n_programs; p++) {
        check_program(programs[p])
        check_includes_linked(programs[p])
    }

    if (n_faults > 0) {
        print n_faults " layer fault(s): every include and link runs down the layers of tools/layers.txt," \
              " uses what it links, and the windowless libraries reach no windowing system"
        exit 1
    }
    print "layers: every include and link runs downward and is used"
}

function fault(text) {
    print "layer fault: " text
    n_faults++
}

# The layered folder of a path such as keelmark/series/tables.h or platform/ui/window.h: its first
# two folders, or its first; blank when it is not layered.
function folder_of(path,    first, second) {
    first = path
    sub(/\/.*/, "", first)
    second = substr(path, length(first) + 2)
    sub(/\/.*/, "", second)
    second = first "/" second
    if (second in level) return second
    if (first in level) return first
    return ""
}

# The layered folders a file lies in, in owner[1..n_owners].
function owners(path,    first, second) {
    n_owners = 0
    first = path
    sub(/\/.*/, "", first)
    second = substr(path, length(first) + 2)
    sub(/\/.*/, "", second)
    second = first "/" second
    if (second in level) owner[++n_owners] = second
    if (first in level) owner[++n_owners] = first
}

# The folder of a library target: km_series_file -> keelmark/series_file, platform_ui ->
# platform/ui; a library named after a layered top folder (kmdll, helperlink) -> that folder; blank
# for others.
function folder_of_target(target) {
    if (target ~ /^km_/) return "keelmark/" substr(target, 4)
    if (target ~ /^platform_/) return "platform/" substr(target, 10)
    if (target in level) return target
    return ""
}

function under(path, folder) {
    return substr(path, 1, length(folder) + 1) == folder "/"
}

# The link calls of a build file, "km_library(name LINKS ...)" and "target_link_libraries(name ...)":
# call_file[k] names the file, call_words[k] "name lib lib ...". The link graph of keelmark/ and
# platform/, $links_of[name], lists what each library links, public or not (a static library's
# private links still reach every program that links it).
function read_link_calls(cmake,    text, line, call, before, libs) {
    # The file on one line, comments dropped.
    text = ""
    while ((getline line < cmake) > 0) {
        sub(/#.*/, "", line)
        text = text line " "
    }
    close(cmake)
    while (match(text, /(km_library|target_link_libraries)\([^)]*\)/)) {
        call = substr(text, RSTART, RLENGTH)
        before = RSTART > 1 ? substr(text, RSTART - 1, 1) : ""
        text = substr(text, RSTART + 1)
        if (before ~ /[A-Za-z0-9_]/) continue
        sub(/^[a-z_]+\(/, "", call)
        sub(/\)$/, "", call)
        n_calls++
        call_file[n_calls] = cmake
        call_words[n_calls] = call
        libs = call
        sub(/^[ \t]*[^ \t]+/, "", libs)
        gsub(/PRIVATE_LINKS/, "", libs)
        gsub(/LINKS/, "", libs)
        split(call, word, " ")
        links_of[word[1]] = links_of[word[1]] " " libs
    }
}

# A library as a link call names it: "$<LINK_LIBRARY:feature,kmdll>" (quoted or not) is kmdll.
function linked_library(word) {
    gsub(/"/, "", word)
    if (sub(/^\$<LINK_LIBRARY:[^,]*,/, "", word)) sub(/>$/, "", word)
    return word
}

# The folders whose libraries a folder's build files link, directly or through what those link (as
# the linker gets them: a static library brings its own links along), in reached[folder].
function reach_from(folder,    c, n, k, word, queue, head, tail, seen, lib, next_libs, dir) {
    split("", reached)
    split("", seen)
    head = 1
    tail = 0
    for (c = 1; c <= n_calls; c++) {
        if (!under(call_file[c], folder)) continue
        n = split(call_words[c], word, " ")
        for (k = 2; k <= n; k++) queue[++tail] = linked_library(word[k])
    }
    while (head <= tail) {
        lib = queue[head++]
        if (lib in seen) continue
        seen[lib] = 1
        dir = folder_of_target(lib)
        if (dir != "") reached[folder_of(dir "/")] = 1
        n = split(links_of[lib], next_libs, " ")
        for (k = 1; k <= n; k++) queue[++tail] = linked_library(next_libs[k])
    }
}

# A folder that includes a header with a source file of its own (x.h beside x.cpp: what it declares,
# its folder's library defines) links that library, directly or through what it links: without the
# link, a program that links the folder alone would not link. A header without a source file of its
# own (types, constants, inline code) needs no link.
function check_includes_linked(folder,    i, header, found, stem) {
    reach_from(folder)
    for (i = 1; i <= n_includes; i++) {
        if (!under(include_file[i], folder)) continue
        header = include_header[i]
        found = folder_of(header)
        if (found == "" || found == folder || ((folder in level) && level[found] >= level[folder])) continue
        stem = header
        sub(/\.h$/, "", stem)
        if (!(stem in has_source) || (found in reached)) continue
        fault(include_file[i] ":" include_line[i] " includes " header ", but " folder " links no library of " found)
    }
}

function sort_list(list, n,    i, j, item) {
    for (i = 2; i <= n; i++) {
        item = list[i]
        for (j = i - 1; j >= 1 && list[j] > item; j--) list[j + 1] = list[j]
        list[j + 1] = item
    }
}

function check_folder(folder,    own, i, found, c, n, word, target, lib, dir, cmake) {
    own = level[folder]
    for (i = 1; i <= n_includes; i++) {
        if (!under(include_file[i], folder)) continue
        found = folder_of(include_header[i])
        if (found == "" || found == folder) continue
        if (level[found] > own)
            fault(include_file[i] ":" include_line[i] " includes " include_header[i] ", which lies above " folder)
        else if (level[found] == own)
            fault(include_file[i] ":" include_line[i] " includes " include_header[i] ", which lies in the layer of " folder)
    }
    for (c = 1; c <= n_calls; c++) {
        cmake = call_file[c]
        if (!under(cmake, folder)) continue
        n = split(call_words[c], word, " ")
        target = word[1]
        for (i = 2; i <= n; i++) {
            lib = word[i]
            dir = folder_of_target(lib)
            if (dir == "" || lib == target) continue
            found = folder_of(dir "/")
            if (found == "") {
                fault(cmake " links " lib ", which is in no layer")
                continue
            }
            if (found == folder) continue
            if (level[found] > own)
                fault(cmake " links " lib ", which lies above " folder)
            else if (level[found] == own)
                fault(cmake " links " lib ", which lies in the layer of " folder)
            else if ((found in has_headers) && !((folder, found) in includes_under))
                fault(cmake " links " lib ", but " folder " includes none of its headers")
        }
    }
}

# No windowless library reaches the windowing system through what it links: a walk of the link
# graph from each, naming the chain it found.
function check_windowless(    s, start, head, tail, queue, seen, lib, n, next_libs, k, w, piece, chain, at) {
    for (s = 1; s in windowless; s++) {
        start = windowless[s]
        split("", seen)
        split("", queue)
        head = 1
        tail = 0
        queue[++tail] = start
        while (head <= tail) {
            lib = queue[head++]
            n = split(links_of[lib], next_libs, " ")
            for (k = 1; k <= n; k++) {
                if (next_libs[k] in seen) continue
                seen[next_libs[k]] = lib
                queue[++tail] = next_libs[k]
            }
        }
        for (w = 1; w in windowing_system; w++) {
            piece = windowing_system[w]
            if (!(piece in seen)) continue
            chain = piece
            at = piece
            while (at != start && (at in seen)) {
                at = seen[at]
                chain = at " -> " chain
            }
            fault(start " shows no window, yet links the windowing system: " chain)
        }
    }
}

# Whether a header lies in a folder that Keelmark and the programs beside it share: platform/, or a
# layered folder below every folder of keelmark/.
function is_shared(header,    found) {
    if (under(header, "platform")) return 1
    found = folder_of(header)
    return found != "" && !under(found, "keelmark") && (!first_keelmark_layer || level[found] < first_keelmark_layer)
}

# A program of its own stands on the shared folders alone, and no other folder reaches into it.
function check_program(program,    i, c, n, word, header, p, other) {
    for (i = 1; i <= n_includes; i++) {
        if (!under(include_file[i], program)) continue
        header = include_header[i]
        if (is_shared(header) || under(header, program) || header !~ /\//) continue
        fault(include_file[i] ":" include_line[i] " includes " header ", but " program \
              " stands on platform/ and the folders below keelmark/ alone")
    }
    for (c = 1; c <= n_calls; c++) {
        if (!under(call_file[c], program)) continue
        n = split(call_words[c], word, " ")
        for (i = 2; i <= n; i++)
            if (word[i] ~ /^km_/)
                fault(call_file[c] " links " word[i] ", but " program \
                      " stands on platform/ and the folders below keelmark/ alone")
    }
    for (i = 1; i <= n_includes; i++) {
        if (!under(include_header[i], program) || under(include_file[i], program)) continue
        if (!is_other(include_file[i], program)) continue
        fault(include_file[i] ":" include_line[i] " includes " include_header[i] ", which belongs to the program " program)
    }
}

# Whether a file lies in keelmark/, platform/ or another program than the given one.
function is_other(path, program,    p) {
    if (under(path, "keelmark") || under(path, "platform")) return 1
    for (p = 1; p <= n_programs; p++)
        if (programs[p] != program && under(path, programs[p])) return 1
    return 0
}
