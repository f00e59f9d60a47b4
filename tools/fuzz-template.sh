#!/bin/sh
# Fuzzes the publishing templates (the Publish menu's header lines, includes, variables) with
# libFuzzer. Usage: tools/fuzz-template.sh [seconds, default 300] [extra libFuzzer options]
# Builds into build-fuzz-series/ beside the series reader's target (tools/fuzz-project.sh), seeds the
# corpus with the shipped templates, replays the kept crashers in tests/fuzz/template-crashes/ first
# (each must pass) and then fuzzes. A crash leaves its input in build-fuzz-series/; copy it into
# tests/fuzz/template-crashes/.
set -eu
. "$(dirname "$0")/fuzz-project.sh"
build_fuzz_target template_fuzz
mkdir -p "$out/template-corpus"
find "$root/keelmark/resources/publishing/templates" -name '*.htm' -exec cp {} "$out/template-corpus/" \;
replay_crashes template_fuzz "$root/tests/fuzz/template-crashes"
cd "$out"
run_fuzz_target ./template_fuzz -max_total_time="$seconds" -max_len=16384 -timeout=10 -rss_limit_mb=2048 "$@" template-corpus
