#!/bin/sh
# Fuzzes the series file reader with libFuzzer. Usage: tools/fuzz-series.sh [seconds, default 300]
# [extra libFuzzer options]
# Builds into build-fuzz-series/ outside the main build (tools/fuzz-project.sh), seeds the corpus
# with the series fixtures, replays the kept crashers in tests/fuzz/series-crashes/ first (each must
# pass) and then fuzzes. A crash leaves its input in build-fuzz-series/; copy it into
# tests/fuzz/series-crashes/.
set -eu
. "$(dirname "$0")/fuzz-project.sh"
build_fuzz_target series_reader_fuzz
mkdir -p "$out/corpus"
cp "$root"/tests/fixtures/series/*.blw "$out/corpus/"
replay_crashes series_reader_fuzz "$root/tests/fuzz/series-crashes"
cd "$out"
run_fuzz_target ./series_reader_fuzz -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 "$@" corpus
