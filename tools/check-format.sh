#!/usr/bin/env bash
# Fails when a C++ file that git tracks differs from what clang-format makes of it with the tree's
# .clang-format, and names each such file. Rewrite them with: clang-format -i FILE...
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
if ! command -v clang-format >/dev/null; then
    echo "format: clang-format is not installed" >&2
    exit 1
fi
# One file a call, so that each name is written whole even with several calls at once.
mapfile -t unformatted < <(git ls-files -z '*.cpp' '*.h' |
    xargs -0 -P "$(nproc)" -I{} sh -c 'clang-format --dry-run --Werror "$1" >/dev/null 2>&1 || echo "$1"' _ {} |
    sort)
if ((${#unformatted[@]})); then
    printf 'format: %s differs from .clang-format\n' "${unformatted[@]}"
    echo "format: ${#unformatted[@]} file(s) differ; clang-format -i them"
    exit 1
fi
echo "format: every C++ file follows .clang-format"
