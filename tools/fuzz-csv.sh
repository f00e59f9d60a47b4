#!/bin/sh
# Fuzzes the CSV reader of the imports with libFuzzer. Usage: tools/fuzz-csv.sh [seconds, default
# 300] [extra libFuzzer options]
# Builds into build-fuzz-series/ beside the series reader's target (tools/fuzz-project.sh), seeds the
# corpus with the CSV fixtures (the first byte of an input picks the delimiter: "," ";" tab "|"),
# replays the kept crashers in tests/fuzz/csv-crashes/ first (each must pass) and then fuzzes. A
# crash leaves its input in build-fuzz-series/; copy it into tests/fuzz/csv-crashes/.
set -eu
. "$(dirname "$0")/fuzz-project.sh"
build_fuzz_target csv_reader_fuzz
mkdir -p "$out/csv-corpus"
for seed in "$root"/tests/fixtures/csv/*.csv; do
    [ -e "$seed" ] || continue
    { printf ','; cat "$seed"; } >"$out/csv-corpus/$(basename "$seed")"
done
replay_crashes csv_reader_fuzz "$root/tests/fuzz/csv-crashes"
cd "$out"
run_fuzz_target ./csv_reader_fuzz -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 "$@" csv-corpus
