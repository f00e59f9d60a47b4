#!/bin/sh
# Fuzzes one of the readers with a round-trip property with libFuzzer. Usage:
#   tools/fuzz-reader.sh TARGET [seconds, default 600] [extra libFuzzer options]
# TARGET is one of xml_fuzz (the XML reader and writer), link_message_fuzz (the helper link's
# messages and series text lines), helper_message_fuzz (the main program's handling of the helpers'
# messages), fedlink_reply_fuzz (Fedlink's readers of the federation's replies), kmclist_reader_fuzz
# (KMCList's reader of series files) and locale_fuzz (the locale files).
# Builds into build-fuzz-series/ (tools/fuzz-project.sh), seeds the target's corpus, replays the kept
# crashers in tests/fuzz/<target>-crashes/ first (each must pass) and then fuzzes. A crash leaves its
# input in build-fuzz-series/<target>-artifacts/; copy it into tests/fuzz/<target>-crashes/.
set -eu
target=${1:?target}
shift
fuzz_default_seconds=600
. "$(dirname "$0")/fuzz-project.sh"
build_fuzz_target "$target"
corpus="$out/$target-corpus"
mkdir -p "$corpus"
case $target in
xml_fuzz | fedlink_reply_fuzz)
    cp "$root"/tests/fixtures/fedlink/*.xml "$root"/tests/fixtures/exchange/*.xml "$corpus/" ;;
link_message_fuzz) cp "$root"/tests/fuzz/link-seeds/* "$corpus/" ;;
helper_message_fuzz) cp "$root"/tests/fuzz/helper-seeds/* "$corpus/" ;;
kmclist_reader_fuzz) cp "$root"/tests/fixtures/kmclist/*.blw "$root"/tests/fixtures/series/*.blw "$corpus/" ;;
locale_fuzz) cp "$root"/tests/fuzz/locale-seeds/* "$corpus/" ;;
*) echo "unknown target $target" >&2; exit 2 ;;
esac
replay_crashes "$target" "$root/tests/fuzz/$target-crashes"
cd "$out"
mkdir -p "$target-artifacts"
run_fuzz_target "./$target" -max_total_time="$seconds" -max_len=16384 -timeout=20 -rss_limit_mb=2048 \
    -artifact_prefix="$target-artifacts/" "$@" "$corpus"
