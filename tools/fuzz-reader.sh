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
# The target's seeds, as patterns under the source tree; the name is checked before anything is built.
target=${1:-}
case $target in
xml_fuzz | fedlink_reply_fuzz) seeds='tests/fixtures/fedlink/*.xml tests/fixtures/exchange/*.xml' ;;
link_message_fuzz) seeds='tests/fuzz/link-seeds/*' ;;
helper_message_fuzz) seeds='tests/fuzz/helper-seeds/*' ;;
kmclist_reader_fuzz) seeds='tests/fixtures/kmclist/*.blw tests/fixtures/series/*.blw' ;;
locale_fuzz) seeds='tests/fuzz/locale-seeds/*' ;;
*)
    echo "$0: ${target:+no reader is called $target; }name one of the readers: xml_fuzz, link_message_fuzz," \
        "helper_message_fuzz, fedlink_reply_fuzz, kmclist_reader_fuzz, locale_fuzz" >&2
    echo "usage: $0 TARGET [seconds, default 600] [extra libFuzzer options]" >&2
    exit 2
    ;;
esac
shift
fuzz_default_seconds=600
. "$(dirname "$0")/fuzz-project.sh"
build_fuzz_target "$target"
corpus="$out/$target-corpus"
mkdir -p "$corpus"
# shellcheck disable=SC2086 # the patterns name the seed files
(cd "$root" && cp $seeds "$corpus/")
replay_crashes "$target" "$root/tests/fuzz/$target-crashes"
cd "$out"
mkdir -p "$target-artifacts"
run_fuzz_target "./$target" -max_total_time="$seconds" -max_len=16384 -timeout=20 -rss_limit_mb=2048 \
    -artifact_prefix="$target-artifacts/" "$@" "$corpus"
