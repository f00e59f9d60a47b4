#!/bin/sh
# The fuzz scripts as a developer meets them, without a fuzz run:
#   - the reader's script, given no target or a name that is no reader, names the readers and ends
#     with status 2 before it looks for clang or builds anything;
#   - without clang on PATH, each script names what is missing and the packages that bring it, and
#     ends with status 127; with a clang that cannot link a libFuzzer target (its runtime missing),
#     it names the runtime's package;
#   - the leftover check of a finished target (run_fuzz_target of tools/fuzz-project.sh) names a
#     file left in the target's $TMPDIR or runtime folder, and a name in /tmp that holds the
#     target's process number anywhere in it, and fails the run; a name that holds a longer number
#     is another process's, and a target that leaves nothing passes.
# Usage: fuzz_scripts_test.sh SOURCE-TREE
set -u
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
    echo "FAIL: $*"
    [ ! -f "$work/log" ] || sed 's/^/    /' "$work/log"
    failed=1
}
told() {
    grep -qF -- "$1" "$work/log" || fail "$2 did not tell \"$1\""
}

# A PATH that holds only what the scripts need before they look for clang.
mkdir "$work/bin"
for tool in dirname mktemp rm tail; do
    ln -s "$(command -v "$tool")" "$work/bin/$tool"
done
for script in fuzz-csv.sh fuzz-eval.sh fuzz-series.sh fuzz-template.sh "fuzz-reader.sh xml_fuzz"; do
    status=0
    # shellcheck disable=SC2086 # the reader's script takes its target as a second word
    env -u CXX_FUZZ -u CC_FUZZ PATH="$work/bin" /bin/sh "$root"/tools/$script 1 >"$work/log" 2>&1 || status=$?
    [ "$status" = 127 ] || fail "$script without clang ended with status $status, not 127"
    told "clang is not installed" "$script"
    told "install Debian's clang-14 and libclang-rt-14-dev" "$script"
done

# shellcheck disable=SC2086 # no target at all is one of the cases
for target in "" bogus; do
    status=0
    env -u CXX_FUZZ -u CC_FUZZ PATH="$work/bin" /bin/sh "$root/tools/fuzz-reader.sh" $target >"$work/log" 2>&1 ||
        status=$?
    [ "$status" = 2 ] || fail "fuzz-reader.sh \"$target\" ended with status $status, not 2"
    told "xml_fuzz, link_message_fuzz, helper_message_fuzz, fedlink_reply_fuzz, kmclist_reader_fuzz, locale_fuzz" \
        "fuzz-reader.sh \"$target\""
done
told "no reader is called bogus" "fuzz-reader.sh bogus"

# A compiler that compiles but cannot link a fuzz target, as clang without its runtime.
cat >"$work/bin/clang-without-runtime" <<'CLANG'
#!/bin/sh
echo "/usr/bin/ld: cannot find libclang_rt.fuzzer-x86_64.a: No such file or directory" >&2
exit 1
CLANG
chmod +x "$work/bin/clang-without-runtime"
status=0
CXX_FUZZ="$work/bin/clang-without-runtime" CC_FUZZ="$work/bin/clang-without-runtime" PATH="$work/bin" \
    /bin/sh "$root/tools/fuzz-csv.sh" 1 >"$work/log" 2>&1 || status=$?
[ "$status" = 127 ] || fail "fuzz-csv.sh with clang but no runtime ended with status $status, not 127"
told "cannot find libclang_rt.fuzzer-x86_64.a" "fuzz-csv.sh"
told "install Debian's libclang-rt-14-dev" "fuzz-csv.sh"

# leaves EXPECTED-STATUS TARGET-SCRIPT: runs the target script through run_fuzz_target; its log is
# what the run told. The target script's own process number is the target's ($$ in it).
leaves() {
    printf '#!/bin/sh\n%s\n' "$2" >"$work/target"
    chmod +x "$work/target"
    status=0
    (
        set -eu
        set --
        . "$root/tools/fuzz-project.sh"
        run_fuzz_target "$work/target"
    ) >"$work/log" 2>&1 || status=$?
    [ "$status" = "$1" ] || fail "a target that runs \"$2\" ended the run with status $status, not $1"
}
# Each file the targets below leave in /tmp is named after this run and removed at the end.
mark=km-fuzz-scripts-test-$$
trap 'rm -rf "$work" /tmp/"$mark"-*' EXIT

leaves 0 'exit 0'
leaves 1 "touch \"\$TMPDIR/left\""
told "/tmp/left behind" "a target that leaves a file in its \$TMPDIR:"
leaves 1 "touch \"\$XDG_RUNTIME_DIR/socket\""
told "/runtime/socket behind" "a target that leaves a file in its runtime folder:"
leaves 1 "touch \"\$XDG_RUNTIME_DIR/.hidden\""
told "/runtime/.hidden behind" "a target that leaves a hidden file in its runtime folder:"
leaves 1 "touch \"/tmp/$mark-\$\$.tmp\""
grep -qE "left /tmp/$mark-[0-9]+\\.tmp behind" "$work/log" || fail "a name with the process number inside was not told"
leaves 1 "touch \"/tmp/$mark-\$\$\""
grep -qE "left /tmp/$mark-[0-9]+ behind" "$work/log" || fail "a name ending with the process number was not told"
leaves 0 "touch \"/tmp/$mark-1\$\$.tmp\" \"/tmp/$mark-\${\$}1\""
exit $failed
